#pragma once
// A scene as the game runs it, for the screen and widget tests: a preference store, the
// headless audio device over a folder of the game's sound names (silent one-second clips),
// a haptics recorder, a log capture, and helpers to step time, read what was played and
// press UI elements with the finger.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiSystem.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessHapticDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "presentation/VibrateManager.h"
#include "support/WavFixture.h"

namespace pl::test {

class GameSceneFixture : public ::testing::Test {
protected:
    // 1/64 s: binary-exact, so times like 0.125 s land on frame boundaries.
    static constexpr float kDt = 1.0f / 64;

    GameSceneFixture() {
        std::filesystem::create_directories(dir.Path() / "sounds");
        for (const char* name : {"Button2", "ui_decline", "Counter_one_shot", "blaster", "Correct", "GameOver",
                                 "Win Orchestral", "Lose Orchestral", "Sound -008", "Achievement 2", "Decide"}) {
            WriteBytes(dir.Path() / "sounds" / (std::string(name) + ".wav"), SilentWav(44100));
        }
        scene = std::make_unique<Scene>(
            SceneDef{.log = &log, .audio = &audio, .store = &store, .haptics = &haptics, .assetRoot = dir.Path().string()});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Tick(kDt);
    }
    void Seconds(float s) { Frames(int(s / kDt + 0.5f)); }

    // Names of the sounds the device was asked to play, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const PlayedSound& p : audio.Played()) names.push_back(p.name);
        return names;
    }
    bool WasPlayed(const std::string& name) const {
        for (const PlayedSound& p : audio.Played()) {
            if (p.name == name) return true;
        }
        return false;
    }

    GameObject& At(const std::string& path) const {
        GameObject* go = scene->FindPath(path);
        EXPECT_NE(go, nullptr) << "no object at " << path;
        return *go;
    }

    // The centre of an element on the screen, in pixels.
    Vec2 CentreOf(const std::string& path) const {
        const RectTransform* rect = At(path).GetComponent<RectTransform>();
        return rect ? rect->ScreenRect().Center() : Vec2{0, 0};
    }
    // Finger down on the element (one frame), and up again (one frame).
    void PressDown(const std::string& path) {
        scene->GetInput().FeedPointer(PointerPhase::Down, CentreOf(path));
        Frames(1);
    }
    void Release(const std::string& path) {
        scene->GetInput().FeedPointer(PointerPhase::Up, CentreOf(path));
        Frames(1);
    }
    void Tap(const std::string& path) {
        PressDown(path);
        Release(path);
    }
    // What a finger on the element's centre would touch first.
    GameObject* HitAt(const std::string& path) { return scene->Ui().Raycast(CentreOf(path)); }

    TempDir dir;
    Log log;
    LogCapture capture{log};
    HeadlessAudioDevice audio{log};
    HeadlessHapticDevice haptics;
    MemoryPreferenceStore store;
    std::unique_ptr<Scene> scene;
};

}  // namespace pl::test
