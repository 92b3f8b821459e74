/*
 * Turns UTF-8 text into positioned runs, splitting it wherever it changes between plain text and
 * emoji, as the rasterizer measures the two differently. Build asks BreakLines for the lines,
 * splits them with SplitRuns, places the runs from the left, and aligns them in a second pass once
 * the widest line is known. BreakLines measures through LineWidth, which sums the same run widths
 * that Build does, so a line that fitted while breaking has the same width when placed.
 */
#include "platform/TextLayout.h"

#include <algorithm>

#include "platform/TextRasterizer.h"

namespace pl {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint32_t kVariationEmoji = 0xFE0F;

void AppendUtf8(std::string& out, std::string_view s, size_t begin, size_t end) { out.append(s.substr(begin, end - begin)); }

}  // namespace

// Needs pos < s.size() and moves pos forward by at least one byte, so loops over broken text still
// end. The lead byte gives the length and the top bits, and the following bytes add six bits
// apiece: E2 82 AC goes 0x2, 0x82, 0x20AC.
uint32_t TextLayout::DecodeUtf8(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return uint32_t(uint8_t(s[i])); };
    const uint32_t b0 = byte(pos);
    int extra;
    uint32_t cp;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + size_t(extra) >= s.size()) {  // cut short at the end of the text
        pos = s.size();
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const uint32_t b = byte(pos + size_t(i));
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte without consuming it, since it may start the next
            // character.
            pos += size_t(i);
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += size_t(extra) + 1;
    // Overlong forms and surrogates are not characters.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin is indexed by the count of following bytes: C0 80 decodes to 0, below the 0x80 a
    // two-byte form must reach, and is replaced.
    if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return kReplacement;
    return cp;
}

bool TextLayout::IsEmoji(uint32_t cp) {
    // The pictograph blocks, the symbol and dingbat blocks (hearts, suns, checks) and the
    // few stars, clocks and squares elsewhere that phones draw in colour.
    if (cp >= 0x1F000 && cp <= 0x1FAFF) return true;
    if (cp >= 0x2600 && cp <= 0x27BF) return true;
    switch (cp) {
        case 0x231A: case 0x231B: case 0x23F0: case 0x23F1: case 0x23F2: case 0x23F3:
        case 0x23E9: case 0x23EA: case 0x23EB: case 0x23EC:
        case 0x2B50: case 0x2B55: case 0x2B1B: case 0x2B1C: case 0x2B05: case 0x2B06: case 0x2B07:
            return true;
        default:
            return false;
    }
}

bool TextLayout::ContinuesEmoji(uint32_t cp) {
    // The zero-width joiner, the emoji selector, the keycap mark, the skin tones and the tag
    // characters used in some flags. They extend a picture already begun, so SplitRuns heeds this
    // test only inside an emoji run.
    return cp == 0x200D || cp == kVariationEmoji || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

std::vector<TextRunSpan> TextLayout::SplitRuns(std::string_view utf8) {
    std::vector<TextRunSpan> runs;
    size_t pos = 0;
    size_t lastStart = 0;  // byte offset of the previous code point
    bool previousJoins = false;  // previous code point was a zero-width joiner
    while (pos < utf8.size()) {
        const size_t start = pos;
        const uint32_t cp = DecodeUtf8(utf8, pos);
        bool emoji = IsEmoji(cp);
        const bool inEmojiRun = !runs.empty() && runs.back().emoji;
        if (ContinuesEmoji(cp) && inEmojiRun) emoji = true;
        // What follows a joiner belongs to the same picture, even if IsEmoji does not know it.
        if (previousJoins && inEmojiRun) emoji = true;
        if (cp == kVariationEmoji && !inEmojiRun && !runs.empty()) {
            // "text character + emoji selector" asks for the colour form of that character:
            // move it out of its text run into an emoji run of its own.
            TextRunSpan& text = runs.back();
            // The previous code point is the tail of the last run, so its byte length says how
            // much to cut. Example: in "Level 1" followed by FE0F and 20E3, the "1" moves out,
            // leaving "Level " as text and the digit with both marks as one emoji run.
            const size_t len = start - lastStart;
            std::string moved = text.text.substr(text.text.size() - len);
            text.text.resize(text.text.size() - len);
            // Happens when the moved character was the whole run; an empty run must not stay
            // behind.
            if (text.text.empty()) runs.pop_back();
            runs.push_back({std::move(moved), true});
            emoji = true;
        }
        if (runs.empty() || runs.back().emoji != emoji) runs.push_back({"", emoji});
        // Copies the source bytes rather than re-encoding cp, so the runs joined together give
        // back the input exactly, invalid bytes included.
        AppendUtf8(runs.back().text, utf8, start, pos);
        previousJoins = cp == 0x200D;
        lastStart = start;
    }
    return runs;
}

float TextLayout::LineWidth(std::string_view line, const TextLayoutDef& def, TextRasterizer& fonts) {
    float w = 0;
    for (const TextRunSpan& run : SplitRuns(line)) w += fonts.RunWidth(run.text, run.emoji, def.size, def.bold);
    return w;
}

std::vector<std::string> TextLayout::BreakLines(std::string_view utf8, const TextLayoutDef& def, TextRasterizer& fonts) {
    std::vector<std::string> lines;
    const auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    size_t begin = 0;
    while (true) {
        // When no newline is left, find returns npos, the largest size_t, and min turns it into
        // the end of the text.
        const size_t end = std::min(utf8.find('\n', begin), utf8.size());
        const std::string_view paragraph = utf8.substr(begin, end - begin);
        if (def.maxWidth <= 0) {
            lines.push_back(trimmed(std::string(paragraph)));
        } else {
            // Greedy: take words while the line fits; a word wider than the whole width
            // stands alone on its line rather than being cut.
            std::string line;
            size_t i = 0;
            while (i < paragraph.size()) {
                size_t j = paragraph.find(' ', i);
                j = j == std::string_view::npos ? paragraph.size() : j;
                while (j < paragraph.size() && paragraph[j] == ' ') ++j;
                // A word carries its trailing spaces, so joining words restores the original
                // spacing within a line.
                const std::string_view word = paragraph.substr(i, j - i);
                std::string candidate = line + std::string(word);
                // Measured without trailing spaces, so a space at the edge does not force a break.
                // If characters were 10 wide and maxWidth 50, "aa bb cc" would break into "aa bb",
                // exactly 50, and "cc". The test for an empty line lets an overlong first word
                // through.
                if (!line.empty() && LineWidth(trimmed(candidate), def, fonts) > def.maxWidth) {
                    lines.push_back(trimmed(line));
                    line = std::string(word);
                } else {
                    line = std::move(candidate);
                }
                i = j;
            }
            // Also runs for an empty paragraph, which keeps blank lines: "a\n\nb" gives three
            // lines, and a trailing newline gives an empty last one.
            lines.push_back(trimmed(line));
        }
        if (end >= utf8.size()) break;
        begin = end + 1;
    }
    return lines;
}

TextBlock TextLayout::Build(std::string_view utf8, const TextLayoutDef& def, TextRasterizer& fonts) {
    TextBlock block;
    // Past this point BreakLines returns at least one line, so the height formula below never sees
    // a count of zero.
    if (utf8.empty()) return block;
    const FontMetrics m = fonts.Metrics(def.size, def.bold);
    const float boxHeight = m.ascent + m.descent;
    const float step = m.lineHeight * def.lineSpacing;
    const std::vector<std::string> lines = BreakLines(utf8, def, fonts);
    struct Line {
        std::vector<PlacedRun> runs;
        float width = 0;
    };
    std::vector<Line> laid;
    for (const std::string& text : lines) {
        Line line;
        for (TextRunSpan& span : SplitRuns(text)) {
            PlacedRun run;
            run.width = fonts.RunWidth(span.text, span.emoji, def.size, def.bold);
            run.height = boxHeight;
            // For now x is the offset from the line's own start; the alignment shift is added
            // later.
            run.origin.x = line.width;
            run.text = std::move(span.text);
            run.emoji = span.emoji;
            line.width += run.width;
            line.runs.push_back(std::move(run));
        }
        block.size.x = std::max(block.size.x, line.width);
        laid.push_back(std::move(line));
    }
    block.lines = int(laid.size());
    // Spacing applies between lines, not after the last. With a step of 30 and a box height of 25,
    // three lines take 2 * 30 + 25 = 85.
    block.size.y = step * float(block.lines - 1) + boxHeight;
    for (size_t i = 0; i < laid.size(); ++i) {
        float x = 0;
        // Aligned within the widest line, not within maxWidth: if that is 200, a line of 120
        // starts at 40 when centred and at 80 when right-aligned.
        if (def.align == TextAlign::Center) x = (block.size.x - laid[i].width) * 0.5f;
        if (def.align == TextAlign::Right) x = block.size.x - laid[i].width;
        for (PlacedRun& run : laid[i].runs) {
            run.origin += Vec2{x, step * float(i)};
            block.runs.push_back(std::move(run));
        }
    }
    return block;
}

}  // namespace pl
