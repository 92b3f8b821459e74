/*
 * Pins the numbers and names of the haptic types, and checks that the desktop device turns a pulse
 * into a debug log line.
 */
#include "platform/HapticDevice.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/sdl/DesktopHapticDevice.h"

using namespace pl;

TEST(HapticDevice, TypesKeepThePlatformNumbersAndNames) {
    struct Case {
        HapticType type;
        int value;
        const char* name;
    };
    // The numbers are written out by hand, so reordering the enum fails here. None is 7 rather
    // than 0, which means a zero value is a real pulse, Selection.
    const Case cases[] = {
        {HapticType::Selection, 0, "Selection"},       {HapticType::Success, 1, "Success"},
        {HapticType::Warning, 2, "Warning"},           {HapticType::Failure, 3, "Failure"},
        {HapticType::LightImpact, 4, "LightImpact"},   {HapticType::MediumImpact, 5, "MediumImpact"},
        {HapticType::HeavyImpact, 6, "HeavyImpact"},   {HapticType::None, 7, "None"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(int(c.type), c.value) << c.name;
        EXPECT_STREQ(HapticTypeName(c.type), c.name);
    }
    // A value outside the enum still yields a printable string.
    EXPECT_STREQ(HapticTypeName(HapticType(42)), "?");
}

TEST(DesktopHapticDevice, LogsEachPulseAtDebugLevel) {
    Log log;
    // The capture has to exist before the first pulse to see its line.
    LogCapture capture(log);
    DesktopHapticDevice device(log);
    device.Pulse(HapticType::LightImpact);
    device.Pulse(HapticType::None);
    ASSERT_EQ(capture.Lines().size(), 1u) << "None asks for nothing";
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Debug);
    EXPECT_EQ(capture.Lines()[0].text, "haptic: LightImpact");
}
