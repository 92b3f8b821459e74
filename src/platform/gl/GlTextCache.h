#pragma once
// Text on the GPU: each run of a laid-out string is rasterised once into an atlas and
// reused while it keeps being drawn; layouts are cached the same way. Letters go into the
// text atlas (no mip levels: text is drawn at the size it was set at; alpha only: the
// rasteriser sets them white); emoji, drawn
// smaller than their strike, go into the picture atlas beside the sprites for its mip
// levels. Entries not drawn for a while are dropped and their atlas space given back, so a
// clock that shows a new text every second does not grow either without end.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/TextLayout.h"
#include "platform/gl/GlAtlas.h"

namespace pl {

class TextRasterizer;

class GlTextCache {
public:
    struct Piece {
        GlAtlas::Region region;  // its width and height are the rasterised size
        bool inPictures = false;  // in the picture atlas (emoji), else the text atlas
    };

    GlTextCache(TextRasterizer* fonts, GlAtlas& pictures, GlAtlas& text)
        : fonts_(fonts), pictures_(pictures), text_(text) {}
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    bool Available() const { return fonts_ != nullptr; }
    const TextBlock& Layout(std::string_view text, const TextLayoutDef& def);
    // Null when the run cannot be drawn (no emoji font, an empty run, too large for the atlas).
    const Piece* Run(const std::string& text, bool emoji, int size, bool bold, int outline);
    // Drops what was not used during the last `keepFrames` frames, and gives up text
    // atlas pages that have become mostly dropped space (their runs are set again when
    // next drawn).
    void EndFrame(int keepFrames = 120);
    size_t RunCount() const { return runs_.size(); }
    size_t LayoutCount() const { return layouts_.size(); }

private:
    using RunKey = std::tuple<std::string, bool, int, bool, int>;
    using LayoutKey = std::tuple<std::string, int, bool, float, float, int>;
    struct RunEntry {
        Piece piece;
        int64_t lastUsed = 0;
    };
    struct LayoutEntry {
        TextBlock block;
        int64_t lastUsed = 0;
    };
    GlAtlas& AtlasOf(const Piece& piece) { return piece.inPictures ? pictures_ : text_; }

    TextRasterizer* fonts_;
    GlAtlas& pictures_;
    GlAtlas& text_;
    int64_t frame_ = 0;
    std::map<RunKey, RunEntry> runs_;
    std::map<LayoutKey, LayoutEntry> layouts_;
};

}  // namespace pl
