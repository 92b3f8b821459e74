#pragma once
// The scene the shipped game plays in, for tests that build it whole with PlaySceneBuilder:
// Bullet physics, the generated assets and the phone-sized screen the layouts are drawn for.
#include <cstdint>
#include <memory>

#include "platform/Scene.h"
#include "platform/bullet/BulletPhysicsWorld.h"

namespace pl::test {

inline SceneDef GameSceneDef(Log& log, AudioDevice& audio, PreferenceStore& store, uint64_t seed,
                             Vec2 screenSize = {540, 960}) {
    return SceneDef{.log = &log,
                    .audio = &audio,
                    .store = &store,
                    .physics = std::make_unique<BulletPhysicsWorld>(PhysicsWorldDef{.log = &log}),
                    .assetRoot = PL_ASSET_DIR,
                    .seed = seed,
                    .screenSize = screenSize};
}

// The same, with the phone's haptics.
inline SceneDef GameSceneDef(Log& log, AudioDevice& audio, PreferenceStore& store, HapticDevice& haptics,
                             uint64_t seed, Vec2 screenSize = {540, 960}) {
    SceneDef def = GameSceneDef(log, audio, store, seed, screenSize);
    def.haptics = &haptics;
    return def;
}

}  // namespace pl::test
