/*
 * Feeds simulated finger presses, moves and releases to a level and checks what they do: pick an
 * object, turn the ball, highlight what lies under the finger, or advance the tutorial. Movement
 * is judged frame by frame, and a MoveTo stands for one frame of it, so the size of a single step
 * matters more than the total distance. A press with a step above eight pixels is a swipe and
 * picks nothing on release; steps above one and a half pixels turn the ball. Positions are screen
 * pixels, converted to world points through the fixture's camera.
 */
#include <gtest/gtest.h>

#include <optional>

#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"

using namespace pl;
using namespace pl::test;

namespace {

// Objects placed by hand in a ball without gravity, so they stay where they are put; the
// camera looks at the ball from 10 units in front, about 166 pixels to a unit there.
class InputTest : public ::testing::Test {
protected:
    // No level is started (the objects are the test's own), so the clock stands still.
    explicit InputTest(float scale = 1.0f) : f(LevelFixtureDef{.objectScale = scale, .gravity = false}) {
        // Input is ignored while the touch lock is held, so the fixture resumes first and waits
        // 0.35 s, just past the delay.
        f.gm->OnResume();
        f.Seconds(0.35f);  // the resume lets go of the touch lock 0.3 s later
    }
    // A world point in the ball's middle plane seen at `screen`.
    Vec3 WorldAt(Vec2 screen) const { return f.camera->ScreenToWorldPoint(Vec3{screen, 10}); }
    DragableObject& PlaceAt(int kind, Vec2 screen) { return f.Place(kind, WorldAt(screen), 1); }
    Quat BallRotation() const { return f.ball->transform().Rotation(); }
    // The dot product of two unit quaternions is the cosine of half the angle between them, hence
    // the factor 2. The absolute value treats a quaternion and its negative as one rotation, and
    // the cap at 1 keeps rounding from giving acos an argument outside its range.
    static float AngleBetween(const Quat& a, const Quat& b) {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
    }

    LevelFixture f;
    const Vec2 centre{540, 960};
};

// At this size a tap can miss an object 40 pixels away, since its edge is about 18 pixels from its
// centre. The fallback rays can then be told apart.
class SmallObjectInputTest : public InputTest {
protected:
    // Spheres 0.22 units across: about 37 pixels.
    SmallObjectInputTest() : InputTest(0.2f) {}
};

}  // namespace

TEST_F(InputTest, APressThatNeverMovesMoreThanEightPixelsAFrameIsATap) {
    struct Case {
        const char* what;
        Vec2 start;             // relative to the object
        std::vector<Vec2> steps;  // finger movement in each frame
        bool picks;
    };
    // The moves are chosen so that the finger ends on the object: -40 plus five steps of 8 is 0,
    // and -140 plus twenty steps of 7 is 0. The two failing rows also come back to it, so what
    // rules them out is the nine-pixel frame or the diagonal one, not the place of release.
    const std::vector<Case> cases = {
        {"still", {0, 0}, {{0, 0}, {0, 0}}, true},
        {"eight pixels a frame", {-40, 0}, {{8, 0}, {8, 0}, {8, 0}, {8, 0}, {8, 0}}, true},
        {"a slow slide from far away", {-140, 0}, std::vector<Vec2>(20, Vec2{7, 0}), true},
        {"one frame of nine pixels and back", {0, 0}, {{9, 0}, {-9, 0}}, false},
        {"diagonal: 6 and 6 is 8.5 pixels", {0, 0}, {{6, 6}, {-6, -6}}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Objects stand 180 pixels apart, from 360 below the centre to 360 above, and have
        // different kinds, so those picked by earlier rows cannot form a triple.
        const Vec2 at = centre + Vec2{0, 180.0f * float(i) - 360};
        DragableObject& target = PlaceAt(int(i), at);
        f.Frames(30);
        // Forgets sounds from earlier rows, so that the count below belongs to this press.
        f.audio.ClearPlayed();
        Vec2 finger = at + c.start;
        f.Press(finger);
        for (const Vec2& step : c.steps) f.MoveTo(finger += step);
        f.Release();
        f.Frames(2);
        EXPECT_EQ(f.gm->InTray(target), c.picks) << c.what;
        EXPECT_EQ(f.SoundCount("Button2"), c.picks ? 1 : 0) << c.what;
        EXPECT_FALSE(f.gm->IsDragging()) << c.what;
        EXPECT_FALSE(f.gm->CurrentSelectedDragableObject()) << c.what << ": the hover ends with the press";
    }
}

TEST_F(InputTest, ASwipeTurnsTheBallOnlyOnFramesOfMoreThanOneAndAHalfPixels) {
    f.Press(centre);
    Quat expected = BallRotation();
    auto turn = [&](Vec2 d) {
        // About world Z by the horizontal movement, then about the camera's right by the vertical.
        expected = glm::angleAxis(glm::radians(-0.2f * d.x), Vec3{0, 0, 1}) * expected;
        expected = glm::angleAxis(glm::radians(0.2f * d.y), Vec3{1, 0, 0}) * expected;
    };
    struct Step {
        Vec2 delta;
        bool turns;
    };
    Vec2 finger = centre;
    // Lengths decide: 1 and 1 is about 1.41 pixels and does not turn, exactly 1.5 does not either,
    // and 2 does. Small steps are dropped, not saved up, since the expected rotation leaves them
    // out for good.
    for (const Step s : {Step{{12, 5}, true}, Step{{1, 1}, false}, Step{{1.5f, 0}, false}, Step{{0, 0}, false},
                         Step{{2, 0}, true}, Step{{-3, 4}, true}, Step{{0.5f, -1}, false}}) {
        f.MoveTo(finger += s.delta);
        if (s.turns) turn(s.delta);
        EXPECT_LT(AngleBetween(BallRotation(), expected), 1e-3f) << s.delta.x << ", " << s.delta.y;
    }
    EXPECT_TRUE(f.gm->IsDragging());
    // The delta is that of the last frame alone, 0.5 across, even though that frame was too short
    // to turn the ball.
    EXPECT_NEAR(f.gm->DeltaPos().x, 0.5f, 1e-4f);
    const Quat settled = BallRotation();
    f.Frames(30);
    EXPECT_LT(AngleBetween(BallRotation(), settled), 1e-4f) << "a swipe that stops does not drift";
    f.Release();
    EXPECT_FALSE(f.gm->IsDragging());
}

TEST_F(SmallObjectInputTest, AMissedTapTriesAFingersWidthUpDownLeftAndRightInThatOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<char, Vec2>> objects;  // name, offset from the tap in pixels
        char picked;                                 // 0: nothing
    };
    // Each row removes the winner of the row before, so together they prove the whole order and
    // not just the first choice. Offsets of 40 pixels are within reach of a fallback ray; 70
    // pixels are not.
    const std::vector<Case> cases = {
        {"straight wins", {{'c', {0, 0}}, {'u', {0, 40}}}, 'c'},
        {"then up", {{'u', {0, 40}}, {'d', {0, -40}}, {'l', {-40, 0}}, {'r', {40, 0}}}, 'u'},
        {"then down", {{'d', {0, -40}}, {'l', {-40, 0}}, {'r', {40, 0}}}, 'd'},
        {"then left", {{'l', {-40, 0}}, {'r', {40, 0}}}, 'l'},
        {"then right", {{'r', {40, 0}}}, 'r'},
        {"too far for any ray", {{'u', {0, 70}}, {'r', {70, 0}}}, 0},
        {"nothing there", {}, 0},
    };
    for (const Case& c : cases) {
        LevelFixture g(LevelFixtureDef{.objectScale = 0.2f, .gravity = false});
        std::vector<std::pair<char, DragableObject*>> placed;
        for (const auto& [name, offset] : c.objects) {
            const Vec3 at = g.camera->ScreenToWorldPoint(Vec3{centre + offset, 10});
            // The number placed so far serves as the kind, so the objects of a row differ and a
            // pick stays in the tray instead of merging.
            placed.emplace_back(name, &g.Place(int(placed.size()), at, 1));
        }
        g.Frames(30);
        g.Press(centre);
        g.Release();
        char picked = 0;
        for (const auto& [name, obj] : placed) {
            if (g.gm->InTray(*obj)) picked = name;
        }
        EXPECT_EQ(picked, c.picked) << c.what;
        // One tap picks at most one object, even when several lie within reach.
        EXPECT_LE(g.gm->HoldObjects().size(), 1u);
    }
}

TEST_F(InputTest, HoldingAFingerOnAnObjectHighlightsItAfterAMoment) {
    DragableObject& a = PlaceAt(0, centre);
    DragableObject& b = PlaceAt(1, centre + Vec2{0, 300});
    f.Frames(30);
    f.Press(centre);
    // Moving to the same spot gives the press a frame without movement, in which the hover is
    // found.
    f.MoveTo(centre);
    EXPECT_EQ(f.gm->CurrentSelectedDragableObject().Get(), &a);
    MeshRenderer& outline = *a.Outline();
    EXPECT_TRUE(outline.outlineEnabled);
    EXPECT_EQ(outline.outlineWidth, 0) << "a short hover shows nothing yet";
    f.Seconds(0.3f);
    EXPECT_GT(outline.outlineWidth, 0);
    EXPECT_LT(outline.outlineWidth, DragableObject::OUTLINE_WIDTH);
    // 0.36 s have now passed since the hover began, just beyond the 0.35 s at which the outline is
    // complete.
    f.Seconds(0.06f);
    EXPECT_FLOAT_EQ(outline.outlineWidth, DragableObject::OUTLINE_WIDTH) << "full width 0.35 s after the hover began";

    // Slowly over to the other object: the highlight moves with the finger.
    Vec2 finger = centre;
    while (finger.y < centre.y + 300) f.MoveTo(finger += Vec2{0, 7});
    EXPECT_EQ(f.gm->CurrentSelectedDragableObject().Get(), &b);
    f.Seconds(0.25f);
    EXPECT_EQ(outline.outlineWidth, 0);
    EXPECT_FALSE(outline.outlineEnabled) << "fades out and switches off";
    f.Release();
    EXPECT_FALSE(f.gm->CurrentSelectedDragableObject());
    EXPECT_TRUE(f.gm->InTray(b));
}

TEST_F(InputTest, TrayObjectsAreNeverHighlightedAndTappingThemDoesNothing) {
    DragableObject& a = PlaceAt(0, centre);
    PlaceAt(0, centre + Vec2{200, 0});
    f.Frames(30);
    // Put into the tray directly, without a tap, so that the press below is the first input. The
    // second object of the same kind stays on the ball.
    f.gm->AddObjectToHolder(a, false, true);
    f.Seconds(0.5f);
    // The tray position is known only after the flight, so the screen point is taken once the
    // object has arrived.
    const Vec2 inTray = f.ScreenOf(a.transform().Position());
    f.Press(inTray);
    f.MoveTo(inTray);
    EXPECT_FALSE(f.gm->CurrentSelectedDragableObject());
    EXPECT_FALSE(f.gm->Target());
    f.Release();
    EXPECT_EQ(f.gm->HoldObjects().size(), 1u);
}

TEST_F(InputTest, TheTouchLockStopsTurningAndHoverButNotTheReleasePick) {
    DragableObject& a = PlaceAt(0, centre);
    f.Frames(30);
    f.gm->OnPause();
    const Quat before = BallRotation();
    f.Press(centre + Vec2{0, 200});
    // Steps of 30 pixels would turn the ball by 6 degrees each if the lock did not stop them. They
    // also make this press a swipe, so its release picks nothing.
    f.MoveTo(centre + Vec2{30, 200});
    f.MoveTo(centre + Vec2{60, 200});
    EXPECT_LT(AngleBetween(BallRotation(), before), 1e-5f);
    f.Release();

    f.Press(centre);
    f.MoveTo(centre);
    EXPECT_FALSE(f.gm->CurrentSelectedDragableObject()) << "no hover while locked";
    f.Release();
    // Code that needs picks blocked as well cannot rely on the touch lock alone.
    EXPECT_TRUE(f.gm->InTray(a)) << "the release handler does not look at the lock";
}

TEST_F(InputTest, ResumingForgetsAFingerHeldThroughThePause) {
    f.Press(centre);
    f.MoveTo(centre);
    // Pause and resume fall within one press, without a release between them. The finger is still
    // down when touch comes back, and its old position must not become the start of a swipe.
    f.gm->OnPause();
    f.gm->OnResume();
    f.Seconds(0.25f);
    EXPECT_TRUE(f.gm->IsTouchDisabled()) << "touch comes back 0.3 s after the resume";
    f.Seconds(0.1f);
    EXPECT_FALSE(f.gm->IsTouchDisabled());
    const Quat before = BallRotation();
    // Two long moves, because the first alone could pass as the new starting point of the finger.
    f.MoveTo(centre + Vec2{40, 0});
    f.MoveTo(centre + Vec2{80, 0});
    EXPECT_LT(AngleBetween(BallRotation(), before), 1e-5f) << "the held finger does not swipe";
}

TEST_F(InputTest, TheTutorialSwipeStepsFollowTheFinger) {
    // The first level with its first triple made: the lesson asks for a swipe.
    auto atTheSwipeStep = [](LevelFixture& g) {
        g.StartLevel(0);
        g.Seconds(1.05f);  // the hand starts a second after the objects are placed
        g.AddToTray({0, 0, 0});
        g.Seconds(0.5f);  // the triple merges
        // A fatal assertion inside a lambda leaves only the lambda; the test that called it goes
        // on.
        ASSERT_EQ(g.gm->TutorialIndex(), TutorialStep::SwipeToTurn);
        // Drops the calls made while reaching this step, so the tests can compare the complete
        // list of what follows.
        g.Calls().calls.clear();
    };
    struct Case {
        const char* what;
        float stepPixels;  // per frame after the first, 9-pixel, frame
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"a swipe that turns the ball", 3, {"TutorialOnDrag", "PlayTutorialState3"}},
        {"a swipe that never turns past the first frame", 1, {"TutorialOnDrag", "PlayTutorialState3"}},
    };
    // Even the first frame of a swipe moves more than 1.5 pixels, so any swipe turns.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFixture g(LevelFixtureDef{.gravity = false});
        atTheSwipeStep(g);
        g.Press(centre);
        Vec2 finger = centre + Vec2{9, 0};
        g.MoveTo(finger);
        // The first nine-pixel frame both starts the swipe and turns the ball, so the step
        // advances before any further movement.
        EXPECT_EQ(g.gm->TutorialIndex(), TutorialStep::Turned);
        for (int i = 0; i < 5; ++i) g.MoveTo(finger += Vec2{c.stepPixels, 0});
        g.Release();
        EXPECT_EQ(g.gm->TutorialIndex(), TutorialStep::Done);
        // Compares names and order: one drag call however many frames follow, then the next
        // tutorial state on release.
        EXPECT_EQ(g.Calls().Names(), c.calls);
    }

    // A tap where no object is.
    LevelFixture g(LevelFixtureDef{.gravity = false});
    atTheSwipeStep(g);
    const Vec2 empty{100, 300};
    g.Press(empty);
    // Three pixels are under the tap limit, so this press counts as a tap and not as the swipe the
    // lesson waits for.
    g.MoveTo(empty + Vec2{3, 0});
    g.Release();
    EXPECT_EQ(g.gm->TutorialIndex(), TutorialStep::SwipeToTurn) << "a tap at step 2 changes nothing";
    EXPECT_TRUE(g.Calls().Names().empty());
}
