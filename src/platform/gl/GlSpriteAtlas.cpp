/*
 * Loads sprites on demand and keeps one copy of each in the shared atlas, reduced to suit the
 * scale it is drawn at. A lookup goes through Prepare, which finds or makes the entry and reads
 * the picture for its size; Ready then halves the waiting pixels, stores them and drops them from
 * memory. LoadIndex has to run first, since names are resolved through the index. Entries are not
 * erased, so a returned Picture stays in place, but a later call at a larger scale may change its
 * region.
 */
#include "platform/gl/GlSpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/gl/GlPixels.h"

namespace pl {

GlSpriteAtlas::GlSpriteAtlas(std::string assetRoot, GlAtlas& atlas, Log& log)
    : root_(std::move(assetRoot)), atlas_(atlas), log_(log) {}

void GlSpriteAtlas::LoadIndex() {
    if (!root_.empty()) index_.Load(root_, log_);
}

bool GlSpriteAtlas::Read(Entry& entry) {
    const std::string& path = entry.picture.info->path;
    // An absolute path, or any path when there is no asset root, is used as it stands.
    const std::string full = path.empty() || path.front() == '/' || root_.empty() ? path : root_ + "/" + path;
    Bitmap image;
    std::string error;
    if (!image.Load(full, &error)) {
        log_.Error("texture: " + error);
        entry.unreadable = true;
        return false;
    }
    entry.picture.size = Vec2{float(image.Width()), float(image.Height())};
    entry.rows = GlPixels::Rows(image);
    return true;
}

GlSpriteAtlas::Entry* GlSpriteAtlas::Prepare(std::string_view name) {
    auto it = entries_.find(std::string(name));
    if (it == entries_.end()) {
        const SpriteInfo* info = index_.Find(name);
        // An unknown name leaves no entry behind, so it is looked up in the index again each time.
        if (!info) return nullptr;
        it = entries_.emplace(std::string(name), Entry{}).first;
        it->second.picture.info = info;
    }
    Entry& e = it->second;
    if (e.unreadable) return nullptr;
    // Pixels are read only when nothing is stored and none are waiting; a stored sprite has given
    // up its rows but still knows its size.
    if (e.halvings < 0 && e.rows.empty() && !Read(e)) return nullptr;
    return &e;
}

const GlSpriteAtlas::Picture* GlSpriteAtlas::Ready(Entry& e, float scale) {
    // The most halvings that still leave enough texels for `scale` (a little magnification
    // allowed), never below a few texels; a scale that is not known keeps the picture whole.
    int halvings = 0;
    if (scale > 0) {
        const float side = std::min(e.picture.size.x, e.picture.size.y);
        // With scale 0.3 and a 64 texel side, one halving allows 0.625 and two allow 0.3125, but
        // three only 0.156, so two are taken and 16 texels are stored. A side of 20 stops at two
        // as well, because a third would leave 2.5.
        while (halvings < kMaxHalvings && std::ldexp(kMagnify, -(halvings + 1)) >= scale &&
               std::ldexp(side, -(halvings + 1)) >= 4) {
            ++halvings;
        }
    }
    // A copy with the same or fewer halvings has texels enough, so a sprite is only ever stored
    // again larger, not smaller.
    if (e.halvings >= 0 && halvings >= e.halvings) return &e.picture;
    if (e.rows.empty() && !Read(e)) return nullptr;
    int w = int(e.picture.size.x), h = int(e.picture.size.y);
    std::vector<uint8_t> rows = std::move(e.rows);
    e.rows = {};
    for (int i = 0; i < halvings; ++i) {
        int nw = 0, nh = 0;
        rows = GlPixels::HalfLevel(rows, w, h, nw, nh);
        w = nw;
        h = nh;
    }
    const GlAtlas::Region region = atlas_.Add(rows.data(), w, h);
    if (!region.Valid()) {
        log_.Error("sprites: \"" + e.picture.info->path + "\" does not fit the atlas");
        e.unreadable = true;
        return nullptr;
    }
    // The smaller copy may still be drawn by vertices queued earlier in this frame; the
    // atlas only reuses its space once a whole page is given up.
    atlas_.Release(e.picture.region);
    e.picture.region = region;
    e.halvings = halvings;
    return &e.picture;
}

Vec2 GlSpriteAtlas::Size(std::string_view name) {
    const Entry* e = Prepare(name);
    return e ? e->picture.size : Vec2{0, 0};
}

const GlAtlas::Region& GlSpriteAtlas::White() {
    if (!white_.Valid()) {
        // Every byte is 255, opaque white, so multiplying by it leaves the vertex colour
        // unchanged.
        const std::vector<uint8_t> rows(2 * 2 * 4, 255);
        white_ = atlas_.Add(rows.data(), 2, 2);
    }
    return white_;
}

const GlAtlas::Region& GlSpriteAtlas::Dot() {
    if (!dot_.Valid()) {
        Bitmap dot(64, 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const float dx = (float(x) + 0.5f - 32) / 32, dy = (float(y) + 0.5f - 32) / 32;
                // Falls from nearly 1 at the centre to 0 at the edge of the circle and stays 0 in
                // the corners; the power below steepens it, so halfway out, 0.5 becomes an alpha
                // of about 84.
                const float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                uint8_t* p = dot.At(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = uint8_t(std::pow(a, 1.6f) * 255);
            }
        }
        const std::vector<uint8_t> rows = GlPixels::Rows(dot);
        dot_ = atlas_.Add(rows.data(), 64, 64);
    }
    return dot_;
}

}  // namespace pl
