#include "platform/gl/GlTextCache.h"

#include "platform/Bitmap.h"
#include "platform/TextRasterizer.h"

namespace pl {

GlTextCache::~GlTextCache() {
    for (auto& [key, e] : runs_) GlTextureCache::Release(e.texture);
}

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

const GlTexture* GlTextCache::Run(const std::string& text, bool emoji, int size, bool bold, int outline) {
    RunKey key{text, emoji, emoji ? 0 : size, bold && !emoji, emoji ? 0 : outline};
    auto it = runs_.find(key);
    if (it == runs_.end()) {
        RunEntry e;
        Bitmap image;
        if (fonts_ && fonts_->Rasterize(text, emoji, size, bold, outline, image)) {
            // Emoji are drawn smaller than their strike: mipmaps keep them smooth.
            e.texture = GlTextureCache::Upload(image, emoji);
        }
        it = runs_.emplace(std::move(key), e).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture.id ? &it->second.texture : nullptr;
}

void GlTextCache::EndFrame(int keepFrames) {
    for (auto it = runs_.begin(); it != runs_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames) {
            GlTextureCache::Release(it->second.texture);
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        it = frame_ - it->second.lastUsed > keepFrames ? layouts_.erase(it) : std::next(it);
    }
    ++frame_;
}

}  // namespace pl
