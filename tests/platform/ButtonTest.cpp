/*
 * Feeds taps and presses into a small scene and checks the events a button raises and the visual
 * state it reports. The button covers the middle of a 1080 by 1920 screen, so a tap at (540, 960)
 * hits it.
 */
#include <gtest/gtest.h>

#include "platform/CanvasGroup.h"
#include "support/UiTestTree.h"

using namespace pl;
using namespace pl::test;

TEST(Button, NotInteractableStillReportsPressesButNeverClicks) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    Button& button = MakeButton(canvas, "B", {.size = {400, 400}});
    std::vector<std::string> calls;
    // The handler reads IsPressed while it runs, so the log also shows that the pressed state is
    // set before subscribers hear of the press.
    button.onPointerDown.Subscribe(button, [&] { calls.push_back(button.IsPressed() ? "down(pressed)" : "down"); });
    button.onPointerUp.Subscribe(button, [&] { calls.push_back("up"); });
    button.onClick.Subscribe(button, [&] { calls.push_back("click"); });

    Tap(scene, {540, 960});
    EXPECT_EQ(calls, (std::vector<std::string>{"down(pressed)", "up", "click"}));

    calls.clear();
    button.interactable = false;
    EXPECT_EQ(button.State(), Button::VisualState::Disabled);
    Tap(scene, {540, 960});
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
}

TEST(Button, StateFollowsPressAndInteractability) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    Button& button = MakeButton(canvas, "B", {.size = {400, 400}});
    EXPECT_EQ(button.State(), Button::VisualState::Normal);
    // The pointer goes down and is never released, so the button is still held when its object is
    // switched off.
    scene.GetInput().FeedPointer(PointerPhase::Down, {540, 960});
    scene.Tick(1.0f / 60);
    EXPECT_EQ(button.State(), Button::VisualState::Pressed);
    // Switched off while held: it must not come back pressed.
    button.gameObject().SetActive(false);
    button.gameObject().SetActive(true);
    EXPECT_EQ(button.State(), Button::VisualState::Normal);
    auto& group = canvas.AddComponent<CanvasGroup>();
    // The group sits on the parent canvas and the button's own interactable flag stays on, yet the
    // button must count as disabled.
    group.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_EQ(button.State(), Button::VisualState::Disabled);
    // No frame runs after the group's change, so the test applies the tint itself before reading
    // it.
    button.ApplyTint();
    EXPECT_EQ(button.targetGraphic->Tint(), button.disabledColor);
}
