/*
 * Drives a small hand-built UI scene through single JSON command lines and checks both the JSON
 * that comes back and what happened in the scene. Most tests hand a line to ExecuteLine, while two
 * feed whole streams to Run to check how input is split into lines and when reading stops. The
 * fixture's scene is shared by the driver and the test body, so a test can change an object
 * directly and then see the change through the next answer. Pointer and key input is queued and
 * takes effect when a later command runs a frame, so the order of commands within a test matters.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/Driver.h"
#include "platform/CanvasGroup.h"
#include "platform/TouchCatcher.h"
#include "platform/UiText.h"
#include "support/UiTestTree.h"

using namespace pl;
using namespace pl::test;
using Json = Driver::Json;

namespace {

// A home screen on a 1080x1920 screen: a play button inside a panel, a caption, a settings
// button on a hidden pop-up, and a shield canvas on top that is off until a test turns it on.
class DriverFixture : public testing::Test {
protected:
    // The sizes fix the numbers the tests rely on. The canvas centre is (540, 960), so the play
    // button, 200 below it and 400x160 in size, covers x 340 to 740 and y 680 to 840. Moving or
    // resizing it changes the expected click point and may put the release point of the pointer
    // test inside it.
    DriverFixture() {
        GameObject& home = MakeCanvas(scene, "Home");
        GameObject& panel = MakeRect(home, "Panel", {.size = {800, 800}});
        play = &MakeButton(panel, "ButtonPlay", {.position = {0, -200}, .size = {400, 160}});
        play->onClick.Subscribe(*play, [this] { ++playClicks; });
        GameObject& caption =
            MakeRect(play->gameObject(), "Label", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        caption.AddComponent<UiText>().text = "PLAY";
        // Anchored to the top edge with its pivot at its own bottom, then raised by 10, so its
        // lowest point is at y 1930 on a screen 1920 high. It is active and has an image, which
        // leaves its position as the reason it counts as not visible.
        GameObject& offScreen =
            MakeRect(home, "OffScreen",
                     {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 0}, .position = {0, 10}});
        offScreen.AddComponent<Image>();
        GameObject& inactive = MakeRect(home, "Inactive");
        inactive.AddComponent<Image>();
        inactive.SetActive(false);

        GameObject& setting = MakeCanvas(scene, "Setting", 10);
        MakeButton(setting, "ButtonClose", {.size = {200, 200}});
        // Disables the canvas component and leaves the object active, a different way of being
        // hidden from the inactive object above.
        setting.GetComponent<Canvas>()->SetEnabled(false);

        GameObject& shieldCanvas = MakeCanvas(scene, "ShieldCanvas", 1000);
        shield = &MakeStretched(shieldCanvas, "Shield").AddComponent<TouchCatcher>();
        shield->raycastTarget = false;
    }

    // The parse throws if an answer is not valid JSON, so each call also checks the form of the
    // reply.
    Json Run(const std::string& line) { return Json::parse(driver.ExecuteLine(line)); }

    // Must stay above the driver: members are built in declaration order, and the driver is
    // constructed from the scene.
    Scene scene{SceneDef{.screenSize = {1080, 1920}}};
    Driver driver{scene};
    Button* play = nullptr;
    TouchCatcher* shield = nullptr;
    int playClicks = 0;
};

// The element of a "ui" list with that path, or null.
Json Element(const Json& list, const std::string& path) {
    // Returns a copy of the first match. Every entry needs a "path", because indexing a const JSON
    // object does not create a missing key.
    for (const Json& e : list) {
        if (e["path"] == path) return e;
    }
    return nullptr;
}

bool ListHasPath(const Json& list, const std::string& path) { return !Element(list, path).is_null(); }

}  // namespace

TEST_F(DriverFixture, MalformedAndUnknownCommandsAreAnsweredWithAnErrorAndChangeNothing) {
    // One refused line and a fragment its error text must contain. Both are bare pointers, so the
    // long strings built below have to outlive the table.
    struct Case {
        const char* line;
        const char* error;
    };
    const std::string deep = "{\"do\":\"frames\",\"id\":" + std::string(80000, '[') + std::string(80000, ']') + "}";
    // The filler alone is as long as the limit, so the JSON around it is what takes the line over.
    const std::string overlong = "{\"do\":\"frames\",\"id\":\"" + std::string(Driver::kMaxLineBytes, 'x') + "\"}";
    const Case cases[] = {
        {"nonsense", "malformed JSON"},
        {"\xff", "malformed JSON"},
        {"{\"do\":\"frames\",\"id\":\"\xc3\x28\"}", "malformed JSON"},
        {"{\"do\":\"frames\",\"n\":1e400}", "malformed JSON"},
        {deep.c_str(), "nested more than 64 levels deep"},
        {overlong.c_str(), "a command line is at most"},
        {"{\"do\":\"frames\",\"n\":5,\"dt\":1e-300}", "\"dt\" is outside the range"},
        // A misspelt field is not a default silently used.
        {"{\"do\":\"frames\",\"m\":5}", "\"frames\" has no field \"m\"; it takes \"n\", \"dt\""},
        {"{\"do\":\"screen\",\"width\":5}", "\"screen\" has no field \"width\"; it takes none"},
        {"{\"do\":\"frames\",\"n\":216001}", "more frames than one command may run (216000)"},
        {"{\"do\":\"seconds\",\"s\":3601}", "more frames than one command may run"},
        {"{\"do\":\"pointer\",\"phase\":\"down\",\"x\":1e39,\"y\":1}", "\"x\" is outside the range"},
        {"{\"do\":\"frames\"", "malformed JSON"},
        {"[1,2]", "a command is a JSON object"},
        {"{\"n\":1}", "missing \"do\""},
        {"{\"do\":5}", "missing \"do\""},
        {"{\"do\":\"fly\"}", "unknown command \"fly\""},
        {"{\"do\":\"frames\",\"n\":-1}", "\"n\" must be a whole number"},
        {"{\"do\":\"frames\",\"n\":1.5}", "\"n\" must be a whole number"},
        {"{\"do\":\"frames\",\"n\":\"3\"}", "\"n\" must be a number"},
        {"{\"do\":\"frames\",\"dt\":0}", "\"dt\" must be above 0"},
        {"{\"do\":\"frames\",\"n\":99999999}", "more frames than one command may run"},
        {"{\"do\":\"seconds\"}", "\"s\" is missing"},
        {"{\"do\":\"seconds\",\"s\":-2}", "\"s\" must be >= 0"},
        {"{\"do\":\"pointer\",\"phase\":\"hover\",\"x\":1,\"y\":1}", "\"phase\" is one of"},
        {"{\"do\":\"pointer\",\"phase\":\"down\",\"x\":1}", "\"y\" is missing"},
        {"{\"do\":\"key\",\"key\":\"home\"}", "unknown key \"home\""},
        {"{\"do\":\"clock\",\"utc\":\"yesterday\"}", "\"utc\" must be a time"},
        {"{\"do\":\"click\"}", "\"path\" must be given"},
        {"{\"do\":\"click\",\"path\":\"Home/Nowhere\"}", "no object at path \"Home/Nowhere\""},
        {"{\"do\":\"click\",\"path\":\"Setting/ButtonClose\"}", "is not visible"},
        {"{\"do\":\"click\",\"path\":\"Home/Inactive\"}", "is not visible"},
        {"{\"do\":\"click\",\"path\":\"Home/OffScreen\"}", "is not visible"},
        {"{\"do\":\"state\",\"sections\":[\"nope\"]}", "unknown state section \"nope\""},
    };
    // All cases run on the same scene without a reset, so a side effect of any one of them would
    // show in the checks after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Json answer = Run(c.line);
        EXPECT_EQ(answer["ok"], false);
        // An answer without "error" yields an empty string here, which fails the search with the
        // answer printed instead of throwing.
        EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << answer.dump();
    }
    // Several refused lines ask for frames, a pointer down or a click, so these three checks show
    // that a command is rejected before any part of it is carried out.
    EXPECT_EQ(scene.Time().frameCount(), 0);
    EXPECT_EQ(playClicks, 0);
    EXPECT_FALSE(scene.GetInput().PointerHeld());
    // And the driver goes on.
    EXPECT_EQ(Run(R"({"do":"frames"})")["frame"], 1);
}

TEST_F(DriverFixture, ALineTooLongToHoldIsReadToItsEndAndRefused) {
    // Three times the limit, so the reader has to discard the rest of the line after giving up on
    // it. If it stopped at the limit, the remainder would be taken for further commands and the
    // second answer would not be the two frames.
    std::string input = "{\"do\":\"frames\",\"id\":\"" + std::string(3 * Driver::kMaxLineBytes, 'x') + "\"}\n";
    input += "{\"do\":\"frames\",\"n\":2}\n";
    std::istringstream in(input);
    std::ostringstream out;
    driver.Run(in, out);
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(Json::parse(first)["ok"], false);
    EXPECT_LT(first.size(), 200u) << "the refusal does not echo the line";
    EXPECT_EQ(Json::parse(second)["frame"], 2) << "the next line is read from its own start";
}

TEST_F(DriverFixture, FramesAndSecondsAnswerWhereTheClockStands) {
    Json a = Run(R"({"do":"frames","n":3,"dt":0.1})");
    EXPECT_EQ(a, Json::parse(R"({"ok":true,"frame":3,"time":0.3,"realTime":0.3})"));
    scene.Time().SetTimeScale(0);
    a = Run(R"({"do":"seconds","s":0.5})");
    // The 3 frames already run plus 0.5 * 60 = 30 more.
    EXPECT_EQ(a["frame"], 33) << "0.5 s in 1/60 s frames";
    EXPECT_EQ(a["time"], 0.3) << "game time stands still at time scale 0";
    // Real time ignores the time scale: 0.3 + 0.5 = 0.8.
    EXPECT_EQ(a["realTime"], 0.8);
    // Zero frames is a valid request that reports the clock without moving it, unlike -1, which is
    // refused.
    EXPECT_EQ(Run(R"({"do":"frames","n":0})")["frame"], 33);
}

TEST_F(DriverFixture, ClickGoesThroughTheRealRouting) {
    // The path leaves out "Panel", so a lookup may skip levels; the answer's "target" gives the
    // full path.
    Json a = Run(R"({"do":"click","path":"Home/ButtonPlay"})");
    EXPECT_EQ(a["ok"], true) << a.dump();
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(a["target"], "Home/Panel/ButtonPlay");
    EXPECT_EQ(a["frame"], 2) << "a click is a down frame and an up frame";
    // The centre of the button: (540, 960 - 200) in canvas units at scale 1.
    EXPECT_EQ(a["x"], 540);
    EXPECT_EQ(a["y"], 760);

    // A path through the caption lands on the same spot; the caption takes no touches.
    EXPECT_EQ(Run(R"({"do":"click","path":"Home/Label"})")["target"], "Home/Panel/ButtonPlay");
    EXPECT_EQ(playClicks, 2);

    shield->raycastTarget = true;
    // The click still answers ok, since "ok" means the touch was delivered and not that the named
    // object received it. A caller has to compare "target" to know what was hit.
    a = Run(R"({"do":"click","path":"Home/ButtonPlay"})");
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["target"], "ShieldCanvas/Shield") << "the shield is on top and takes the touch";
    EXPECT_EQ(playClicks, 2);
}

TEST_F(DriverFixture, PointerCommandsFeedTheNextFrame) {
    EXPECT_EQ(Run(R"({"do":"pointer","phase":"down","x":540,"y":760})")["target"], "Home/Panel/ButtonPlay");
    // The click is refused although no frame has yet processed the queued down, so the driver
    // counts the finger as down from the moment the command is accepted.
    EXPECT_EQ(Run(R"({"do":"click","path":"Home/ButtonPlay"})")["error"],
              "the finger is already down; send a pointer up first");
    Run(R"({"do":"frames"})");
    EXPECT_TRUE(play->IsPressed());
    // Move and up are both queued before one frame runs, and that frame has to handle them in
    // order. The point (10, 10) is well outside the button's area.
    Run(R"({"do":"pointer","phase":"move","x":10,"y":10})");
    Run(R"({"do":"pointer","phase":"up","x":10,"y":10})");
    Run(R"({"do":"frames"})");
    EXPECT_EQ(playClicks, 0) << "released away from the button";
}

TEST_F(DriverFixture, StateListsTheTreeAndTheVisibleUi) {
    // With no "sections" given, the answer holds both the tree and the ui list. It is a snapshot:
    // the tree checks at the end read this same answer, so objects added in between do not appear
    // in it.
    const Json a = Run(R"({"do":"state"})");
    ASSERT_EQ(a["ok"], true);
    const Json& ui = a["state"]["ui"];
    EXPECT_TRUE(ListHasPath(ui, "Home/Panel/ButtonPlay"));
    EXPECT_FALSE(ListHasPath(ui, "Home/Panel")) << "a panel without graphics is not an element";
    EXPECT_FALSE(ListHasPath(ui, "Setting/ButtonClose")) << "its canvas is disabled";
    EXPECT_FALSE(ListHasPath(ui, "Home/Inactive"));
    EXPECT_FALSE(ListHasPath(ui, "Home/OffScreen"));
    EXPECT_FALSE(ListHasPath(ui, "ShieldCanvas/Shield")) << "the shield is not catching";
    // Compares the whole entry, so a fully opaque button without text of its own must carry no
    // "alpha" or "text" field.
    EXPECT_EQ(Element(ui, "Home/Panel/ButtonPlay"),
              Json::parse(R"({"path":"Home/Panel/ButtonPlay","interactable":true})"));
    EXPECT_EQ(Element(ui, "Home/Panel/ButtonPlay/Label"),
              Json::parse(R"({"path":"Home/Panel/ButtonPlay/Label","text":"PLAY"})"));

    // A faded-out group that lets touches through is neither seen nor touched; faded out but
    // still catching touches, it is listed with its alpha.
    GameObject& boosters = MakeStretched(*scene.FindRoot("Home"), "Boosters");
    auto& group = boosters.AddComponent<CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    MakeButton(boosters, "ButtonHint", {.position = {-300, -700}});
    EXPECT_FALSE(ListHasPath(Run(R"({"do":"state"})")["state"]["ui"], "Home/Boosters/ButtonHint"));
    group.blocksRaycasts = true;
    EXPECT_EQ(Element(Run(R"({"do":"state"})")["state"]["ui"], "Home/Boosters/ButtonHint"),
              Json::parse(R"({"path":"Home/Boosters/ButtonHint","interactable":true,"alpha":0.0})"));
    // Takes the group out of the way before the second listing is requested.
    boosters.SetActive(false);

    play->interactable = false;
    shield->raycastTarget = true;
    const Json b = Run(R"({"do":"state","sections":["ui"]})");
    EXPECT_FALSE(b["state"].contains("tree")) << "only the sections asked for";
    EXPECT_EQ(Element(b["state"]["ui"], "Home/Panel/ButtonPlay")["interactable"], false);
    EXPECT_EQ(b["state"]["ui"].back(), Json::parse(R"({"path":"ShieldCanvas/Shield","catcher":true})"))
        << "listed back to front: the shield canvas is on top";

    const Json& tree = a["state"]["tree"];
    // The three root canvases, including "Setting", whose disabled canvas keeps its button out of
    // the ui list but not out of the tree.
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0]["name"], "Home");
    bool sawInactive = false;
    for (const Json& child : tree[0]["children"]) {
        if (child["name"] == "Inactive") {
            sawInactive = true;
            EXPECT_EQ(child["active"], false);
        }
    }
    EXPECT_TRUE(sawInactive) << "the tree lists inactive objects too";
}

TEST_F(DriverFixture, LaterCodeAddsCommandsAndStateSections) {
    // The handler returns just its own fields; the driver adds "ok" and echoes the request's "id".
    // Here 4 stars come back as 8, and the frame is 0 because a custom command does not advance
    // the scene by itself.
    driver.AddCommand("win", [this](const Json& r) {
        Json fields = Json::object();
        fields["stars"] = r.value("stars", 0) * 2;
        fields["frame"] = scene.Time().frameCount();
        return Driver::Reply::Ok(fields);
    });
    driver.AddCommand("lose", [](const Json&) { return Driver::Reply::Fail("not today"); });
    driver.AddStateSection("screen", [] { return Json::parse(R"({"current":"Home"})"); });
    EXPECT_EQ(Run(R"({"do":"win","stars":4,"id":"w1"})"), Json::parse(R"({"ok":true,"id":"w1","stars":8,"frame":0})"));
    EXPECT_EQ(Run(R"({"do":"lose"})"), Json::parse(R"({"ok":false,"error":"not today"})"));
    EXPECT_EQ(Run(R"({"do":"state","sections":["screen"]})")["state"]["screen"]["current"], "Home");
}

TEST_F(DriverFixture, ClockSetsTheWallClockWhichThenRunsOn) {
    Json a = Run(R"({"do":"clock","utc":"2026-12-22T23:50:00Z","localOffsetMinutes":60})");
    EXPECT_EQ(a["utc"], "2026-12-22T23:50:00Z");
    EXPECT_EQ(a["localOffsetMinutes"], 60);
    // 600 seconds at 60 frames each is 36000 frames, under the cap of 216000, and carries 23:50
    // over midnight into the next day. The local offset leaves the UTC value alone.
    Run(R"({"do":"seconds","s":600})");
    EXPECT_EQ(WallClock::FormatIso8601(scene.Wall().NowUtcMs()), "2026-12-23T00:00:00Z");
}

TEST_F(DriverFixture, KeyAndLogCommands) {
    // Counts the frames in which the back key reads as down. The count lives in the test body,
    // which is where all the frames are run, so the pointer is valid whenever Update uses it.
    struct BackWatcher : Component {
        int* seen;
        explicit BackWatcher(int* s) : seen(s) {}
        void Update() override {
            if (scene().GetInput().BackKeyDown()) ++*seen;
        }
    };
    int seen = 0;
    scene.CreateObject("Watcher").AddComponent<BackWatcher>(&seen);
    Run(R"({"do":"key","key":"back"})");
    EXPECT_EQ(seen, 0) << "keys are fed for the next frame";
    // The second frame is there to show that the key does not stay down.
    Run(R"({"do":"frames","n":2})");
    EXPECT_EQ(seen, 1) << "the key is down for exactly one frame";

    scene.GetLog().Warning("NO CURRENT POP-UP");
    // The whole array is compared, so a line logged by the earlier commands would fail this too.
    // Reading empties the list, which the next check relies on.
    EXPECT_EQ(Run(R"({"do":"log"})")["lines"], Json::parse(R"([{"level":"warning","text":"NO CURRENT POP-UP"}])"));
    EXPECT_EQ(Run(R"({"do":"log"})")["lines"], Json::array()) << "each line is reported once";
}

TEST_F(DriverFixture, RunAnswersEveryLineUntilTheEndOrQuit) {
    // Seven lines give four answers: the empty line and the one of spaces with a carriage return
    // are skipped without a reply, and the command after quit is never read as one.
    std::istringstream in("{\"do\":\"frames\"}\n\n   \r\nbroken\n\xff\xfe\n{\"do\":\"quit\"}\n{\"do\":\"frames\"}\n");
    std::ostringstream out;
    EXPECT_EQ(driver.Run(in, out), 0);
    std::istringstream lines(out.str());
    std::vector<Json> answers;
    for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    // Stops the test on a wrong count, because the checks below index the answers directly.
    ASSERT_EQ(answers.size(), 4u) << out.str();
    EXPECT_EQ(answers[0]["frame"], 1);
    EXPECT_EQ(answers[1]["ok"], false);
    EXPECT_EQ(answers[2]["ok"], false) << "bytes that are not UTF-8 are refused, and the answer is still JSON";
    EXPECT_EQ(answers[3], Json::parse(R"({"ok":true})"));
    EXPECT_EQ(scene.Time().frameCount(), 1) << "nothing runs after quit";
}
