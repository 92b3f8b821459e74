#pragma once
// One glyph at a time from a font file: the colour emoji font (its bitmap strike) and the
// UI font (letters for the lettered tiles), or a line of text (the title). Owns its SDL_ttf
// handle.
#include <memory>
#include <string>

#include "content/Image.h"

namespace pl::content {

class GlyphFont {
public:
    GlyphFont();
    ~GlyphFont();
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    // False with a reason when the file is missing or not a font.
    bool Open(const std::string& path, int pointSize, std::string* error);
    bool HasGlyph(char32_t codepoint) const;
    // The glyph in its own colours (white for monochrome fonts) on transparency; empty
    // when the font has no such glyph.
    Image Render(char32_t codepoint) const;
    // A line of UTF-8 text, white on transparency; empty when nothing could be drawn.
    Image RenderText(const std::string& utf8) const;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

}  // namespace pl::content
