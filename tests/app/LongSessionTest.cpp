// Half an hour of play through the app, headless, scripted through the driver (which is
// never asked for the sounds, so nothing drains the recorders): levels one after another,
// paused and resumed all the while. Every recorder that grows with
// play time stays within its bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/AppBackends.h"
#include "app/Driver.h"
#include "app/GameDriver.h"
#include "app/PlaySceneBuilder.h"
#include "app/RecordingAudioDevice.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/KeepLatest.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessHapticDevice.h"
#include "services/AnalyticsEventLog.h"
#include "support/WavFixture.h"

using namespace pl;

namespace {

// The largest each recorder grew to, sampled through the session.
struct Largest {
    size_t recorded = 0;      // the app's recorder of sounds, for the driver
    size_t played = 0;        // the headless device's list of sounds
    size_t pulses = 0;        // the headless haptics
    size_t analytics = 0;     // the analytics event log of the scene
    size_t playCount = 0;     // sounds played in all
    size_t pulseCount = 0;    // pulses in all
};

// Samples the recorders while the session runs.
class Sampler : public Component {
public:
    Sampler(Largest& largest, RecordingAudioDevice& recorder, HeadlessAudioDevice& audio,
            HeadlessHapticDevice& haptics)
        : largest_(largest), recorder_(recorder), audio_(audio), haptics_(haptics) {}

protected:
    void Update() override {
        if (++frame_ % 600 == 0) Sample();
    }
    void OnDestroy() override { Sample(); }

private:
    void Sample() {
        largest_.recorded = std::max(largest_.recorded, recorder_.Pending());
        largest_.played = std::max(largest_.played, audio_.Played().size());
        largest_.pulses = std::max(largest_.pulses, haptics_.Pulses().size());
        largest_.analytics = std::max(largest_.analytics, AnalyticsEventLog::I().Entries().size());
        largest_.playCount = audio_.PlayCount();
        largest_.pulseCount = haptics_.PulseCount();
    }

    Largest& largest_;
    RecordingAudioDevice& recorder_;
    HeadlessAudioDevice& audio_;
    HeadlessHapticDevice& haptics_;
    int frame_ = 0;
};

// A restless player's script: a new level every 30 seconds, and in the level a pause and a
// resume every second, tapped through the pointer routing (each tap a button sound and a
// pulse).
std::string Script(int levels) {
    std::string script;
    for (int level = 0; level < levels; ++level) {
        // The game screen's switch takes the first second.
        script += R"({"do":"start_level","level":)" + std::to_string(1 + level % 2) + "}\n";
        script += R"({"do":"frames","n":60})" "\n";
        for (int second = 1; second < 30; ++second) {
            script += R"({"do":"click","path":"Game/ButtonPause"})" "\n" R"({"do":"frames","n":28})" "\n";
            script += R"({"do":"click","path":"Pause/ButtonClose"})" "\n" R"({"do":"frames","n":28})" "\n";
        }
    }
    return script;
}

}  // namespace

TEST(LongSession, ThirtyMinutesOfPlayKeepEveryRecorderBounded) {
    test::TempDir profile;
    AppOptions options;
    options.headless = true;
    options.offline = true;
    options.script = "-";  // 60 levels of 30 s: half an hour of frames
    options.profileDir = profile.Path().string();
    options.assetRoot = PL_ASSET_DIR;

    Largest largest;
    AppHooks hooks;
    hooks.buildScene = [&largest](Scene& scene, AppBackends& backends) {
        PlaySceneBuilder::Build(scene, PlaySceneDef{});
        auto* recorder = dynamic_cast<RecordingAudioDevice*>(backends.audio.get());
        ASSERT_NE(recorder, nullptr) << "the app records the sounds it plays";
        auto* audio = dynamic_cast<HeadlessAudioDevice*>(&recorder->Inner());
        ASSERT_NE(audio, nullptr) << "the recorder wraps the device itself, once";
        auto* haptics = dynamic_cast<HeadlessHapticDevice*>(backends.haptics.get());
        ASSERT_NE(haptics, nullptr);
        scene.CreateObject("Sampler").AddComponent<Sampler>(largest, *recorder, *audio, *haptics);
    };
    hooks.extendDriver = [](Driver& driver) { GameDriver::Attach(driver); };
    std::istringstream in(Script(60));
    std::ostringstream out, err;
    App app(options, AppIo{&in, &out, &err}, std::move(hooks));
    ASSERT_EQ(app.Run(), 0) << err.str();
    EXPECT_EQ(out.str().find("\"ok\":false"), std::string::npos) << out.str().substr(0, 600);

    // The session made more than any recorder keeps, so the bounds were reached.
    EXPECT_GT(largest.playCount, kMaxRecorded);
    EXPECT_LE(largest.recorded, kMaxRecorded);
    EXPECT_LE(largest.played, kMaxRecorded);
    EXPECT_LE(largest.analytics, AnalyticsEventLog::kMaxEntries);
    EXPECT_GT(largest.pulseCount, kMaxRecorded) << "every button tap pulses";
    EXPECT_LE(largest.pulses, kMaxRecorded);
}
