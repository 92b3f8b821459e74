/*
 * Checks how JSON answers are matched against patterns and how scripts of driver commands are run
 * and judged. JsonContains is tried directly on parsed values, while the other tests pass a Driver
 * over a small scene to RunScript or RunScriptFile and read the ScriptResult. The scene has to
 * exist before its driver, and its state carries over from one script line to the next.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptRunner.h"
#include "platform/UiText.h"
#include "support/UiTestTree.h"

using namespace pl;
using namespace pl::test;
using Json = Driver::Json;

TEST(ScriptRunner, ContainsMatchesSubsetsOfObjectsAndListsInAnyOrder) {
    const Json actual =
        Json::parse(R"({"ok":true,"time":0.3000004,"state":{"ui":[{"path":"A","text":"x"},{"path":"B"}]}})");
    struct Case {
        const char* pattern;
        bool matches;
    };
    // Numbers match within a tolerance: 0.3 accepts 0.3000004 but 0.31 does not. Types must agree,
    // so the string "true" fails against the boolean, and an object fails against a list.
    const Case cases[] = {
        {R"({"ok":true})", true},
        {R"({"time":0.3})", true},
        {R"({"time":0.31})", false},
        {R"({"state":{"ui":[{"path":"B"},{"path":"A"}]}})", true},
        {R"({"state":{"ui":[{"path":"A","text":"y"}]}})", false},
        {R"({"state":{"ui":[{"path":"C"}]}})", false},
        {R"({"state":{"ui":[]}})", true},
        {R"({"missing":1})", false},
        {R"({"ok":"true"})", false},
        {R"({"state":{"ui":{"path":"A"}}})", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(JsonContains(actual, Json::parse(c.pattern), why), c.matches) << c.pattern << " " << why;
        if (!c.matches) {
            EXPECT_FALSE(why.empty()) << "a mismatch says where";
        }
    }
}

TEST(ScriptRunner, ReportsEveryLineThatDoesNotMeetItsExpectation) {
    Scene scene;
    Driver driver(scene);
    std::istringstream script(
        "{\"do\":\"frames\",\"expect\":{\"frame\":1}}\n"
        "{\"do\":\"frames\",\"expect\":{\"frame\":5}}\n"
        "# comment\n"
        "{\"do\":\"fly\"}\n"
        "{\"do\":\"fly\",\"expect\":{\"ok\":false}}\n"
        "{\"do\":\"frames\",\"expectNot\":{\"frame\":3}}\n"
        "not json\n");
    const ScriptResult r = RunScript(driver, script, "inline");
    EXPECT_EQ(r.commands, 5);
    ASSERT_EQ(r.failures.size(), 4u) << r.Report();
    EXPECT_EQ(r.failures[0].rfind("inline:2: answer.frame: wanted 5, got 2", 0), 0u) << r.failures[0];
    EXPECT_EQ(r.failures[1].rfind("inline:4: unexpected error", 0), 0u) << r.failures[1];
    EXPECT_EQ(r.failures[2].rfind("inline:6: the answer contains", 0), 0u) << r.failures[2];
    EXPECT_EQ(r.failures[3].rfind("inline:7: not JSON", 0), 0u) << r.failures[3];
}

TEST(ScriptRunner, HomeScreenScriptPressesPlay) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    GameObject& home = MakeCanvas(scene, "Home");
    Button& play = MakeButton(home, "ButtonPlay", {.size = {400, 160}});
    UiText& label = MakeStretched(play.gameObject(), "Label").AddComponent<UiText>();
    label.text = "PLAY";
    play.onClick.Subscribe(play, [&] {
        label.text = "PLAYING";
        play.interactable = false;
    });
    GameObject& setting = MakeCanvas(scene, "Setting", 10);
    MakeButton(setting, "ButtonClose");
    setting.GetComponent<Canvas>()->SetEnabled(false);

    Driver driver(scene);
    const ScriptResult r = RunScriptFile(driver, PL_TEST_DIR "/app/scripts/home_play.jsonl");
    EXPECT_TRUE(r.Passed()) << r.Report();
    EXPECT_EQ(r.commands, 8);
    // The label changes only in the click handler, so this shows that the script's press reached
    // the button.
    EXPECT_EQ(label.text, "PLAYING");
}
