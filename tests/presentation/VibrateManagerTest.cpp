/*
 * Checks the gate between a request for a haptic pulse and the device: the stored "vibrate"
 * setting decides whether the pulse goes through, and its type arrives unaltered. Tests hand a
 * store and a recording device to a scene and then call the manager, which finds them without
 * being passed the scene. The store and device are declared before the scene that points at them,
 * so they outlive it.
 */
#include "presentation/VibrateManager.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessHapticDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"

using namespace pl;

TEST(VibrateManager, PulsesOnlyWhileTheSettingIsOn) {
    struct Case {
        const char* what;
        bool write;
        int32_t value;
        bool pulses;
    };
    // An unset key counts as on, but a stored value must be exactly 1: the 2 is refused just like
    // 0.
    for (const Case c : {Case{"unset", false, 0, true}, Case{"on", true, 1, true}, Case{"off", true, 0, false},
                         Case{"2", true, 2, false}}) {
        SCOPED_TRACE(c.what);
        MemoryPreferenceStore store;
        if (c.write) store.SetInt("vibrate", c.value);
        HeadlessHapticDevice haptics;
        Scene scene(SceneDef{.store = &store, .haptics = &haptics});
        VibrateManager::I().Haptic(HapticType::MediumImpact);
        EXPECT_EQ(haptics.Pulses(), c.pulses ? std::vector<HapticType>{HapticType::MediumImpact} : std::vector<HapticType>{});
    }
}

TEST(VibrateManager, PassesEveryTypeThroughUnchanged) {
    MemoryPreferenceStore store;
    HeadlessHapticDevice haptics;
    Scene scene(SceneDef{.store = &store, .haptics = &haptics});
    std::vector<HapticType> all;
    for (int t = 0; t <= 7; ++t) all.push_back(HapticType(t));
    for (HapticType t : all) VibrateManager::I().Haptic(t);
    EXPECT_EQ(haptics.Pulses(), all);

    // The setting is read at each pulse, not cached.
    store.SetInt("vibrate", 0);
    VibrateManager::I().Haptic(HapticType::LightImpact);
    store.SetInt("vibrate", 1);
    VibrateManager::I().Haptic(HapticType::HeavyImpact);
    // One more than before: the light pulse was dropped while the setting was 0, and the heavy one
    // passed.
    EXPECT_EQ(haptics.Pulses().size(), all.size() + 1);
    EXPECT_EQ(haptics.Pulses().back(), HapticType::HeavyImpact);
}

TEST(VibrateManager, WithoutADeviceDropsPulsesAndSaysSoOnce) {
    Log log;
    LogCapture capture(log);
    Scene scene(SceneDef{.log = &log});
    VibrateManager::I().Haptic(HapticType::LightImpact);
    VibrateManager::I().Haptic(HapticType::LightImpact);
    int notes = 0;
    // Each matching line adds 1, so two dropped pulses must still leave a count of one.
    for (const LogLine& line : capture.Lines()) notes += line.text.find("no haptic device") != std::string::npos;
    EXPECT_EQ(notes, 1);
}
