/*
 * Exercises the app from option parsing up to the built program. Some tests run App in-process
 * through RunApp, with string streams in place of the standard ones and, where needed, hooks that
 * build a small scene. The others start PL_GAME_EXE through a shell pipe, feed it a script of JSON
 * commands and read its JSON answers, one a line. Tests that keep a profile clear its folder under
 * the test temp directory first, so that an earlier run leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppBackends.h"
#include "app/Driver.h"
#include "platform/Scene.h"

using namespace pl;
using Json = Driver::Json;

namespace {

struct AppRun {
    int status = -1;
    std::string out, err;
};

AppRun RunApp(const AppOptions& options, const std::string& input = "", AppHooks hooks = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    App app(options, AppIo{&in, &out, &err}, std::move(hooks));
    AppRun r;
    // The texts are copied while app still exists, so output from its destructor is not in the
    // result. app itself is gone when the caller looks.
    r.status = app.Run();
    r.out = out.str();
    r.err = err.str();
    return r;
}

}  // namespace

TEST(AppOptions, ParsesWhatTheAppRunsWith) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(ParseAppOptions({"--headless", "--script", "-", "--seed", "42", "--profile-dir", "/tmp/p", "--assets",
                                 "/a", "--frames", "120", "--size", "720x1280", "--msaa", "2"},
                                o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.profileDir, "/tmp/p");
    EXPECT_EQ(o.assetRoot, "/a");
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.msaaSamples, 2);
    EXPECT_EQ(AppOptions{}.msaaSamples, -1);  // the renderer's own choice
    AppOptions play;
    ASSERT_TRUE(ParseAppOptions({"--headless", "--autoplay", "1..60"}, play, error)) << error;
    EXPECT_EQ(play.autoplay, (std::pair<int, int>{1, 60}));
    // A single number means a range of one level, so 7 becomes 7 to 7. play is reused, which also
    // shows a second parse replacing the first range.
    ASSERT_TRUE(ParseAppOptions({"--autoplay", "7"}, play, error)) << error;
    EXPECT_EQ(play.autoplay, (std::pair<int, int>{7, 7}));
    AppOptions session;
    ASSERT_TRUE(ParseAppOptions({"--headless", "--autoplay-session", "500"}, session, error)) << error;
    EXPECT_EQ(session.autoplaySession, 500);
    EXPECT_TRUE(session.AutoPlays());

    struct Bad {
        std::vector<std::string> args;
        const char* error;
    };
    // The expected text is a fragment searched for in the message, so the message may say more.
    // 5..2 is refused because the range runs backwards, 1..x because its end is no number, and a
    // session of 0 because it needs at least one level.
    const Bad bad[] = {
        {{"--frames", "-3"}, "--frames takes a whole number"}, {{"--frames"}, "--frames needs a value"},
        {{"--seed", "x"}, "--seed takes a whole number"},      {{"--size", "10x10"}, "--size takes WIDTHxHEIGHT"},
        {{"--window"}, "unknown option '--window'"},           {{"--msaa", "3"}, "--msaa takes 0, 2, 4 or 8"},
        {{"--autoplay", "5..2"}, "--autoplay takes FIRST..LAST"},
        {{"--autoplay", "1..x"}, "--autoplay takes FIRST..LAST"},
        {{"--autoplay-session", "0"}, "--autoplay-session takes a number of levels from 1"},
    };
    for (const Bad& b : bad) {
        AppOptions ignored;
        std::string e;
        EXPECT_FALSE(ParseAppOptions(b.args, ignored, e));
        EXPECT_NE(e.find(b.error), std::string::npos) << e;
    }
}

TEST(App, HeadlessScriptFromStandardInputAnswersEachLineAndEndsWithZero) {
    AppOptions o;
    o.headless = true;
    o.script = "-";
    o.width = 720;
    o.height = 1280;
    int built = 0;
    // buildScene counts its calls to show that the scene is built once. extendDriver adds a
    // command of the test's own, which proves that a script can reach commands registered through
    // the hook.
    AppHooks hooks{.buildScene =
                       [&](Scene& scene, AppBackends&) {
                           ++built;
                           scene.CreateObject("Game");
                       },
                   .extendDriver =
                       [](Driver& d) {
                           d.AddCommand("ping", [](const Json&) { return Driver::Reply::Ok(Json{{"pong", true}}); });
                       }};
    const AppRun r = RunApp(o, "{\"do\":\"screen\"}\n{\"do\":\"ping\"}\n{\"do\":\"frames\",\"n\":2}\n", hooks);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(built, 1);
    // The lines are compared whole, with key order and rounding. Two frames at 60 a second give
    // 2/60 = 0.033333, and frame 2 shows that screen and ping did not advance the clock.
    EXPECT_EQ(r.out,
              "{\"ok\":true,\"width\":720,\"height\":1280,\"dpi\":160.0}\n"
              "{\"ok\":true,\"pong\":true}\n"
              "{\"ok\":true,\"frame\":2,\"time\":0.033333,\"realTime\":0.033333}\n");
}

TEST(App, StartUpFailuresSayWhy) {
    struct Case {
        const char* name;
        AppOptions options;
        int status;
        const char* err;
    };
    AppOptions windowed;
    AppOptions bare;
    bare.headless = true;
    AppOptions missing;
    missing.headless = true;
    missing.script = "/nonexistent/script.jsonl";
    // Status 2 goes with options that leave a headless run nothing to do, 1 with a start that was
    // tried and failed.
    const Case cases[] = {
        {"windowed without a video driver", windowed, 1, "cannot open a window"},
        {"headless without work", bare, 2, "--headless needs --script FILE, --frames N or --autoplay A..B"},
        {"missing script", missing, 1, "cannot open script '/nonexistent/script.jsonl'"},
    };
    // A video driver that does not exist makes the window fail the way a machine without a
    // display does, whatever this machine has.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AppRun r = RunApp(c.options);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // The variable belongs to the whole process, so it would reach later tests if it stayed set.
    unsetenv("SDL_VIDEODRIVER");
}

TEST(App, HeadlessFramesRunThatManyFrames) {
    AppOptions o;
    o.headless = true;
    o.frames = 30;
    Scene* seen = nullptr;
    int64_t frames = -1;
    // The frame count has to be read before the scene goes, so the component writes it out from
    // OnDestroy through a pointer to a local that outlives the app. The start value of -1 would
    // show that OnDestroy did not run.
    struct FrameCounter : Component {
        int64_t* frames;
        explicit FrameCounter(int64_t* f) : frames(f) {}
        void OnDestroy() override { *frames = scene().Time().frameCount(); }
    };
    const AppRun r = RunApp(o, "", AppHooks{.buildScene = [&](Scene& scene, AppBackends&) {
                                seen = &scene;
                                scene.CreateObject("Counter").AddComponent<FrameCounter>(&frames);
                            }});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(frames, 30);
}

TEST(App, TheProgramRunsAScriptFromAPipe) {
    // The game gets real line breaks because printf expands the backslash and n that the C++
    // literal leaves. Single quotes keep the shell away from the JSON's double quotes, and 2>&1
    // puts error output into the compared text, so a stray message fails the test.
    const std::string command = std::string("printf '{\"do\":\"frames\",\"n\":4}\\n{\"do\":\"nope\"}\\n' | ") +
                                PL_GAME_EXE + " --headless --script - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // The shell reports the status of the last command in the pipe, which is the game. It is 0
    // although the second command is unknown: a bad command is answered, not fatal.
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out,
              "{\"ok\":true,\"frame\":4,\"time\":0.066667,\"realTime\":0.066667}\n"
              "{\"ok\":false,\"error\":\"unknown command \\\"nope\\\"\"}\n");
}

// The settings' links reach the system's URL handler; a script-driven run records them
// instead of starting a browser or a mail app. The store host and the support address are
// settings of the environment; values that would change what the link is are refused.
TEST(App, TheSettingsLinksAreHandedOnAndRecordedInAScriptedRun) {
    // environment is pasted in front of the program name, so the assignments hold for that one
    // process; the trailing space keeps them apart from the path. In the third row the host
    // carries a path and a question mark and the address an extra cc field, so the links fall back
    // to those of the first row.
    const struct {
        const char* environment;
        const char* store;
        const char* mail;
    } cases[] = {
        {"", "https://play.google.com/store/apps/details?id=com.pebbleloft.game",
         "mailto:support@pebbleloft.invalid?subject=Pebble%20Loft%20-%20Feedback&body="},
        {"PEBBLE_LOFT_STORE_HOST=store.example.org PEBBLE_LOFT_SUPPORT_EMAIL=help@example.org ",
         "https://store.example.org/store/apps/details?id=com.pebbleloft.game",
         "mailto:help@example.org?subject=Pebble%20Loft%20-%20Feedback&body="},
        {"PEBBLE_LOFT_STORE_HOST=evil.example/x? PEBBLE_LOFT_SUPPORT_EMAIL='a@b.c?cc=x@y.z' ",
         "https://play.google.com/store/apps/details?id=com.pebbleloft.game",
         "mailto:support@pebbleloft.invalid?subject=Pebble%20Loft%20-%20Feedback&body="},
    };
    // In a raw string \n stays two characters, and printf turns them into line breaks because the
    // script is its format text. A percent sign here would be read as a conversion. The waits give
    // the screens time to open before the clicks.
    const std::string script =
        R"({"do":"seconds","s":1}\n{"do":"click","path":"Home/ButtonSetting"}\n{"do":"seconds","s":1}\n)"
        R"({"do":"click","path":"Setting/ButtonRating"}\n{"do":"click","path":"Setting/ButtonMailUs"}\n)"
        R"({"do":"state","sections":["links"]}\n)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        const std::string profile = ::testing::TempDir() + "/pl_links_profile";
        std::filesystem::remove_all(profile);
        const std::string command = "printf '" + script + "' | " + c.environment + PL_GAME_EXE +
                                    " --headless --script - --assets " + PL_ASSET_DIR + " --profile-dir " + profile +
                                    " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0);
        // Takes the last line. The search starts at size - 2 to pass over the closing line break:
        // for "a\nbc\n", of length 5, it starts at 3, finds the break at 1 and keeps the text from
        // 2. With a single line rfind gives npos, and npos + 1 wraps to 0.
        const Json answer = Json::parse(out.substr(out.rfind("\n", out.size() - 2) + 1));
        ASSERT_TRUE(answer.value("ok", false)) << out;
        const Json links = answer["state"]["links"];
        ASSERT_EQ(links.size(), 2u) << out;
        EXPECT_EQ(links[0], c.store);
        const std::string mail = links[1].get<std::string>();
        EXPECT_EQ(mail.rfind(c.mail, 0), 0u) << mail;
        // The device lines are the machine's, not placeholders: this one runs Linux.
        EXPECT_NE(mail.find("System%20version%3A%20Linux%20"), std::string::npos) << mail;
    }
}

namespace {

// The real program over standard input, its answers one JSON value a line.
std::vector<Json> RunGameScript(const std::string& arguments, const std::string& script) {
    // Here the script is an argument to %s and not the format, so it must hold real line breaks
    // and may hold percent signs. A single quote in it would end the shell's quoting.
    const std::string command = "printf '%s' '" + script + "' | " + PL_GAME_EXE + " --headless --script - --assets " +
                                PL_ASSET_DIR + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<Json> answers;
    // An empty result fails the callers' ASSERT_EQ on the number of answers before they index into
    // it.
    if (!pipe) return answers;
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    return answers;
}

bool HasLine(const Json& lines, const std::string& text) {
    for (const Json& l : lines) {
        if (l["text"].get<std::string>().find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

// What opening the profile said reaches the first "log" answer, though the profile is
// opened before the driver exists.
TEST(App, TheFirstLogAnswerHoldsWhatStartUpLogged) {
    const std::string profile = ::testing::TempDir() + "/pl_startup_log_profile";
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile);
    // An SQLite file opens with a fixed header, so 4096 times x cannot be read as a database. The
    // unnamed stream is closed at the end of this statement, before the program starts.
    std::ofstream(profile + "/profile.sqlite") << std::string(4096, 'x');
    const std::vector<Json> answers = RunGameScript("--profile-dir " + profile, "{\"do\":\"log\"}\n");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(HasLine(answers[0]["lines"], "profile.sqlite is damaged")) << answers[0].dump();
    std::filesystem::remove_all(profile);
}

// With nowhere to keep the profile the game plays from memory, tells the player so, and
// the driver refuses writes it cannot save.
TEST(App, AProfileThatCannotBeKeptIsToldToThePlayerAndWritesAreRefused) {
    const std::string notAFolder = ::testing::TempDir() + "/pl_profile_is_a_file";
    std::ofstream(notAFolder) << "a file where the profile folder should be";
    const std::vector<Json> answers =
        RunGameScript("--profile-dir " + notAFolder,
                      "{\"do\":\"frames\",\"n\":2}\n{\"do\":\"state\",\"sections\":[\"ui\"]}\n"
                      "{\"do\":\"profile\",\"set\":{\"diamond\":5}}\n");
    ASSERT_EQ(answers.size(), 3u);
    bool told = false;
    for (const Json& e : answers[1]["state"]["ui"]) {
        told = told || e.value("text", "") == "progress cannot be saved: the profile folder cannot be used";
    }
    EXPECT_TRUE(told) << answers[1].dump();
    EXPECT_EQ(answers[2]["ok"], false);
    EXPECT_EQ(answers[2]["error"], "the profile was not saved: the profile folder cannot be used");
    std::filesystem::remove(notAFolder);
}

// A script names screenshots inside the screenshot folder only; the check comes before
// anything is drawn or written, so it holds in headless runs too.
TEST(App, ScreenshotsOutsideTheirFolderOrOverTheProfileAreRefused) {
    const std::string profile = ::testing::TempDir() + "/pl_shot_profile";
    std::filesystem::remove_all(profile);
    // The profile and the screenshot folder are the same directory, so profile.sqlite names the
    // real profile. fine.png passes the name checks and is refused just because the run is
    // headless.
    const std::vector<Json> answers = RunGameScript(
        "--profile-dir " + profile + " --screenshot-dir " + profile,
        "{\"do\":\"screenshot\",\"file\":\"../escape.png\"}\n{\"do\":\"screenshot\",\"file\":\"profile.sqlite\"}\n"
        "{\"do\":\"screenshot\",\"file\":\"/tmp/x.png\"}\n{\"do\":\"screenshot\",\"file\":\"fine.png\"}\n");
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_NE(answers[0].value("error", "").find("not a plain file name"), std::string::npos) << answers[0].dump();
    EXPECT_NE(answers[1].value("error", "").find("must end in .png"), std::string::npos) << answers[1].dump();
    EXPECT_NE(answers[2].value("error", "").find("outside the screenshot folder"), std::string::npos);
    EXPECT_NE(answers[3].value("error", "").find("headless runs draw nothing"), std::string::npos);
    std::filesystem::remove_all(profile);
}

// A level in play when the run ends is saved as the app closes, and the next run on the same
// profile finds it: the program's own start-up, store and shut-down, not a test's scene.
TEST(App, ALevelInPlayWhenTheRunEndsIsThereInTheNextRun) {
    const std::string profile = ::testing::TempDir() + "/pl_resume_profile";
    std::filesystem::remove_all(profile);
    // Runs the program once on the shared profile and gives its output. EXPECT is used since
    // ASSERT cannot stand in a function that returns a value.
    const auto run = [&](const std::string& script) {
        const std::string command = "printf '" + script + "' | " + PL_GAME_EXE + " --headless --script - --assets " +
                                    PL_ASSET_DIR + " --profile-dir " + profile + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        if (!pipe) return out;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0);
        return out;
    };
    // No quit command: the end of the script closes the app the same way.
    run(R"({"do":"start_level","level":7}\n{"do":"seconds","s":6}\n)");
    // The second run names no level: it presses Play on the home screen, so a current level of 7
    // has to come from the profile.
    const std::string out = run(R"({"do":"seconds","s":1}\n{"do":"click","path":"Home/ButtonPlay"}\n)"
                                R"({"do":"seconds","s":2}\n{"do":"state","sections":["level"]}\n)");
    const Json answer = Json::parse(out.substr(out.rfind("\n", out.size() - 2) + 1));
    const Json level = answer["state"]["level"];
    EXPECT_EQ(level["current"], 7) << out;
    // While spawning goes on, the counts below would not be final.
    EXPECT_FALSE(level["isSpawning"].get<bool>());
    int objects = 0;
    for (const auto& [kind, count] : level["objects"].items()) objects += count.get<int>();
    EXPECT_EQ(objects, 72) << "the saved level, rebuilt";
}
