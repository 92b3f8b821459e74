/*
 * Builds a small scene by hand, runs a frame or two and checks where two layout components leave
 * their targets: one fits a panel's anchors to the device's safe area, the other pushes listed
 * bars down. The Screen helper supplies the scene, canvas, panel and bar. The safe area is set
 * once the scene exists and before the first tick, and positions are read after ticking.
 */
#include "presentation/SafeAreaPanel.h"

#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "presentation/DeviceSafeArea.h"
#include "presentation/UIShifter.h"

using namespace pl;

namespace {

struct Screen {
    Scene scene{SceneDef{.screenSize = {1080, 2340}}};
    GameObject& canvas = scene.CreateObject("Canvas");
    RectTransform* panel = nullptr;
    RectTransform* top = nullptr;

    Screen() {
        canvas.AddComponent<Canvas>();
        GameObject& p = scene.CreateObject("Panel", &canvas.transform());
        panel = &p.AddComponent<RectTransform>();
        panel->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
        GameObject& t = scene.CreateObject("TopBar", &p.transform());
        top = &t.AddComponent<RectTransform>();
        top->anchoredPosition = {0, -40};
    }
};

}  // namespace

TEST(SafeAreaPanel, LeavesThePanelAloneWhenTheWholeScreenIsSafe) {
    Screen s;
    s.panel->gameObject().AddComponent<SafeAreaPanel>();
    s.scene.Tick(0.016f);
    EXPECT_EQ(s.panel->anchorMin, (Vec2{0.1f, 0.1f}));
    EXPECT_EQ(s.panel->anchorMax, (Vec2{0.9f, 0.9f}));
}

TEST(SafeAreaPanel, CoversExactlyTheSafeArea) {
    Screen s;
    // A notch of 117 px at the top and a bar of 54 px at the bottom.
    DeviceSafeArea::I().Set(Rect{0, 54, 1080, 2340 - 54 - 117});
    s.panel->gameObject().AddComponent<SafeAreaPanel>();
    s.scene.Tick(0.016f);
    EXPECT_NEAR(s.panel->anchorMin.x, 0.0f, 1e-6f);
    // Anchors are fractions of the screen with y rising from the bottom: 54 / 2340 is about 0.023,
    // and the top edge is 2223 / 2340 = 0.95.
    EXPECT_NEAR(s.panel->anchorMin.y, 54.0f / 2340, 1e-6f);
    EXPECT_NEAR(s.panel->anchorMax.x, 1.0f, 1e-6f);
    EXPECT_NEAR(s.panel->anchorMax.y, (2340.0f - 117) / 2340, 1e-6f);
}

TEST(UIShifter, MovesTheBarDownFurtherOnANotchedScreen) {
    struct Case {
        bool notch;
        float y;
    };
    // The bar starts at -40 in a fresh Screen for each case, so it must drop 20 units on the plain
    // screen and 100 on the notched one, where the safe height leaves out 2340 - 2240 = 100 px.
    for (const Case c : {Case{false, -60}, Case{true, -140}}) {
        Screen s;
        if (c.notch) DeviceSafeArea::I().Set(Rect{0, 0, 1080, 2240});
        UIShifter& shifter = s.canvas.AddComponent<UIShifter>();
        shifter.uiNeedShift.emplace_back(s.top);
        s.scene.Tick(0.016f);
        s.scene.Tick(0.016f);
        EXPECT_FLOAT_EQ(s.top->anchoredPosition.y, c.y) << (c.notch ? "notch" : "plain");
    }
}
