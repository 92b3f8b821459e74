#pragma once
// Pictures packed side by side into the layers ("pages") of one array texture, so that a
// batch of many pictures draws with a single texture bound. Places are handed out on
// shelves: rows as tall as the tallest picture on them, filled from left to right.
//
// Each picture is framed by copies of its own edge texels and placed on a grid of
// 2^(levels - 1) texels, so that linear filtering and every mip level stay inside its
// frame, as they would in a texture of its own with clamped edges. Regions are given in
// texels of level 0; the shaders divide by the texture's size, so when the atlas grows
// (more pages, or larger ones) every region handed out stays where it was, even for
// vertices already queued in the same frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pl {

class GlAtlas {
public:
    struct Region {
        int page = -1;
        // The picture without its frame, texels of level 0; (x, y) is its bottom-left.
        float x = 0, y = 0, width = 0, height = 0;
        bool Valid() const { return page >= 0; }
    };

    // `levels` mip levels (1: none); pages start at `pageSize` squared and grow up to
    // `maxPageSize` for a picture that does not fit. `alphaOnly` keeps one byte a texel,
    // the alpha (for white pictures such as letters, whose colour the vertices bring),
    // and no mip levels.
    GlAtlas(int levels, int pageSize, int maxPageSize = 4096, bool alphaOnly = false);
    ~GlAtlas();
    GlAtlas(const GlAtlas&) = delete;
    GlAtlas& operator=(const GlAtlas&) = delete;

    // Packs a picture of `width` x `height` premultiplied RGBA texels, bottom row first (as
    // GlPixels::Rows gives them). Invalid when it cannot fit even an empty page of
    // the largest size.
    Region Add(const uint8_t* rows, int width, int height);
    // The region will not be drawn after this frame.
    void Release(const Region& region);
    // Between frames: pages whose regions are all released are emptied for new pictures.
    void EndFrame();
    // A page more than three quarters filled of which more than half is released space:
    // its owner should give up the page's remaining regions and empty it.
    bool Wasteful(int page) const;
    // Forgets every region of the page; the caller must not draw them again.
    void EmptyPage(int page);

    unsigned Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pages() const { return int(pages_.size()); }
    int Levels() const { return levels_; }
    // Texels' memory on the GPU, every level of every page.
    size_t Bytes() const;
    // Regions not released, over all pages.
    int LiveRegions() const;

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;  // where the next picture goes
    };
    struct Page {
        std::vector<Shelf> shelves;
        int top = 0;  // height taken by shelves
        int live = 0;
        int64_t usedArea = 0;
        int64_t releasedArea = 0;
    };
    // Where a framed block of w x h fits on the page, or false.
    bool Place(Page& page, int w, int h, int& x, int& y) const;
    // A new texture of the given size and page count holding everything placed so far.
    void Reallocate(int width, int height, int pages);
    int Align(int v) const { return (v + align_ - 1) / align_ * align_; }

    bool alphaOnly_;
    int levels_;
    int align_;
    int maxSize_;
    int width_;
    int height_;
    unsigned id_ = 0;
    std::vector<Page> pages_;
};

}  // namespace pl
