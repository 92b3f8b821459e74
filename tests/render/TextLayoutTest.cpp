/*
 * Checks the text layout from the bottom up: decoding UTF-8, splitting text from emoji, breaking
 * lines, and placing the resulting runs in a block. The tests that need measurements pass in
 * FakeFonts, whose round widths let the expected positions be worked out by hand, with no font
 * file involved. Most tests are tables of input and expected result, so a new rule is usually
 * covered by adding a row.
 */
#include <gtest/gtest.h>

#include "platform/TextLayout.h"
#include "platform/TextRasterizer.h"

using namespace pl;

namespace {

// Every code point of text is 10 px wide, every emoji code point that starts a picture
// 20 px; ascent 8, descent 2, 12 px between baselines.
class FakeFonts : public TextRasterizer {
public:
    FontMetrics Metrics(int, bool) override { return {8, 2, 12}; }
    // Counts code points rather than bytes, so a two-byte "é" is 10 px wide. DecodeUtf8 moves pos
    // on past what it read, which is what ends the loop. Code points that continue an emoji add
    // nothing, as they belong to the picture before them.
    float RunWidth(std::string_view s, bool emoji, int, bool) override {
        float w = 0;
        size_t pos = 0;
        while (pos < s.size()) {
            const uint32_t cp = TextLayout::DecodeUtf8(s, pos);
            if (!emoji) w += 10;
            else if (!TextLayout::ContinuesEmoji(cp)) w += 20;
        }
        return w;
    }
    // Layout only measures, so nothing needs to be drawn here.
    bool Rasterize(std::string_view, bool, int, bool, int, Bitmap&) override { return false; }
};

}  // namespace

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    const struct {
        const char* bytes;
        uint32_t cp;
        size_t length;
    } cases[] = {
        {"A", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},           // é
        {"\xE2\x82\xAC", 0x20AC, 3},     // €
        {"\xF0\x9F\x98\x80", 0x1F600, 4},  // 😀
        {"\xC3", 0xFFFD, 1},             // cut short
        {"\xE2\x82", 0xFFFD, 2},         // cut short
        {"\xC0\x80", 0xFFFD, 2},         // overlong NUL
        {"\xED\xA0\x80", 0xFFFD, 3},     // a surrogate
        {"\x80", 0xFFFD, 1},             // a stray continuation byte
        {"\xFF", 0xFFFD, 1},
        {"\xE2\x28\xA1", 0xFFFD, 1},     // continuation missing: resume at the next byte
    };
    for (const auto& tc : cases) {
        const std::string_view s(tc.bytes);
        size_t pos = 0;
        EXPECT_EQ(TextLayout::DecodeUtf8(s, pos), tc.cp) << tc.bytes;
        // Malformed input must move the position on as well, or a loop like the one in RunWidth
        // would never end. For E2 28 A1 only the first byte is consumed, so the "(" that follows
        // is still read as itself.
        EXPECT_EQ(pos, tc.length) << tc.bytes;
    }
}

TEST(TextLayout, SplitsTextAndEmojiRuns) {
    using R = std::vector<TextRunSpan>;
    const struct {
        const char* text;
        R runs;
    } cases[] = {
        {"LEVEL 5", R{{"LEVEL 5", false}}},
        {"\u2B50 12", R{{"\u2B50", true}, {" 12", false}}},
        {"x\U0001F44Dy", R{{"x", false}, {"\U0001F44D", true}, {"y", false}}},
        // A skin tone and a family joined by zero-width joiners each stay one picture.
        {"\U0001F44D\U0001F3FD!", R{{"\U0001F44D\U0001F3FD", true}, {"!", false}}},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", R{{"\U0001F468\u200D\U0001F469\u200D\U0001F467", true}}},
        // A plain arrow is text; with the emoji selector it asks for the colour picture,
        // and a keycap takes the digit along.
        {"a\u2194b", R{{"a\u2194b", false}}},
        {"a\u2194\uFE0Fb", R{{"a", false}, {"\u2194\uFE0F", true}, {"b", false}}},
        {"#\uFE0F\u20E3", R{{"#\uFE0F\u20E3", true}}},
        {"", R{}},
    };
    // Each span carries its text and its emoji flag, and both must match. Put together, the spans
    // give back the whole input, including the space before "12".
    for (const auto& tc : cases) EXPECT_EQ(TextLayout::SplitRuns(tc.text), tc.runs) << tc.text;
}

TEST(TextLayout, BreaksAtNewlinesAndWrapsAtSpaces) {
    FakeFonts fonts;
    using L = std::vector<std::string>;
    const struct {
        const char* text;
        // In pixels, at 10 per character; 0 turns wrapping off. A line that fits exactly stays
        // whole: "aaa bbb" is 70 wide and stays together at 70, but breaks at 50.
        float maxWidth;
        L lines;
    } cases[] = {
        {"aaa bbb ccc", 0, L{"aaa bbb ccc"}},
        {"aaa bbb ccc", 50, L{"aaa", "bbb", "ccc"}},
        {"aaa bbb ccc", 70, L{"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 110, L{"aaa bbb ccc"}},
        {"abcdefghij xy", 50, L{"abcdefghij", "xy"}},  // a long word is not cut
        {"a\nb", 0, L{"a", "b"}},
        {"a\n\nb", 0, L{"a", "", "b"}},
        {"\n\n\n(60 fps)", 0, L{"", "", "", "(60 fps)"}},
        {"ab  ", 0, L{"ab"}},
        {"Tap 3 same objects!", 100, L{"Tap 3 same", "objects!"}},
    };
    for (const auto& tc : cases) {
        TextLayoutDef def;
        def.maxWidth = tc.maxWidth;
        EXPECT_EQ(TextLayout::BreakLines(tc.text, def, fonts), tc.lines) << tc.text << " @" << tc.maxWidth;
    }
}

TEST(TextLayout, PlacesRunsByLineAndAlignment) {
    FakeFonts fonts;
    const struct {
        TextAlign align;
        // The first line is 40 wide (20 for "ab", 20 for the star) and "xy" is 20, so 20 px are
        // left over: none goes before it on the left, half when centred, all of it on the right.
        float secondLineX;
    } cases[] = {{TextAlign::Left, 0}, {TextAlign::Center, 10}, {TextAlign::Right, 20}};
    for (const auto& tc : cases) {
        TextLayoutDef def;
        def.align = tc.align;
        const TextBlock b = TextLayout::Build("ab\u2B50\nxy", def, fonts);
        ASSERT_EQ(b.runs.size(), 3u);
        EXPECT_EQ(b.lines, 2);
        // The height is one 12 px step between baselines plus the last line's own 10, ascent 8 and
        // descent 2.
        EXPECT_EQ(b.size, (Vec2{40, 12 + 10}));
        EXPECT_EQ(b.runs[0].origin, (Vec2{0, 0}));
        EXPECT_FALSE(b.runs[0].emoji);
        EXPECT_TRUE(b.runs[1].emoji);
        EXPECT_EQ(b.runs[1].origin, (Vec2{20, 0}));
        EXPECT_FLOAT_EQ(b.runs[1].width, 20);
        // y grows downwards from the top of the block, so the second line starts at 12.
        EXPECT_EQ(b.runs[2].origin, (Vec2{tc.secondLineX, 12}));
        EXPECT_FLOAT_EQ(b.runs[2].height, 10);
    }
    TextLayoutDef spaced;
    spaced.lineSpacing = 1.5f;
    // Spacing stretches the steps between lines but not the last line: 12 * 1.5 = 18, twice, plus
    // 10 makes 46.
    EXPECT_FLOAT_EQ(TextLayout::Build("a\nb\nc", spaced, fonts).size.y, 2 * 18 + 10);
    // Empty text has no height at all, although an empty line between two newlines does take up
    // its place.
    EXPECT_EQ(TextLayout::Build("", spaced, fonts).size, (Vec2{0, 0}));
}
