#pragma once
// The whole play scene as the shipped game builds it (support/GameSceneDef.h), for the
// tests that play it as a player would: the profile a test needs is written before the
// scene is built, as a returning player's would be; time passes in 1/64 s frames and the
// finger presses through the pointer routing (support/ScenePlayer.h). A test may close the
// game and open it again on the same profile (Reopen).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/PlaySceneBuilder.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessHapticDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "support/GameSceneDef.h"
#include "support/ScenePlayer.h"

namespace pl::test {

class PlaySceneTest : public ::testing::Test, protected ScenePlayer {
protected:
    // 1/64 s: binary-exact, so times like 0.125 s land on frame boundaries.
    static constexpr float kDt = 1.0f / 64;

    explicit PlaySceneTest(uint64_t seed) : ScenePlayer([this]() -> Scene& { return *scene; }, kDt), seed_(seed) {}

    // Writes the profile, then builds the play scene (its haptics are the test's).
    void Build(const std::map<std::string, int>& profile = {}, PlaySceneDef def = {}) {
        for (const auto& [key, value] : profile) store.SetInt(key, value);
        PlaySceneBuilder::Build(*scene, std::move(def));
    }
    // The game closed and a new scene made on the same profile, to be built again.
    void Reopen() {
        scene.reset();
        scene = NewScene();
    }
    bool WasPlayed(const std::string& name) const { return ScenePlayer::WasPlayed(audio, name); }

private:
    std::unique_ptr<Scene> NewScene() { return std::make_unique<Scene>(GameSceneDef(log, audio, store, haptics, seed_)); }
    const uint64_t seed_;

protected:
    Log log;
    MemoryPreferenceStore store;
    HeadlessHapticDevice haptics;
    HeadlessAudioDevice audio{log};
    std::unique_ptr<Scene> scene = NewScene();
};

}  // namespace pl::test
