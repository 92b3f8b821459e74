#pragma once
// The UI's sprites in the picture atlas, each kept at the size the screen draws it at: a
// picture drawn at half its size or less is stored halved (a quarter, an eighth), which is
// what its mip levels held before, so it looks the same and takes a quarter of the memory.
// Drawn larger later, it is stored again at the size that needs; the smaller copy is
// given up.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/MathTypes.h"
#include "platform/SpriteIndex.h"
#include "platform/gl/GlAtlas.h"

namespace pl {

class Log;

class GlSpriteAtlas {
public:
    struct Picture {
        GlAtlas::Region region;
        Vec2 size{0, 0};  // the picture's own size in pixels, whatever it is stored at
        const SpriteInfo* info = nullptr;
    };

    GlSpriteAtlas(std::string assetRoot, GlAtlas& atlas, Log& log);

    // Reads the sprite index of the asset root (SpriteIndex::Load).
    void LoadIndex();
    bool Known(std::string_view name) const { return index_.Find(name) != nullptr; }
    // The sprite with its picture's size read, maybe not stored yet. Null for an unknown
    // name or a picture that cannot be read (logged once).
    const Picture* Find(std::string_view name) { return Prepare(name) ? &Prepare(name)->picture : nullptr; }
    // The sprite stored for drawing at `scale` screen pixels per picture pixel (0: not
    // known, stored whole); null as for Find.
    const Picture* Get(std::string_view name, float scale) {
        Entry* e = Prepare(name);
        return e ? Ready(*e, scale) : nullptr;
    }
    // The picture's own size; 0 x 0 when it cannot be read.
    Vec2 Size(std::string_view name);
    // Texels the sprite is stored at; 0 x 0 while it is not stored.
    Vec2 StoredSize(std::string_view name) const {
        const auto it = entries_.find(std::string(name));
        if (it == entries_.end() || it->second.halvings < 0) return {0, 0};
        return {it->second.picture.region.width, it->second.picture.region.height};
    }
    // A white texel block for plain quads, and a soft round spot for particles.
    const GlAtlas::Region& White();
    const GlAtlas::Region& Dot();

    // How much a stored picture may be magnified before it is stored larger: a little,
    // so that a pop-up growing past its size for a moment does not double its memory.
    static constexpr float kMagnify = 1.25f;
    // Halvings at most (an eighth of the picture's size).
    static constexpr int kMaxHalvings = 3;

private:
    struct Entry {
        Picture picture;
        int halvings = -1;  // of the stored copy; -1 none stored yet
        bool unreadable = false;
        std::vector<uint8_t> rows;  // read for its size and not stored yet
    };
    // The entry with its picture's size known (read once); null when unknown or unreadable.
    Entry* Prepare(std::string_view name);
    const Picture* Ready(Entry& entry, float scale);
    bool Read(Entry& entry);

    std::string root_;
    GlAtlas& atlas_;
    Log& log_;
    SpriteIndex index_;
    std::unordered_map<std::string, Entry> entries_;
    GlAtlas::Region white_;
    GlAtlas::Region dot_;
};

}  // namespace pl
