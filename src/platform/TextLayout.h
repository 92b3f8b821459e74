#pragma once
// Lays out a UTF-8 string for drawing: splits it into runs of text and runs of emoji
// (each drawn from its own font), breaks it into lines at '\n', wraps lines at spaces to
// a width, and places every run in a block. Positions are pixels from the block's
// top-left corner, y growing downwards, as lines are read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MathTypes.h"
#include "platform/Renderer.h"

namespace pl {

class TextRasterizer;

struct TextRunSpan {
    std::string text;
    bool emoji = false;
    friend bool operator==(const TextRunSpan&, const TextRunSpan&) = default;
};

struct PlacedRun {
    std::string text;
    bool emoji = false;
    Vec2 origin{0, 0};  // top-left of the run's box
    float width = 0;
    float height = 0;  // the font's line box: ascent + descent
};

struct TextBlock {
    std::vector<PlacedRun> runs;
    Vec2 size{0, 0};
    int lines = 0;
};

struct TextLayoutDef {
    int size = 32;
    bool bold = true;
    float maxWidth = 0;
    float lineSpacing = 1;
    TextAlign align = TextAlign::Center;
};

class TextLayout {
public:
    // Decodes one code point at `pos` and moves past it; malformed bytes give U+FFFD.
    static uint32_t DecodeUtf8(std::string_view s, size_t& pos);
    // Pictographs that are drawn in colour even without a variation selector.
    static bool IsEmoji(uint32_t cp);
    // Code points that continue the emoji before them (joiner, selector, modifiers).
    static bool ContinuesEmoji(uint32_t cp);
    static std::vector<TextRunSpan> SplitRuns(std::string_view utf8);
    // The lines of the text after '\n' breaks and wrapping; trailing spaces are dropped.
    static std::vector<std::string> BreakLines(std::string_view utf8, const TextLayoutDef& def, TextRasterizer& fonts);
    static float LineWidth(std::string_view line, const TextLayoutDef& def, TextRasterizer& fonts);
    static TextBlock Build(std::string_view utf8, const TextLayoutDef& def, TextRasterizer& fonts);
};

}  // namespace pl
