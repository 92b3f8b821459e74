#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Rigidbody.h"

using namespace pl;
using namespace pl::test;

namespace {

// Without gravity the placed objects stay where the hand was sent.
class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() : f(LevelFixtureDef{.gravity = false}) {
        f.StartLevel(0);
        f.Seconds(1.05f);  // the hand starts a second after the objects are placed
    }
    Vec2 CanvasOf(const DragableObject& obj) const {
        return f.gm->WorldToCanvasPosition(*f.gm->StateGameRectTransform, *f.camera, obj.transform().Position());
    }
    // The level object the hand points at, if any.
    const DragableObject* PointedAt() const {
        if (!f.hand->gameObject().ActiveSelf()) return nullptr;
        for (const Ref<DragableObject>& r : f.gm->DragableObjects()) {
            if (glm::length(CanvasOf(*r) - f.hand->anchoredPosition) < 1e-3f) return r.Get();
        }
        return nullptr;
    }

    LevelFixture f;
};

}  // namespace

TEST_F(TutorialTest, TheHandPointsAtTheNextObjectToTapUntilTheFirstTriple) {
    ASSERT_EQ(f.gm->TutorialIndex(), TutorialStep::FirstTriple);
    const DragableObject* first = PointedAt();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Index(), f.gm->DragableObjects()[0]->Index()) << "the first listed kind";
    EXPECT_EQ(f.handImage->Alpha(), 1);
    float smallest = 2, largest = 0;
    for (int i = 0; i < 84; ++i) {  // two beats of 0.7 s
        f.Frames(1);
        smallest = std::min(smallest, f.hand->transform().LocalScale().x);
        largest = std::max(largest, f.hand->transform().LocalScale().x);
    }
    EXPECT_NEAR(smallest, 0.9f, 0.01f) << "it beats down to 0.9";
    EXPECT_NEAR(largest, 1.0f, 0.01f) << "and back to 1, again and again";

    for (int inTray = 1; inTray <= 2; ++inTray) {
        const DragableObject* tapNext = PointedAt();
        ASSERT_NE(tapNext, nullptr);
        f.Press(f.ScreenOf(tapNext->transform().Position()));
        EXPECT_FALSE(f.hand->gameObject().ActiveSelf()) << "a press hides the hand";
        f.gm->AddObjectToHolder(*const_cast<DragableObject*>(tapNext), false, true);
        f.Release();  // every release points again
        const DragableObject* now = PointedAt();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->Index(), first->Index()) << "still the same kind";
        EXPECT_FALSE(f.gm->InTray(*now)) << "an object not yet in the tray";
        f.Seconds(0.3f);
    }
    f.gm->AddObjectToHolder(*f.OnBall(first->Index()).front(), false, true);
    EXPECT_EQ(f.gm->TutorialIndex(), TutorialStep::SwipeToTurn);
    EXPECT_EQ(f.Calls().Count("PlayTutorialState2"), 1);
}

TEST_F(TutorialTest, AfterTheFirstTripleTheHandSlidesToShowTheSwipe) {
    f.AddToTray({0, 0, 0});
    ASSERT_EQ(f.gm->TutorialIndex(), TutorialStep::SwipeToTurn);
    EXPECT_TRUE(f.hand->gameObject().ActiveSelf());
    EXPECT_EQ(f.hand->anchoredPosition, (Vec2{-250, 158}));
    EXPECT_EQ(f.handImage->Alpha(), 0);
    f.Seconds(0.95f);
    EXPECT_EQ(f.handImage->Alpha(), 0) << "it waits a second";
    f.Seconds(0.35f);
    EXPECT_NEAR(f.handImage->Alpha(), 1, 0.05f);
    f.Seconds(1.0f);
    EXPECT_NEAR(f.hand->anchoredPosition.x, 250, 1) << "slid across";
    f.Seconds(0.35f);
    EXPECT_NEAR(f.handImage->Alpha(), 0, 0.05f);

    // A tap at step 2 still picks, and the hand stays as it is.
    DragableObject& tapped = *f.OnBall(1).front();
    f.Tap(tapped);
    EXPECT_TRUE(f.gm->InTray(tapped));
    EXPECT_EQ(f.gm->TutorialIndex(), TutorialStep::SwipeToTurn);
    EXPECT_FALSE(f.hand->gameObject().ActiveSelf()) << "the press hid it and the release does not bring it back";
}

// The lesson needs every object where it was put: in view, apart, tappable from the start.
// With the game's weight and the ball's pull on, an object that kept its weight would sink
// into a clump at the centre within a second or two.
TEST(TutorialLayout, PlacedObjectsStayPutUnderThePullAndTheNextLevelFallsAgain) {
    LevelFixture f;  // gravity and pull as in the game
    f.StartLevel(0);
    ASSERT_EQ(f.gm->DragableObjects().size(), 9u);
    f.Seconds(3);
    for (size_t i = 0; i < f.gm->DragableObjects().size(); ++i) {
        const DragableObject* obj = f.gm->DragableObjects()[i].Get();
        ASSERT_NE(obj, nullptr);
        EXPECT_LT(glm::length(obj->transform().Position() - f.gm->definedPos[i]), 0.05f) << "object " << i;
    }

    // The same pooled objects come back in the next level with their weight.
    f.StartLevel(1);
    f.Seconds(0.5f);
    ASSERT_FALSE(f.gm->DragableObjects().empty());
    for (const Ref<DragableObject>& ref : f.gm->DragableObjects()) {
        ASSERT_NE(ref->Rig(), nullptr);
        EXPECT_TRUE(ref->Rig()->UseGravity());
    }
}
