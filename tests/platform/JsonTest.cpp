/*
 * Covers the JSON helpers from text to typed values. Parsing and file reading return a result
 * holding either a value or an error, so callers test it instead of catching exceptions. Member
 * order is kept in both directions, which the tests check by comparing dumped text. The typed
 * getters then read single members and give nothing, or a fallback, when the kind does not fit.
 */
#include <gtest/gtest.h>

#include "platform/Json.h"
#include "platform/ScratchDir.h"

using namespace pl;

TEST(Json, ObjectMembersKeepTheOrderTheyWereWrittenIn) {
    // The keys are deliberately not alphabetical, at both levels, so a sorting container would
    // change the dump.
    const std::string text = R"({"zeta":1,"alpha":{"y":2,"b":3},"mid":[1,2]})";
    JsonResult r = ParseJson(text);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.value.dump(), text);
    Json built;
    built["time"] = 3;
    built["kinds"] = Json::array({2, 1});
    built["active"] = true;
    EXPECT_EQ(built.dump(), R"({"time":3,"kinds":[2,1],"active":true})");
}

TEST(Json, BadTextGivesAnErrorInsteadOfThrowing) {
    // The texts cover empty input, values cut short, an incomplete keyword, extra text after a
    // complete value, and bytes that are not UTF-8.
    for (const char* text : {"", "{", R"({"a":})", "[1,2", "nul", R"({"a":1} trailing)", "\xff\xfe"}) {
        SCOPED_TRACE(text);
        JsonResult r;
        EXPECT_NO_THROW(r = ParseJson(text));
        EXPECT_FALSE(r.Ok());
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.value.is_null());
    }
}

TEST(Json, CommentsOnlyWhenAskedFor) {
    const char* text = "{\n  // a note\n  \"a\": 1 /* and another */\n}";
    // Comments are not part of standard JSON, so without the option the same text must fail.
    EXPECT_FALSE(ParseJson(text));
    JsonResult r = ParseJson(text, {.comments = true});
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.value["a"], 1);
}

TEST(Json, ReadJsonFileNamesTheFileInItsErrors) {
    pl::test::ScratchDir dir;
    const std::string good = dir.File("good.json"), bad = dir.File("bad.json");
    pl::test::ScratchDir::Write(good, R"({"b":1,"a":2})");
    pl::test::ScratchDir::Write(bad, R"({"b":)");
    JsonResult r = ReadJsonFile(good);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.value.dump(), R"({"b":1,"a":2})");
    r = ReadJsonFile(bad);
    // The error must begin with the path, followed by the parser's own message.
    EXPECT_EQ(r.error.rfind(bad + ": ", 0), 0u) << r.error;
    r = ReadJsonFile(dir.File("missing.json"));
    EXPECT_EQ(r.error, "cannot open " + dir.File("missing.json"));
}

TEST(Json, TypedGettersFallBackOnMissingOrWrongKinds) {
    const Json doc = ParseJson(R"({"int": 5, "neg": -3, "big": 5000000000, "real": 2.5, "text": "5",
                                   "flag": true, "zero": 0, "list": [1]})")
                         .value;
    EXPECT_EQ(JsonGet<int>(doc, "int"), 5);
    EXPECT_EQ(JsonGet<int>(doc, "neg"), -3);
    EXPECT_EQ(JsonGet<int>(doc, "big"), std::nullopt) << "does not fit 32 bits";
    EXPECT_EQ(JsonGet<int64_t>(doc, "big"), 5000000000);
    // A plain cast would wrap -3 to 4294967293; the getter must give nothing instead.
    EXPECT_EQ(JsonGet<uint32_t>(doc, "neg"), std::nullopt);
    EXPECT_EQ(JsonGet<int>(doc, "real"), std::nullopt) << "no silent truncation";
    EXPECT_EQ(JsonGet<int>(doc, "text"), std::nullopt);
    EXPECT_EQ(JsonGet<float>(doc, "real"), 2.5f);
    // Conversion goes one way: an integer may be read as a float, but 2.5 may not be read as an
    // int.
    EXPECT_EQ(JsonGet<float>(doc, "int"), 5.0f);
    EXPECT_EQ(JsonGet<float>(doc, "text"), std::nullopt);
    EXPECT_EQ(JsonGet<std::string>(doc, "text"), "5");
    EXPECT_EQ(JsonGet<std::string>(doc, "int"), std::nullopt);
    EXPECT_EQ(JsonGet<bool>(doc, "flag"), true);
    // A number is not accepted as a bool, not even 0.
    EXPECT_EQ(JsonGet<bool>(doc, "zero"), std::nullopt);
    EXPECT_EQ(JsonGet<int>(doc, "list"), std::nullopt);
    EXPECT_EQ(JsonGet<int>(doc, "absent"), std::nullopt);
    EXPECT_EQ(JsonGet<int>(Json::array({1}), "int"), std::nullopt) << "not an object";
    EXPECT_EQ(JsonGetOr<int>(doc, "absent", 7), 7);
    // The fallback also covers a member that is present but of the wrong kind: here "int" holds
    // the number 5.
    EXPECT_EQ(JsonGetOr<std::string>(doc, "int", "d"), "d");
}
