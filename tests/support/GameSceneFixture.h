#pragma once
// A scene as the game runs it, for the screen and widget tests: a preference store, the
// headless audio device over a folder of the game's sound names (silent one-second clips),
// a haptics recorder, a log capture, and the player's hands (support/ScenePlayer.h): time
// steps, what was played, UI elements pressed with the finger.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessHapticDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "presentation/VibrateManager.h"
#include "support/ScenePlayer.h"
#include "support/WavFixture.h"

namespace pl::test {

class GameSceneFixture : public ::testing::Test, protected ScenePlayer {
protected:
    // 1/64 s: binary-exact, so times like 0.125 s land on frame boundaries.
    static constexpr float kDt = 1.0f / 64;

    GameSceneFixture() : ScenePlayer([this]() -> Scene& { return *scene; }, kDt) {
        std::filesystem::create_directories(dir.Path() / "sounds");
        for (const char* name : {"Button2", "ui_decline", "Counter_one_shot", "blaster", "Correct", "GameOver",
                                 "Win Orchestral", "Lose Orchestral", "Sound -008", "Achievement 2", "Decide"}) {
            WriteBytes(dir.Path() / "sounds" / (std::string(name) + ".wav"), SilentWav(44100));
        }
        scene = std::make_unique<Scene>(
            SceneDef{.log = &log, .audio = &audio, .store = &store, .haptics = &haptics, .assetRoot = dir.Path().string()});
    }

    // Names of the sounds the device was asked to play, in order.
    std::vector<std::string> Played() const { return ScenePlayer::Played(audio); }
    bool WasPlayed(const std::string& name) const { return ScenePlayer::WasPlayed(audio, name); }

    TempDir dir;
    Log log;
    LogCapture capture{log};
    HeadlessAudioDevice audio{log};
    HeadlessHapticDevice haptics;
    MemoryPreferenceStore store;
    std::unique_ptr<Scene> scene;
};

}  // namespace pl::test
