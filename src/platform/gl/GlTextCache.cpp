/*
 * Caches text layouts and rasterised runs under everything that affects their look, and ages both
 * by a frame counter. Layout and Run stamp an entry with the current frame on each use; EndFrame,
 * called once after the frame's drawing, drops old entries and advances the counter. References
 * and pointers handed out hold only until then.
 */
#include "platform/gl/GlTextCache.h"

#include "platform/Bitmap.h"
#include "platform/TextRasterizer.h"
#include "platform/gl/GlPixels.h"

namespace pl {

const TextBlock& GlTextCache::Layout(std::string_view text, const TextLayoutDef& def) {
    LayoutKey key{std::string(text), def.size, def.bold, def.maxWidth, def.lineSpacing, int(def.align)};
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        LayoutEntry e;
        if (fonts_) e.block = TextLayout::Build(text, def, *fonts_);
        it = layouts_.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.block;
}

const GlTextCache::Piece* GlTextCache::Run(const std::string& text, bool emoji, int size, bool bold, int outline) {
    // Emoji are keyed by their text alone, so requests at size 20 and 40 share one picture.
    RunKey key{text, emoji, emoji ? 0 : size, bold && !emoji, emoji ? 0 : outline};
    auto it = runs_.find(key);
    if (it == runs_.end()) {
        RunEntry e;
        e.piece.inPictures = emoji;
        Bitmap image;
        if (fonts_ && fonts_->Rasterize(text, emoji, size, bold, outline, image) && !image.Empty()) {
            const std::vector<uint8_t> rows = GlPixels::Rows(image);
            e.piece.region = AtlasOf(e.piece).Add(rows.data(), image.Width(), image.Height());
        }
        // A run that failed is kept too, with an invalid region, so it is not rasterised again
        // while it keeps being asked for.
        it = runs_.emplace(std::move(key), e).first;
    }
    it->second.lastUsed = frame_;
    return it->second.piece.region.Valid() ? &it->second.piece : nullptr;
}

void GlTextCache::EndFrame(int keepFrames) {
    for (auto it = runs_.begin(); it != runs_.end();) {
        // With 120 frames to keep, a run last used in frame 10 survives frame 130 and goes in 131.
        if (frame_ - it->second.lastUsed > keepFrames) {
            AtlasOf(it->second.piece).Release(it->second.piece.region);
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
    for (int page = 0; page < text_.Pages(); ++page) {
        if (!text_.Wasteful(page)) continue;
        for (auto it = runs_.begin(); it != runs_.end();) {
            const Piece& p = it->second.piece;
            // Runs on the page must go before it is emptied, even those drawn this frame, or they
            // would point at space given to others. Emoji are passed over because their page
            // numbers belong to the other atlas.
            it = !p.inPictures && p.region.page == page ? runs_.erase(it) : std::next(it);
        }
        text_.EmptyPage(page);
    }
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        it = frame_ - it->second.lastUsed > keepFrames ? layouts_.erase(it) : std::next(it);
    }
    ++frame_;
}

}  // namespace pl
