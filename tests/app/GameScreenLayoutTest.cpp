// The game screen laid out at the screen shapes players have, from a 4:3 tablet to a 20:9
// phone and a landscape window: nothing leaves the screen, nothing covers anything else,
// and the pile of an ordinary level fills the ball alike on every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameSession.h"
#include "app/GameScreenFit.h"
#include "app/PlaySceneBuilder.h"
#include "gameplay/BallFill.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/ObjectHolder.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/bullet/BulletPhysicsWorld.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"

using namespace pl;

namespace {

struct Box {
    std::string name;
    Vec2 min, max;
};

bool Overlap(const Box& a, const Box& b) {
    return a.min.x < b.max.x - 1 && b.min.x < a.max.x - 1 && a.min.y < b.max.y - 1 && b.min.y < a.max.y - 1;
}

// Whether a disc touches a box (closest point of the box within the radius).
bool Touches(Vec2 centre, float radius, const Box& b) {
    const Vec2 nearest = glm::clamp(centre, b.min, b.max);
    return glm::length(nearest - centre) < radius - 1;
}

class GameScreenLayout : public ::testing::TestWithParam<Vec2> {
protected:
    void Build(int level, bool physics) {
        SceneDef def{.log = &log, .audio = &audio, .store = &store, .assetRoot = PL_ASSET_DIR, .seed = 7,
                     .screenSize = GetParam()};
        if (physics) def.physics = std::make_unique<BulletPhysicsWorld>(PhysicsWorldDef{.log = &log});
        scene = std::make_unique<Scene>(std::move(def));
        PlaySceneBuilder::Build(*scene);
        PlaySceneBuilder::StartLevel(*scene, level);
        // The game screen's entrance, the spawn and the settling.
        for (int i = 0; i < 4 * 60; ++i) scene->Tick(1.0f / 60);
    }

    Box UiBox(const std::string& path) const {
        const GameObject* go = scene->FindPath(path);
        EXPECT_NE(go, nullptr) << path;
        const RectTransform* rect = go ? go->GetComponent<RectTransform>() : nullptr;
        if (!rect) return {path, {0, 0}, {0, 0}};
        const Rect r = rect->ScreenRect();
        return {path, r.Min(), r.Max()};
    }

    Log log;
    MemoryPreferenceStore store;
    HeadlessAudioDevice audio{log};
    std::unique_ptr<Scene> scene;
};

TEST_P(GameScreenLayout, NothingLeavesTheScreenOrCoversAnotherPart) {
    Build(3, false);
    const Vec2 screen = GetParam();
    std::vector<Box> boxes;
    for (const char* path : {"Game/TransformTextLevel", "Game/TransformTimeProgress", "Game/TRButton", "Game/StarPanel",
                             "Game/ComboCanvasGroup", "Game/ButtonHint", "Game/ButtonFreeze"}) {
        boxes.push_back(UiBox(path));
    }
    const GameScreenFit* fit = scene->FindComponent<GameScreenFit>();
    ASSERT_NE(fit, nullptr);
    const GameScreenFit::PixelRect tray = fit->TrayOnScreen();
    boxes.push_back({"tray", tray.min, tray.max});

    for (const Box& b : boxes) {
        EXPECT_GE(b.min.x, -1) << b.name << " leaves the screen on the left";
        EXPECT_GE(b.min.y, -1) << b.name << " leaves the screen at the bottom";
        EXPECT_LE(b.max.x, screen.x + 1) << b.name << " leaves the screen on the right";
        EXPECT_LE(b.max.y, screen.y + 1) << b.name << " leaves the screen at the top";
        EXPECT_GT(b.max.x - b.min.x, 1) << b.name << " has no size";
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << boxes[i].name << " covers " << boxes[j].name;
        }
    }

    // The glass: on the screen from top to bottom, as wide as the level's rule makes it (a
    // hair over the visible width on a phone), clear of the tray and the buttons.
    const GameManager& gm = GameManager::I();
    const Camera& camera = *gm.CameraMain;
    const Vec3 centre = gm.GameParent->transform().Position();
    const Vec2 c = Vec2(camera.WorldToScreenPoint(centre));
    const Vec3 up = camera.transform().Rotation() * Vec3{0, 1, 0};
    const float radius = glm::length(Vec2(camera.WorldToScreenPoint(centre + up * gm.Radius())) - c);
    EXPECT_GE(c.y - radius, 0) << "the ball leaves the screen at the bottom";
    EXPECT_LE(c.y + radius, screen.y) << "the ball leaves the screen at the top";
    EXPECT_LE(2 * radius, screen.x * 1.1f) << "the ball is wider than the screen";
    for (const Box& b : boxes) {
        if (b.name == "tray" || b.name == "Game/ButtonHint" || b.name == "Game/ButtonFreeze") {
            EXPECT_FALSE(Touches(c, radius, b)) << "the ball covers " << b.name;
        }
    }
}

TEST_P(GameScreenLayout, AnOrdinaryLevelsPileFillsMostOfTheBall) {
    Build(12, true);  // 33 kinds, 99 objects
    const GameManager& gm = GameManager::I();
    const BallFillShare fill = BallFill::Measure(gm, *gm.CameraMain);
    EXPECT_EQ(fill.objects, 99);
    const float across = (fill.x + fill.y) * 0.5f;
    EXPECT_GE(across, 0.70f) << "x " << fill.x << ", y " << fill.y;
    EXPECT_LE(across, 0.85f) << "x " << fill.x << ", y " << fill.y;
}

// Objects of every size, tapped into the tray of a 20:9 phone where the tray is fitted to
// the width: each spins in its slot, so the sphere its mesh sweeps about its pivot must
// stay within one slot, or a die's corners cover its neighbours.
class TrayAtTwentyByNine : public pl::test::SessionTest<> {};

TEST_F(TrayAtTwentyByNine, WhatSpinsInASlotNeverReachesIntoTheNext) {
    scene.SetScreenSize(Vec2{1080, 2400});
    StartLevel(12);  // 33 kinds, every size class
    const GameManager& gm = GameManager::I();
    ASSERT_GE(gm.ObjectHolders.size(), 2u);
    const float pitch =
        glm::length(gm.ObjectHolders[1]->transform().Position() - gm.ObjectHolders[0]->transform().Position());
    ASSERT_GT(pitch, 0);

    std::vector<int> kinds;
    const Driver::Json objects = State("level")["objects"];
    for (const auto& [kind, count] : objects.items()) kinds.push_back(std::stoi(kind));
    int measured = 0;
    for (int kind : kinds) {
        if (!TapKind(kind)) continue;
        Seconds(0.5f);  // landed, and turning
        for (const Ref<DragableObject>& held : gm.HoldObjects()) {
            const DragableObject* obj = held.Get();
            const MeshRenderer* look = obj ? obj->gameObject().GetComponent<MeshRenderer>() : nullptr;
            if (!look) continue;
            const Mesh* mesh = look->mesh ? look->mesh.get() : scene.GetResources().GetMesh(look->meshPath);
            ASSERT_NE(mesh, nullptr) << obj->gameObject().Name();
            const Transform& t = obj->transform();
            float reach = 0;
            for (const MeshVertex& v : mesh->vertices) {
                reach = std::max(reach, glm::length(t.TransformPoint(v.position) - t.Position()));
            }
            EXPECT_LE(2 * reach, pitch * 1.001f) << obj->gameObject().Name() << " sweeps " << 2 * reach / pitch
                                                 << " of a slot";
            ++measured;
        }
        // Its other two merge it away, to keep the tray from filling.
        for (int more = 0; more < 2; ++more) TapKind(kind);
        Seconds(0.6f);
        if (gm.HoldObjects().size() > 3) break;
    }
    EXPECT_GE(measured, 20);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameScreenLayout,
                         ::testing::Values(Vec2{768, 1024}, Vec2{1080, 1920}, Vec2{1080, 2400}, Vec2{1440, 3200},
                                           Vec2{1280, 720}),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

}  // namespace
