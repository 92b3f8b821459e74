// Pointer routing: which element takes a touch, and which events it gets.
#include <gtest/gtest.h>

#include "platform/CanvasGroup.h"
#include "platform/TouchCatcher.h"
#include "platform/UiSystem.h"
#include "platform/UiText.h"
#include "support/UiTestTree.h"

using namespace pl;
using namespace pl::test;

namespace {

using Events = std::vector<std::string>;

// Two 400x400 squares overlapping at the screen centre of a 1080x1920 screen: A is left of
// centre, B right of it, both cover the middle.
class UiRouting : public testing::Test {
protected:
    // Squares placed at x offsets -100 and 100 cover 240 to 640 and 440 to 840 across, and 760 to
    // 1160 down. So x = 540 is in both, 360 in A alone and 720 in B alone, while y = 1800 is below
    // both.
    static constexpr Vec2 kMiddle{540, 960};
    static constexpr Vec2 kOnlyA{360, 960};
    static constexpr Vec2 kOnlyB{720, 960};
    static constexpr Vec2 kNothing{540, 1800};

    // The image gives the square something for a touch to hit, and the handler writes "name:event"
    // entries to the shared log. Both are needed: a handler without a graphic on it or below it
    // gets no touches.
    GameObject& Square(GameObject& parent, const std::string& name, float x) {
        GameObject& go = MakeRect(parent, name, {.position = {x, 0}, .size = {400, 400}});
        go.AddComponent<Image>();
        go.AddComponent<RecordingHandler>(&log, name);
        return go;
    }

    // Ticks right after feeding, so the press is routed in a frame of its own. A test that wants
    // several events in one frame feeds them directly.
    void Down(Vec2 at) {
        scene.GetInput().FeedPointer(PointerPhase::Down, at);
        scene.Tick(1.0f / 60);
    }
    void Up(Vec2 at) {
        scene.GetInput().FeedPointer(PointerPhase::Up, at);
        scene.Tick(1.0f / 60);
    }

    Scene scene{SceneDef{.screenSize = {1080, 1920}}};
    // One log for all the squares of a test, so the order of events across elements shows too.
    // Tests clear it between taps to compare each tap alone.
    Events log;
};

}  // namespace

TEST_F(UiRouting, LaterSiblingIsOnTop) {
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    Square(canvas, "A", -100);
    GameObject& b = Square(canvas, "B", 100);
    Tap(scene, kMiddle);
    EXPECT_EQ(log, (Events{"B:down", "B:up", "B:click"}));

    log.clear();
    b.SetActive(false);
    Tap(scene, kMiddle);
    EXPECT_EQ(log, (Events{"A:down", "A:up", "A:click"})) << "an inactive element takes no touches";

    log.clear();
    b.SetActive(true);
    // Sibling order is drawing order, so the first sibling is drawn first and ends up underneath.
    // B stays active and still covers the point, but A now wins.
    b.transform().SetAsFirstSibling();
    Tap(scene, kMiddle);
    EXPECT_EQ(log, (Events{"A:down", "A:up", "A:click"})) << "moved behind A in drawing order";
}

TEST_F(UiRouting, ChildrenAreAboveTheirParentAndItsEarlierSiblings) {
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    GameObject& a = Square(canvas, "A", -100);
    Square(canvas, "B", 100);
    // A child of A sticking out into B's area is still below B: B comes later.
    GameObject& aChild = MakeRect(a, "AChild", {.position = {200, 0}, .size = {100, 100}});
    aChild.AddComponent<Image>();
    aChild.AddComponent<RecordingHandler>(&log, "AChild");
    // x = 640 is the centre of AChild (540 - 100 + 200) and also lies inside B. The whole subtree
    // of A is drawn before B, so being one level deeper does not lift the child above B.
    Tap(scene, kMiddle + Vec2{100, 0});
    EXPECT_EQ(log, (Events{"B:down", "B:up", "B:click"}));
    log.clear();
    // Over A alone, its child is on top of it.
    aChild.GetComponent<RectTransform>()->anchoredPosition = {-100, 0};
    // AChild is now centred at 540 - 100 - 100 = 340 and covers 290 to 390, which contains this
    // point at x = 360.
    Tap(scene, kOnlyA);
    EXPECT_EQ(log, (Events{"AChild:down", "AChild:up", "AChild:click"}));
}

TEST_F(UiRouting, CanvasesGoBySortingOrderThenSceneOrder) {
    struct Case {
        int first, second;
        std::string winner;
    };
    // The higher order wins wherever the canvas was created, negative values included (-3 beats
    // -7). With equal orders, as in 5 and 5, the canvas created later is on top.
    const Case cases[] = {{0, 1, "Second"}, {1, 0, "First"}, {5, 5, "Second"}, {-3, -7, "First"}};
    for (const Case& c : cases) {
        // A fresh scene for each case, used instead of the fixture's, keeps the canvases of
        // earlier cases from competing for the tap.
        Scene s(SceneDef{.screenSize = {1080, 1920}});
        Events events;
        for (auto [name, order] : {std::pair{"First", c.first}, std::pair{"Second", c.second}}) {
            GameObject& canvas = MakeCanvas(s, name, order);
            GameObject& square = MakeRect(canvas, std::string(name) + "Square", {.size = {400, 400}});
            square.AddComponent<Image>();
            square.AddComponent<RecordingHandler>(&events, name);
        }
        Tap(s, kMiddle);
        SCOPED_TRACE(testing::Message() << "orders " << c.first << ", " << c.second);
        EXPECT_EQ(events, (Events{c.winner + ":down", c.winner + ":up", c.winner + ":click"}));
    }
}

TEST_F(UiRouting, DisabledCanvasIsInvisibleToTouches) {
    GameObject& low = MakeCanvas(scene, "Low", 0);
    Square(low, "A", 0);
    GameObject& high = MakeCanvas(scene, "High", 10);
    Square(high, "B", 0);
    // High would win with order 10, so the tap reaching A shows that the disabled canvas is passed
    // over and does not block what lies under it.
    high.GetComponent<Canvas>()->SetEnabled(false);
    Tap(scene, kMiddle);
    EXPECT_EQ(log, (Events{"A:down", "A:up", "A:click"}));

    log.clear();
    low.GetComponent<Canvas>()->SetEnabled(false);
    Tap(scene, kMiddle);
    EXPECT_TRUE(log.empty());
    // With both canvases disabled the raycast reports a miss as null, so callers must check the
    // result before using it.
    EXPECT_EQ(scene.Ui().Raycast(kMiddle), nullptr);

    high.GetComponent<Canvas>()->SetEnabled(true);
    Tap(scene, kMiddle);
    EXPECT_EQ(log, (Events{"B:down", "B:up", "B:click"}));
}

TEST_F(UiRouting, NestedDisabledCanvasHidesOnlyItsSubtree) {
    GameObject& root = MakeCanvas(scene, "Root");
    Square(root, "A", -100);
    GameObject& nested = MakeStretched(root, "Nested");
    // B is the later one in drawing order and would take the middle, but its nearest canvas is
    // off. Root itself stays enabled, which is why A still answers.
    nested.AddComponent<Canvas>().SetEnabled(false);
    Square(nested, "B", 100);
    Tap(scene, kMiddle);
    EXPECT_EQ(log, (Events{"A:down", "A:up", "A:click"}));
}

TEST_F(UiRouting, CanvasGroupThatLetsTouchesThroughAndOneThatIsNotInteractable) {
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    Button& below = MakeButton(canvas, "Below", {.size = {400, 400}});
    int belowClicks = 0;
    below.onClick.Subscribe(below, [&] { ++belowClicks; });
    GameObject& overlay = MakeStretched(canvas, "Overlay");
    // The group governs the overlay's subtree, so it affects Above but not Below, which is a
    // sibling of the overlay. The click counters are never reset, and each expectation is a
    // running total.
    auto& group = overlay.AddComponent<CanvasGroup>();
    Button& above = MakeButton(overlay, "Above", {.size = {400, 400}});
    int aboveClicks = 0;
    above.onClick.Subscribe(above, [&] { ++aboveClicks; });

    Tap(scene, kMiddle);
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);

    group.blocksRaycasts = false;
    Tap(scene, kMiddle);
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 1) << "the group lets the touch through to the button below";

    group.blocksRaycasts = true;
    group.interactable = false;
    Tap(scene, kMiddle);
    EXPECT_EQ(aboveClicks, 1) << "not interactable: no click";
    EXPECT_EQ(belowClicks, 1) << "but the touch still stops at the group's graphics";

    // interactable is still false here; disabling the component alone is enough to bring the
    // clicks back.
    group.SetEnabled(false);
    Tap(scene, kMiddle);
    EXPECT_EQ(aboveClicks, 2) << "a disabled group has no effect";
}

TEST_F(UiRouting, ShieldSwallowsEveryTouchWhileCatching) {
    GameObject& screen = MakeCanvas(scene, "Home");
    Button& play = MakeButton(screen, "ButtonPlay", {.size = {400, 200}});
    int clicks = 0;
    play.onClick.Subscribe(play, [&] { ++clicks; });
    // Order 1000 puts the shield over the Home canvas. It carries no image: the catcher itself is
    // what the touch hits.
    GameObject& shieldCanvas = MakeCanvas(scene, "ShieldCanvas", 1000);
    auto& shield = MakeStretched(shieldCanvas, "Shield").AddComponent<TouchCatcher>();

    scene.GetInput().FeedPointer(PointerPhase::Down, kMiddle);
    scene.Tick(1.0f / 60);
    // Checked while the pointer is still down, so that a swallowed press already counts as being
    // over the UI and not only once it is released.
    EXPECT_TRUE(scene.GetInput().PointerOverUi()) << "the game world must not see the swallowed touch";
    EXPECT_FALSE(play.IsPressed());
    scene.GetInput().FeedPointer(PointerPhase::Up, kMiddle);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(clicks, 0);

    // With the flag off the catcher is no longer hit, and the same tap falls through to the button
    // on the lower canvas.
    shield.raycastTarget = false;
    Tap(scene, kMiddle);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiRouting, ClickOnlyWhenReleasedOverTheSameElement) {
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    Square(canvas, "A", -100);
    Square(canvas, "B", 100);

    struct Case {
        const char* name;
        Vec2 down, move, up;
        Events expected;
    };
    // The release goes to the element that was pressed, wherever the pointer is by then, and a
    // click follows only if it is over that element again. That is why B logs nothing in the first
    // case, and why wandering off in the third does not cancel the press.
    const Case cases[] = {
        {"released on another element", kOnlyA, kOnlyB, kOnlyB, {"A:down", "A:up"}},
        {"released over nothing", kOnlyA, kNothing, kNothing, {"A:down", "A:up"}},
        {"wandered off and came back", kOnlyA, kNothing, kOnlyA, {"A:down", "A:up", "A:click"}},
        {"pressed on nothing, released on an element", kNothing, kOnlyB, kOnlyB, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Down(c.down);
        // The move gets its own tick, so the router sees the pointer away from the pressed element
        // for a full frame before the release.
        scene.GetInput().FeedPointer(PointerPhase::Move, c.move);
        scene.Tick(1.0f / 60);
        Up(c.up);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(UiRouting, EventsGoToTheNearestHandlerAboveTheTouchedGraphic) {
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    GameObject& panel = MakeRect(canvas, "Panel", {.size = {600, 600}});
    panel.AddComponent<RecordingHandler>(&log, "Panel");
    // An icon without a handler inside the panel, and a caption over it that takes no touches.
    MakeImage(panel, "Icon", {.size = {200, 200}});
    GameObject& caption = MakeRect(panel, "Caption", {.size = {600, 600}});
    caption.AddComponent<UiText>().text = "hello";

    Tap(scene, kMiddle);
    EXPECT_EQ(log, (Events{"Panel:down", "Panel:up", "Panel:click"}));
    // The raycast returns the graphic that was hit, not the object that handles the events;
    // routing then climbs from Icon to the handler on Panel. Caption comes later and covers the
    // same point, but is passed over.
    EXPECT_EQ(scene.Ui().Raycast(kMiddle)->Name(), "Icon");
    // The panel has no graphic of its own: outside the icon nothing takes the touch.
    log.clear();
    // x = 790 is inside Panel and Caption (240 to 840) but outside Icon (440 to 640).
    Tap(scene, kMiddle + Vec2{250, 0});
    EXPECT_TRUE(log.empty());
}

TEST_F(UiRouting, PointerOverUiLastsFromDownThroughUpOnly) {
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    Square(canvas, "A", 0);
    Input& input = scene.GetInput();

    Down(kMiddle);
    EXPECT_TRUE(input.PointerOverUi());
    input.FeedPointer(PointerPhase::Move, kNothing);
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(input.PointerOverUi()) << "a touch that began on the UI stays the UI's";
    Up(kNothing);
    EXPECT_TRUE(input.PointerOverUi()) << "the release frame still belongs to the UI";
    // A tick with no new pointer event ends the touch. Game code can therefore still see in the
    // release frame that the touch was the UI's.
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(input.PointerOverUi());

    // The release was over nothing, so there is an up but no click.
    EXPECT_EQ(log, (Events{"A:down", "A:up"}));

    // A touch that began over the world stays the world's even when it ends on the UI.
    log.clear();
    Down(kNothing);
    EXPECT_FALSE(input.PointerOverUi());
    input.FeedPointer(PointerPhase::Move, kMiddle);
    scene.Tick(1.0f / 60);
    Up(kMiddle);
    EXPECT_FALSE(input.PointerOverUi());
    EXPECT_TRUE(log.empty());
}

TEST_F(UiRouting, DownAndUpFedBetweenTwoFramesMakeAClick) {
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    Square(canvas, "A", 0);
    // Both events wait for the same tick and must be handled in the order they were fed. Keeping
    // only the latest pointer state would lose the press and with it the click.
    scene.GetInput().FeedPointer(PointerPhase::Down, kMiddle);
    scene.GetInput().FeedPointer(PointerPhase::Up, kMiddle);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(log, (Events{"A:down", "A:up", "A:click"}));
}

TEST_F(UiRouting, ElementDestroyedWhileHeldGetsNothingMore) {
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    GameObject& a = Square(canvas, "A", 0);
    Down(kMiddle);
    EXPECT_EQ(scene.Ui().PressedObject(), &a);
    // Destroyed between press and release. The later release must find no target, so neither an up
    // nor a click is logged, and PressedObject gives null instead of a pointer to a dead object.
    scene.Destroy(a);
    scene.Tick(1.0f / 60);
    Up(kMiddle);
    EXPECT_EQ(log, (Events{"A:down"}));
    EXPECT_EQ(scene.Ui().PressedObject(), nullptr);
}

TEST_F(UiRouting, ClickHandlerMayDestroyTheWholeScreen) {
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    Button& b = MakeButton(canvas, "B", {.size = {400, 400}});
    // A second handler on the same object after the button must not be called on a dead object.
    b.gameObject().AddComponent<RecordingHandler>(&log, "Second");
    b.onClick.Subscribe(b, [&] { scene.Destroy(canvas); });
    Tap(scene, kMiddle);
    // The up reaches the handler before the click is sent. The button was added first, so its
    // click runs first and destroys the canvas, and the click for Second is then withheld.
    EXPECT_EQ(log, (Events{"Second:down", "Second:up"}));
    EXPECT_EQ(scene.FindRoot("Canvas"), nullptr);
    Tap(scene, kMiddle);  // nothing left to route to
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(UiRouting, DisabledHandlerComponentIsSkipped) {
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    GameObject& panel = MakeRect(canvas, "Panel", {.size = {400, 400}});
    panel.AddComponent<RecordingHandler>(&log, "Panel");
    GameObject& a = Square(panel, "A", 0);
    // Only the handler is disabled. A's image still takes the touch, and routing climbs past A to
    // Panel, which has no graphic and could not be hit by itself.
    a.GetComponent<RecordingHandler>()->SetEnabled(false);
    Tap(scene, kMiddle);
    EXPECT_EQ(log, (Events{"Panel:down", "Panel:up", "Panel:click"}));
}
