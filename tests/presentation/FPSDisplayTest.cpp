/*
 * Checks the frame rate label in two steps: Format turns one frame time into text, and the
 * component smooths the frame time over many ticks before it shows it.
 */
#include "presentation/FPSDisplay.h"

#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UiText.h"

using namespace pl;

TEST(FPSDisplay, FormatsTheRateUnderThreeEmptyLines) {
    struct Case {
        float dt;
        const char* text;
    };
    // The rate is 1 / dt rounded to a whole number: 1 / 0.0167 = 59.9 gives 60, and 1 / 0.0333 =
    // 30.03 gives 30. A dt of 0 must give 0 and not a division by zero.
    for (const Case c : {Case{1.0f / 60, "\n\n\n(60 fps)"}, Case{0.0167f, "\n\n\n(60 fps)"},
                         Case{0.0333f, "\n\n\n(30 fps)"}, Case{0.0025f, "\n\n\n(400 fps)"}, Case{0, "\n\n\n(0 fps)"}}) {
        EXPECT_EQ(FPSDisplay::Format(c.dt), c.text) << c.dt;
    }
}

TEST(FPSDisplay, SettlesOnTheSteadyRateInWhiteAtTheTopLeft) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    FPSDisplay& fps = scene.CreateObject("FPS", &canvas.transform()).AddComponent<FPSDisplay>();
    scene.Tick(0.0167f);
    // After one tick the smoothed value is just a tenth of the frame time, so the 200 further
    // ticks are needed before the text can be trusted to show 60.
    EXPECT_NEAR(fps.deltaTime, 0.00167f, 1e-6f);
    for (int i = 0; i < 200; ++i) scene.Tick(0.0167f);
    const UiText& label = *fps.Label();
    EXPECT_EQ(label.text, "\n\n\n(60 fps)");
    EXPECT_EQ(label.color, Color::White());
    EXPECT_EQ(label.alignment, UiText::Alignment::UpperLeft);
    // (2 x 1920) / 80 = 48 pixels, one canvas unit per pixel on this screen.
    EXPECT_FLOAT_EQ(label.fontSize, 48.0f);
}
