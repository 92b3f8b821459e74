/*
 * Follows one collectable through its life: first creation, hidden preparation, placement in the
 * ball, highlighting, the flight to the tray, merging and the magnet pull. The component has to be
 * set up in that order, with OnFirstSpawn recording the base values, InitStep1 hiding and freezing
 * the object, and InitStep2 showing it and growing it to the recorded scale. Effects run over
 * time, so the tests advance the fixture between a call and its check. Gravity is off, which keeps
 * an object where a test puts it.
 */
#include "gameplay/DragableObject.h"

#include <gtest/gtest.h>

#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/MeshCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/Rigidbody.h"
#include "presentation/GPoolManager.h"

using namespace pl;
using namespace pl::test;

namespace {

class DragableObjectTest : public ::testing::Test {
protected:
    DragableObjectTest() : f(LevelFixtureDef{.gravity = false}) {}

    const Prefab* Template(int i) { return f.scene->GetResources().LoadAll("Pack00").at(size_t(i)); }
    // A fresh pooled instance with the component attached as the spawner does.
    DragableObject& Fresh(int templ = 0, bool text = false, bool butterfly = false, bool egg = false) {
        // The instance comes from the pool, but AddComponent is unconditional, so this helper
        // suits an object that does not carry the component yet. OnFirstSpawn must follow at once,
        // since the later steps work from the scale and rotation it records.
        GameObject* go = GPoolManager::I().Spawn(Template(templ));
        auto& d = go->AddComponent<DragableObject>();
        d.OnFirstSpawn(text, butterfly, egg);
        return d;
    }
    DragableObject& Placed(const Vec3& at = {0, 0, 0}) {
        DragableObject& d = Fresh();
        d.InitStep1(4);
        d.InitStep2(at, Vec3{0});
        // Outlasts the grow-in, which reaches full scale within 0.35 s, so that callers start from
        // an object at rest and at its base scale.
        f.Seconds(0.4f);
        return d;
    }

    LevelFixture f;
};

}  // namespace

TEST_F(DragableObjectTest, FirstSpawnRecordsTheBaseScaleRotationAndTypeFlags) {
    GameObject* go = GPoolManager::I().Spawn(Template(0));
    go->transform().SetLocalScale(Vec3{2, 1, 1});
    go->transform().SetLocalEulerAngles(Vec3{0, 90, 0});
    auto& d = go->AddComponent<DragableObject>();
    d.OnFirstSpawn(false, true, false);
    // The recorded scale is the template's enlarged by a tenth: 2 becomes 2.2 and 1 becomes 1.1.
    EXPECT_EQ(d.originScale, (Vec3{2.2f, 1.1f, 1.1f}));
    EXPECT_NEAR(d.originRot.y, 90, 1e-3f);
    EXPECT_FALSE(d.IsText());
    EXPECT_TRUE(d.IsButterfly());
    EXPECT_FALSE(d.IsEgg());
    EXPECT_EQ(d.Outline(), go->GetComponent<MeshRenderer>());
}

TEST_F(DragableObjectTest, AReusedInstanceKeepsTheBaseValuesOfItsFirstCreation) {
    DragableObject& first = Fresh(0, /*text=*/true);
    GameObject& go = first.gameObject();
    // A scale of 3 makes a second recording visible: had the base been taken again on reuse, it
    // would be 3.3 instead of 1.1.
    go.transform().SetLocalScale(3.0f);  // scaled after its first creation
    GPoolManager::I().Despawn(&go);

    // Goes through the manager's own spawn path, which has to notice that the pooled instance
    // already has its component. The text flag given at first creation differs from what a plain
    // level would set, so its survival shows that the flags were not rewritten.
    f.gm->Spawn(0, 0, 0, false, false);  // kind 0 of a plain level takes the same template
    ASSERT_FALSE(f.gm->DragableObjects().empty());
    DragableObject& again = *f.gm->DragableObjects().back();
    EXPECT_EQ(&again, &first) << "the pool handed back the same instance";
    std::vector<DragableObject*> components;
    go.GetComponents(components);
    EXPECT_EQ(components.size(), 1u) << "no second component";
    EXPECT_TRUE(again.IsText()) << "its flags stay as first set";
    EXPECT_NEAR(again.originScale.x, 1.1f, 1e-6f);
    EXPECT_NEAR(go.transform().LocalScale().x, 1.1f, 1e-6f) << "prepared at its base scale";
}

TEST_F(DragableObjectTest, PreparationHidesAndFreezesTheObjectOnTheDragableLayer) {
    // Created without a prefab, so the body and the convex collider found below must have been
    // added by the preparation.
    GameObject& bare = f.scene->CreateObject("bare");
    auto& d = bare.AddComponent<DragableObject>();
    d.OnFirstSpawn(false, false, false);
    d.InitStep1(7);
    EXPECT_EQ(d.Index(), 7);
    EXPECT_FALSE(bare.ActiveSelf());
    ASSERT_NE(d.Rig(), nullptr) << "a body is added when the template has none";
    ASSERT_NE(d.GetMeshCollider(), nullptr);
    EXPECT_TRUE(d.GetMeshCollider()->Convex());
    EXPECT_EQ(d.Rig()->Constraints(), BodyConstraints::FreezeAll);
    EXPECT_EQ(bare.Layer(), LayerMask::kDragable);
    EXPECT_TRUE(bare.CompareTag("Dragable"));
    EXPECT_FALSE(d.GetMeshCollider()->IsTrigger());
    EXPECT_FALSE(d.isPrepareToDespawn);
}

TEST_F(DragableObjectTest, PlacementShowsItInTheBallAndGrowsItIn) {
    DragableObject& d = Fresh();
    d.InitStep1(0);
    // Switched on by hand to prove that placement clears an outline left over from an earlier use:
    // the width drops to 0 at once and the outline itself is off within 0.15 s.
    d.Outline()->outlineEnabled = true;
    d.InitStep2(Vec3{0.5f, 1, 0}, Vec3{0, 30, 0});
    EXPECT_TRUE(d.gameObject().ActiveSelf());
    EXPECT_EQ(d.Rig()->Constraints(), BodyConstraints::None);
    EXPECT_EQ(d.transform().Parent(), &f.ball->transform());
    EXPECT_NEAR(glm::length(d.transform().Position() - Vec3{0.5f, 1, 0}), 0, 1e-5f);
    // Growth starts at a tenth of the base scale, so with a base of 1.1 the object first appears
    // at 0.11.
    EXPECT_NEAR(d.transform().LocalScale().x, d.originScale.x * 0.1f, 1e-6f);
    EXPECT_EQ(d.Outline()->outlineWidth, 0);
    f.Seconds(0.15f);
    EXPECT_FALSE(d.Outline()->outlineEnabled);
    EXPECT_GT(d.transform().LocalScale().x, d.originScale.x * 0.1f);
    EXPECT_LT(d.transform().LocalScale().x, d.originScale.x);
    f.Seconds(0.2f);
    EXPECT_NEAR(d.transform().LocalScale().x, d.originScale.x, 1e-5f);
}

TEST_F(DragableObjectTest, TheOutlineComesAtOnceForAHintAndAfterAMomentForAHover) {
    struct Sample {
        float at;
        float instant;
        float hover;  // < 0: strictly between 0 and full
    };
    // Times are measured from the selection. An instant outline has its full width of 5 from the
    // start; the hover one is still 0 at 0.1 s, part way at 0.25 s and full at 0.36 s.
    const Sample samples[] = {{0, 5, 0}, {0.1f, 5, 0}, {0.25f, 5, -1}, {0.36f, 5, 5}, {1, 5, 5}};
    for (const bool instant : {true, false}) {
        LevelFixture g(LevelFixtureDef{.gravity = false});
        DragableObject& d = g.Place(0, Vec3{0});
        g.Seconds(0.4f);
        d.OnSelected(instant);
        EXPECT_EQ(d.Rig()->Constraints(), BodyConstraints::FreezeAll) << "it stops while lit";
        EXPECT_TRUE(d.Outline()->outlineEnabled);
        float elapsed = 0;
        for (const Sample& s : samples) {
            // Sample times are absolute, so the fixture advances by the difference: 0, 0.1, 0.15,
            // 0.11 and 0.64 s.
            g.Seconds(s.at - elapsed);
            elapsed = s.at;
            const float want = instant ? s.instant : s.hover;
            if (want < 0) {
                EXPECT_GT(d.Outline()->outlineWidth, 0) << s.at;
                EXPECT_LT(d.Outline()->outlineWidth, 5) << s.at;
            } else {
                EXPECT_NEAR(d.Outline()->outlineWidth, want, 1e-4f) << (instant ? "instant" : "hover") << " at " << s.at;
            }
        }
        // The highlight also enlarges the object to 1.3 times its base scale, and deselecting has
        // to undo this along with the width.
        EXPECT_NEAR(d.transform().LocalScale().x, d.originScale.x * 1.3f, 1e-5f);

        d.OnDeselected();
        EXPECT_EQ(d.Rig()->Constraints(), BodyConstraints::None);
        // The outline stays enabled until its width has faded to 0; switching it off first would
        // cut the fade short. At 0.1 s it is still on, at 0.25 s it is off.
        g.Seconds(0.1f);
        EXPECT_TRUE(d.Outline()->outlineEnabled) << "still fading";
        g.Seconds(0.15f);
        EXPECT_EQ(d.Outline()->outlineWidth, 0);
        EXPECT_FALSE(d.Outline()->outlineEnabled);
        EXPECT_NEAR(d.transform().LocalScale().x, d.originScale.x, 1e-5f);
    }
}

TEST_F(DragableObjectTest, ATrayFlightCutsAHoverFadeWithoutLeavingTheOutlineLit) {
    DragableObject& d = Placed();
    d.OnSelected(false);
    f.Seconds(0.4f);
    d.OnDeselected();
    // Called in the same frame as the deselection, before its fade has advanced. The flight
    // replaces the running effects, so it must put the outline out itself.
    d.OnDropToTarget(Vec3{0, -4, -2});
    f.Seconds(0.3f);
    EXPECT_FALSE(d.Outline()->outlineEnabled);
    EXPECT_NEAR(glm::length(d.transform().Position() - Vec3{0, -4, -2}), 0, 1e-4f);
}

TEST_F(DragableObjectTest, AnObjectAlreadyMergingIgnoresTrayMoves) {
    DragableObject& d = Placed();
    d.OnDropToTarget(Vec3{1, -4, -2});
    f.Seconds(0.3f);
    // From here the object belongs to its merge. The second target lies three units away in x, so
    // a flight that was not refused would show clearly in the position.
    d.PrepareToDespawn();
    d.OnDropToTarget(Vec3{-2, -4, -2});
    f.Seconds(0.3f);
    EXPECT_NEAR(glm::length(d.transform().Position() - Vec3{1, -4, -2}), 0, 1e-4f);
}

TEST_F(DragableObjectTest, InTheTrayItTurnsAsATriggerThatDoesNotSpinPhysically) {
    DragableObject& d = Placed();
    d.transform().SetLocalEulerAngles(Vec3{0, 0, 0});
    d.originRot = Vec3{0, 0, 0};
    d.OnDropToTarget(Vec3{0, -4, -2});
    f.Seconds(0.35f);
    EXPECT_TRUE(d.GetMeshCollider()->IsTrigger());
    EXPECT_EQ(d.Rig()->Constraints(), BodyConstraints::FreezeRotation);
    EXPECT_EQ(d.transform().Parent(), nullptr);
    const Quat before = d.transform().Rotation();
    // Calls the update by hand, without letting the scene run, so that exactly 90 turns happen and
    // the angle does not depend on frame timing.
    for (int i = 0; i < 90; ++i) d._Update();
    const Quat expected = glm::angleAxis(glm::radians(90.0f), Vec3{0, 1, 0}) * before;
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(d.transform().Rotation(), expected)), 1, 1e-5f) << "a degree a call about the vertical";
}

TEST_F(DragableObjectTest, OutOfTheBallMeansActiveAndFartherThanTheRadiusFromItsCentre) {
    struct Case {
        Vec3 local;
        bool active;
        bool out;
    };
    const float r = f.gm->Radius();
    // The last case lies two units beyond the radius but is inactive, so it does not count as out:
    // distance alone is not enough.
    for (const Case c : {Case{{0, 0, 0}, true, false}, Case{{r - 0.1f, 0, 0}, true, false},
                         Case{{0, r + 0.1f, 0}, true, true}, Case{{0, 0, -r - 2}, false, false}}) {
        DragableObject& d = Placed();
        // Local coordinates are relative to the ball, the parent given at placement, so the
        // vector's length is the distance from the ball's centre.
        d.transform().SetLocalPosition(c.local);
        d.gameObject().SetActive(c.active);
        EXPECT_EQ(d.IsOut(), c.out) << c.local.x << ", " << c.local.y << ", " << c.local.z;
    }
    // The test is in the ball's own space, so a turned ball changes nothing.
    f.ball->transform().SetRotation(EulerDegrees(40, 70, 0));
    DragableObject& inside = Placed();
    inside.transform().SetLocalPosition({0, r - 0.2f, 0});
    EXPECT_FALSE(inside.IsOut());
}

TEST_F(DragableObjectTest, TheMagnetPullGathersItCloseToThePole) {
    DragableObject& d = Placed();
    // The magnet has to be the parent before the pull starts, since the pull works on the local
    // position and gathers the object around the local origin.
    d.transform().SetParent(&f.gm->RightMagnet->transform(), true);
    d.OnUseForMagnet();
    EXPECT_TRUE(d.GetMeshCollider()->IsTrigger());
    EXPECT_EQ(d.Rig()->Constraints(), BodyConstraints::FreezeRotation);
    f.Seconds(0.75f);
    const Vec3 local = d.transform().LocalPosition();
    // The object ends within a quarter of a unit of the pole, not necessarily on it, so the length
    // is bounded; the depth is exactly 0.
    EXPECT_LE(glm::length(local), 0.25f + 1e-4f);
    EXPECT_EQ(local.z, 0);
}
