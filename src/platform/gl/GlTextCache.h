#pragma once
// Text on the GPU: each run of a laid-out string is rasterised once into a texture and
// reused while it keeps being drawn; layouts are cached the same way. Entries not drawn
// for a while are dropped, so a clock that shows a new text every second does not grow
// the cache without end.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/TextLayout.h"
#include "platform/gl/GlTextureCache.h"

namespace pl {

class TextRasterizer;

class GlTextCache {
public:
    explicit GlTextCache(TextRasterizer* fonts) : fonts_(fonts) {}
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    bool Available() const { return fonts_ != nullptr; }
    const TextBlock& Layout(std::string_view text, const TextLayoutDef& def);
    // Null when the run cannot be drawn (no emoji font, an empty run).
    const GlTexture* Run(const std::string& text, bool emoji, int size, bool bold, int outline);
    // Drops what was not used during the last `keepFrames` frames.
    void EndFrame(int keepFrames = 120);
    size_t RunCount() const { return runs_.size(); }
    size_t LayoutCount() const { return layouts_.size(); }

private:
    using RunKey = std::tuple<std::string, bool, int, bool, int>;
    using LayoutKey = std::tuple<std::string, int, bool, float, float, int>;
    struct RunEntry {
        GlTexture texture;
        int64_t lastUsed = 0;
    };
    struct LayoutEntry {
        TextBlock block;
        int64_t lastUsed = 0;
    };

    TextRasterizer* fonts_;
    int64_t frame_ = 0;
    std::map<RunKey, RunEntry> runs_;
    std::map<LayoutKey, LayoutEntry> layouts_;
};

}  // namespace pl
