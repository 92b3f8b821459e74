// Hostile input on the driver of the whole game: thousands of generated lines, broken in
// every way a script, a pipe or an attacker can break them, fed through Driver::Run as
// standard input would be. Every line must be answered with exactly one JSON line, every
// line built to be wrong must be answered ok:false, and the game must still answer at the
// end. PL_FUZZ_LINES=20000 runs a longer round than the suite's default; PL_FUZZ_SEED
// picks another seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Driver.h"
#include "app/GameDriver.h"
#include "app/PlaySceneBuilder.h"
#include "app/RecordingAudioDevice.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "support/GameSceneDef.h"

using namespace pl;
using Json = Driver::Json;

namespace {

// Lines that are well formed and may succeed or fail with the game's state; they keep the
// game moving between the broken ones.
const std::vector<std::string> kGood = {
    R"({"do":"frames","n":2})",
    R"({"do":"frames","n":1,"dt":0.02,"id":7})",
    R"({"do":"seconds","s":0.05})",
    R"({"do":"pointer","phase":"down","x":270,"y":600})",
    R"({"do":"pointer","phase":"move","x":300,"y":620})",
    R"({"do":"pointer","phase":"up","x":300,"y":620})",
    R"({"do":"click","path":"Home/ButtonPlay"})",
    R"({"do":"key","key":"back"})",
    R"({"do":"clock","utc":"2026-12-22T23:50:00Z","localOffsetMinutes":60})",
    R"({"do":"screen"})",
    R"({"do":"state","sections":["level","popups","screen"]})",
    R"({"do":"log"})",
    R"({"do":"tap_kind","kind":1})",
    R"({"do":"tap_kind","kind":3,"id":{"a":[1,2,{"b":null}]}})",
    R"({"do":"profile","set":{"diamond":40,"sound":true}})",
    R"({"do":"start_level","level":1})",
};

// Each of these is wrong in one field; the command must refuse it.
const std::vector<std::string> kBadFields = {
    R"({"do":"frames","n":"3"})",
    R"({"do":"frames","n":-1})",
    R"({"do":"frames","n":1.5})",
    R"({"do":"frames","n":241})",
    R"({"do":"frames","n":true})",
    R"({"do":"frames","n":9007199254740993})",
    R"({"do":"frames","dt":0})",
    R"({"do":"frames","dt":-0.1})",
    R"({"do":"frames","dt":2})",
    R"({"do":"frames","n":5,"dt":1e-300})",
    R"({"do":"frames","dt":null})",
    R"({"do":"seconds"})",
    R"({"do":"seconds","s":-1})",
    R"({"do":"seconds","s":1e9})",
    R"({"do":"seconds","s":"1"})",
    R"({"do":"pointer","phase":"hover","x":1,"y":1})",
    R"({"do":"pointer","phase":5,"x":1,"y":1})",
    R"({"do":"pointer","phase":"down","y":1})",
    R"({"do":"pointer","phase":"down","x":1e39,"y":1})",
    R"({"do":"pointer","phase":"move","x":1,"y":-1e300})",
    R"({"do":"pointer","phase":"up","x":"1","y":1})",
    R"({"do":"click"})",
    R"({"do":"click","path":5})",
    R"({"do":"click","path":"No/Such/Path"})",
    R"({"do":"key","key":"home"})",
    R"({"do":"key","key":3})",
    R"({"do":"key"})",
    R"({"do":"clock","utc":"yesterday"})",
    R"({"do":"clock","utc":5})",
    R"({"do":"clock"})",
    R"({"do":"clock","utc":"2026-12-22T23:50:00Z","localOffsetMinutes":1.5})",
    R"({"do":"clock","utc":"2026-12-22T23:50:00Z","localOffsetMinutes":10000})",
    R"({"do":"state","sections":"ui"})",
    R"({"do":"state","sections":[5]})",
    R"({"do":"state","sections":["nope"]})",
    R"({"do":"tap_kind"})",
    R"({"do":"tap_kind","kind":-1})",
    R"({"do":"tap_kind","kind":4294967296})",
    R"({"do":"tap_kind","kind":18446744073709551615})",
    R"({"do":"tap_kind","kind":1.5})",
    R"({"do":"tap_kind","kind":"1"})",
    R"({"do":"profile"})",
    R"({"do":"profile","set":{}})",
    R"({"do":"profile","set":[1]})",
    R"({"do":"profile","set":{"nope":1}})",
    R"({"do":"profile","set":{"level":"x"}})",
    R"({"do":"profile","set":{"level":2147483648}})",
    R"({"do":"profile","set":{"level":18446744073709551615}})",
    R"({"do":"profile","set":{"level":1.5}})",
    R"({"do":"profile","set":{"sound":2}})",
    R"({"do":"profile","set":{"diamond":5,"dailyFree":"garbage"}})",
    R"({"do":"start_level"})",
    R"({"do":"start_level","level":-1})",
    R"({"do":"start_level","level":100001})",
    R"({"do":"start_level","level":"3"})",
    R"({"do":"start_level","level":18446744073709551615})",
    R"({"do":5})",
    R"({"n":1})",
    R"({"do":"fly"})",
    R"({"do":"Frames"})",
    R"([{"do":"frames"}])",
    R"("frames")",
    R"(42)",
    R"(null)",
    R"({"do":"frames","n":1e400})",
    R"({"do":"frames","n":-1e400})",
    R"({"do":"frames","n":NaN})",
    R"({"do":"frames","n":Infinity})",
    R"({"do":"frames",})",
    R"({"do":"frames"}{"do":"frames"})",
    R"({"do":"frames" "n":1})",
    R"({'do':'frames'})",
};

struct Line {
    std::string text;
    bool bad = false;  // built to be wrong: must be refused
};

class Fuzzer {
public:
    explicit Fuzzer(uint32_t seed) : random_(seed) {}

    Line Next() {
        switch (Pick(10)) {
            case 0:
            case 1: return {Any(kGood), false};
            case 2: return {Any(kBadFields), true};
            case 3: return {Truncated(), true};
            case 4: return {WithByte(char(0x80 + Pick(0x80))), true};
            case 5: return {DeepId(), true};
            case 6: return {UnknownCommand(), true};
            case 7: return random_() % 2 ? Line{Any(kBadFields) + " trailing", true} : Line{StrayField(), true};
            default: return {Mutated(), false};
        }
    }

    // A line over the driver's length limit, as valid JSON apart from its size.
    static std::string Overlong() {
        return R"({"do":"frames","id":")" + std::string(Driver::kMaxLineBytes, 'x') + R"("})";
    }

private:
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    const std::string& Any(const std::vector<std::string>& from) { return from[Pick(from.size())]; }

    // A proper prefix of one object is never complete JSON.
    std::string Truncated() {
        const std::string& s = Any(kGood);
        return s.substr(0, 1 + Pick(s.size() - 1));
    }

    // A byte that cannot start or continue UTF-8 here, anywhere in the line: outside a
    // string it is no token, inside one it is not UTF-8.
    std::string WithByte(char byte) {
        std::string s = Any(kGood);
        if (uint8_t(byte) < 0xC0) byte = char(0xFF);  // a lone continuation byte could pair up
        s.insert(Pick(s.size() + 1), 1, byte);
        return s;
    }

    std::string DeepId() {
        const size_t depth = 65 + Pick(random_() % 8 == 0 ? 100000 : 200);
        const bool arrays = random_() % 2;
        std::string s = R"({"do":"frames","id":)";
        for (size_t i = 0; i < depth; ++i) s += arrays ? "[" : "{\"a\":";
        s += "1";
        for (size_t i = 0; i < depth; ++i) s += arrays ? "]" : "}";
        return s + "}";
    }

    // A good line with a field its command does not take (tap_kind declares no list).
    std::string StrayField() {
        std::string s = Any(kGood);
        if (s.find("tap_kind") != std::string::npos) s = kGood[0];
        return s.substr(0, s.size() - 1) + R"(,"zz":1})";
    }

    std::string UnknownCommand() {
        std::string name;
        for (size_t i = 0, n = 1 + Pick(12); i < n; ++i) name += char('a' + Pick(26));
        if (name == "frames" || name == "seconds" || name == "pointer" || name == "click" || name == "key" ||
            name == "clock" || name == "screen" || name == "state" || name == "log" || name == "quit" ||
            name == "profile" || name == "win" || name == "background" || name == "foreground") {
            name += "x";
        }
        return R"({"do":")" + name + R"("})";
    }

    // What the damage inserts: the characters JSON is made of.
    static constexpr std::string_view kPieces = "{}[]\":,\\0123456789e-+.tfn ";
    // Random damage with no promise about the result: it must only be answered.
    std::string Mutated() {
        std::string s = Any(random_() % 2 ? kGood : kBadFields);
        for (size_t i = 0, n = 1 + Pick(4); i < n; ++i) {
            const size_t at = Pick(s.size());
            switch (Pick(4)) {
                case 0: s[at] = char(random_()); break;
                case 1: s.erase(at, 1 + Pick(3)); break;
                case 2: s.insert(at, 1, kPieces[Pick(kPieces.size())]); break;
                default: s.insert(at, s.substr(Pick(s.size()), Pick(8))); break;
            }
            if (s.empty()) s = "{";
        }
        for (char& c : s) {
            if (c == '\n') c = ' ';  // one line stays one line
        }
        if (s.find_first_not_of(" \t\r") == std::string::npos) s = "x";  // blank lines get no answer
        return s;
    }

    std::mt19937 random_;
};

size_t FromEnv(const char* name, size_t fallback) {
    const char* v = std::getenv(name);
    return v ? size_t(std::strtoull(v, nullptr, 10)) : fallback;
}

class DriverFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        PlaySceneBuilder::Build(scene);
        GameDriver::Attach(driver);
    }

    Log log;
    MemoryPreferenceStore store;
    RecordingAudioDevice audio{std::make_unique<HeadlessAudioDevice>(log)};
    Scene scene{test::GameSceneDef(log, audio, store, 11)};
    // A low frame cap keeps a mutation that happens to ask for many frames cheap; the
    // shipped cap is checked in DriverTest.
    Driver driver{scene, DriverDef{.maxFramesPerCommand = 240}};
};

}  // namespace

TEST_F(DriverFuzz, EveryLineIsAnsweredAndEveryBrokenOneRefused) {
    const size_t count = FromEnv("PL_FUZZ_LINES", 3000);
    Fuzzer fuzzer(uint32_t(FromEnv("PL_FUZZ_SEED", 20261225)));
    std::vector<Line> lines;
    lines.push_back({R"({"do":"start_level","level":1})", false});
    while (lines.size() < count) lines.push_back(fuzzer.Next());
    lines.push_back({Fuzzer::Overlong(), true});
    lines.push_back({R"({"do":"frames","n":1,"id":"last"})", false});

    std::string input;
    for (const Line& l : lines) input += l.text + "\n";
    std::istringstream in(input);
    std::ostringstream out;
    ASSERT_EQ(driver.Run(in, out), 0);

    std::istringstream answers(out.str());
    size_t i = 0, refused = 0, wronglyAccepted = 0;
    for (std::string answer; std::getline(answers, answer); ++i) {
        ASSERT_LT(i, lines.size()) << "more answers than lines";
        Json parsed;
        ASSERT_NO_THROW(parsed = Json::parse(answer)) << "line " << i << " answered with " << answer;
        ASSERT_TRUE(parsed.is_object() && parsed.contains("ok") && parsed["ok"].is_boolean()) << answer;
        if (!parsed["ok"].get<bool>()) {
            ++refused;
            EXPECT_TRUE(parsed.contains("error") && parsed["error"].is_string()) << answer;
        } else if (lines[i].bad) {
            ++wronglyAccepted;
            ADD_FAILURE() << "accepted a broken line: " << Json(lines[i].text).dump(-1, ' ', false,
                                                                                    Json::error_handler_t::replace)
                          << " -> " << answer;
        }
    }
    ASSERT_EQ(i, lines.size()) << "every line gets exactly one answer";
    EXPECT_EQ(wronglyAccepted, 0u);
    EXPECT_GT(refused, count / 3) << "the generator produced broken lines";
    EXPECT_EQ(Json::parse(driver.ExecuteLine(R"({"do":"state","sections":["screen"]})"))["ok"], true)
        << "the game still answers";
}
