#pragma once
// Turns runs of text into pictures for the renderer. A run is set either in the UI font
// or, for emoji, in the colour emoji font; the text layout decides which (TextLayout.h).
#include <string_view>

namespace pl {

class Bitmap;

struct FontMetrics {
    float ascent = 0;      // pixels above the baseline
    float descent = 0;     // pixels below it, positive
    float lineHeight = 0;  // distance between baselines
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;

    virtual FontMetrics Metrics(int size, bool bold) = 0;
    // Advance width in pixels of the run at that font size; an emoji run is measured at
    // the size it is drawn at, next to text of `size`.
    virtual float RunWidth(std::string_view utf8, bool emoji, int size, bool bold) = 0;
    // Text runs come out white on transparent at `size`, widened by `outline` pixels on
    // each side when that is not 0 (the outline ring alone); emoji runs come out in
    // colour at the emoji font's own size and are scaled when drawn. False when nothing
    // could be drawn (an empty run, a missing font).
    virtual bool Rasterize(std::string_view utf8, bool emoji, int size, bool bold, int outline, Bitmap& out) = 0;
};

}  // namespace pl
