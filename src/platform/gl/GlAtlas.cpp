/*
 * Packs pictures into the layers of one array texture and keeps the record of used space on the
 * CPU. Add frames a picture, has Place find a shelf on one of the pages, calls Reallocate when the
 * pages must become larger or more, and uploads each mip level. Release only counts space as given
 * back; it can be used again once EndFrame or EmptyPage resets the whole page. Growing replaces
 * the texture, so Id must be read again after an Add.
 */
#include "platform/gl/GlAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/gl/GlPixels.h"

namespace pl {

// The initialisers read members set before them, so the declaration order in the class matters.
// Four levels give a grid of 1 << 3 = 8 texels, which shrinks to one texel at level 3. No GL call
// is made here; the texture comes with the first Add that fits.
GlAtlas::GlAtlas(int levels, int pageSize, int maxPageSize, bool alphaOnly)
    : alphaOnly_(alphaOnly),
      levels_(alphaOnly ? 1 : std::max(1, levels)),
      align_(1 << (levels_ - 1)),
      maxSize_(std::max(pageSize, maxPageSize)),
      width_(std::max(pageSize, 1 << (levels_ - 1))),
      height_(width_) {}

GlAtlas::~GlAtlas() {
    if (id_) glDeleteTextures(1, &id_);
}

bool GlAtlas::Place(Page& page, int w, int h, int& x, int& y) const {
    // The lowest shelf that is tall enough and has room; a new shelf above the others else.
    Shelf* best = nullptr;
    for (Shelf& s : page.shelves) {
        if (s.height >= h && s.x + w <= width_ && (!best || s.height < best->height)) best = &s;
    }
    // A much taller shelf would waste most of its height on a small picture.
    if (best && best->height > h * 2 && page.top + h <= height_) best = nullptr;
    if (!best) {
        if (page.top + h > height_ || w > width_) return false;
        page.shelves.push_back({page.top, h, 0});
        page.top += h;
        best = &page.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

void GlAtlas::Reallocate(int width, int height, int pages) {
    // The copy below needs its own read framebuffer, so the caller's binding is saved here and put
    // back afterwards.
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    unsigned next = 0;
    glGenTextures(1, &next);
    glBindTexture(GL_TEXTURE_2D_ARRAY, next);
    for (int level = 0; level < levels_; ++level) {
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, alphaOnly_ ? GL_R8 : GL_RGBA8, std::max(1, width >> level),
                     std::max(1, height >> level), pages, 0, alphaOnly_ ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    // Without this limit GL expects mip levels down to 1x1 and treats a mipmapped texture as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, levels_ - 1);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, levels_ > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (id_) {
        // The old pages are copied on the GPU, level by level, to the same places.
        unsigned fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        for (int p = 0; p < int(pages_.size()) && p < pages; ++p) {
            for (int level = 0; level < levels_; ++level) {
                glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, id_, level, p);
                glReadBuffer(GL_COLOR_ATTACHMENT0);
                // width_ and height_ still hold the old size here, so they may change only after
                // the copies.
                glCopyTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, p, 0, 0, std::max(1, width_ >> level),
                                    std::max(1, height_ >> level));
            }
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &id_);
    }
    id_ = next;
    width_ = width;
    height_ = height;
    pages_.resize(size_t(pages));
}

GlAtlas::Region GlAtlas::Add(const uint8_t* rows, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const int frame = align_;
    // With a frame of 8, a width of 20 becomes 36 and is rounded up to 40: 8 texels of frame on
    // the left and 12 on the right. Because every block is a multiple of the grid, the next place
    // on a shelf and the next shelf start on the grid too.
    const int w = Align(width + 2 * frame), h = Align(height + 2 * frame);
    if (w > maxSize_ || h > maxSize_) return {};
    // All pages share one size, so a picture too large for it enlarges every page by doubling. The
    // first Add also comes through here, as there is no texture yet.
    if (w > width_ || h > height_ || !id_) {
        int nw = width_, nh = height_;
        while (nw < w) nw *= 2;
        while (nh < h) nh *= 2;
        Reallocate(nw, nh, std::max(1, Pages()));
    }
    int page = -1, x = 0, y = 0;
    for (int p = 0; p < Pages() && page < 0; ++p) {
        if (Place(pages_[size_t(p)], w, h, x, y)) page = p;
    }
    if (page < 0) {
        Reallocate(width_, height_, Pages() + 1);
        page = Pages() - 1;
        Place(pages_[size_t(page)], w, h, x, y);
    }
    // The picture with its frame: every texel outside it repeats the nearest edge texel.
    const size_t texel = alphaOnly_ ? 1 : 4;
    std::vector<uint8_t> block(size_t(w) * size_t(h) * texel);
    for (int j = 0; j < h; ++j) {
        const int sy = std::clamp(j - frame, 0, height - 1);
        for (int i = 0; i < w; ++i) {
            const int sx = std::clamp(i - frame, 0, width - 1);
            const uint8_t* s = rows + (size_t(sy) * size_t(width) + size_t(sx)) * 4;
            uint8_t* d = &block[(size_t(j) * size_t(w) + size_t(i)) * texel];
            if (alphaOnly_) {
                *d = s[3];
            } else {
                std::copy(s, s + 4, d);
            }
        }
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
    // Rows of one byte a texel can have a length that is no multiple of 4, and GL's default
    // alignment would expect padding after them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int bw = w, bh = h;
    for (int level = 0; level < levels_; ++level) {
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, x >> level, y >> level, page, bw, bh, 1,
                        alphaOnly_ ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, block.data());
        if (level + 1 < levels_) {
            int nw = 0, nh = 0;
            block = GlPixels::HalfLevel(block, bw, bh, nw, nh);
            bw = nw;
            bh = nh;
        }
    }
    Page& p = pages_[size_t(page)];
    ++p.live;
    p.usedArea += int64_t(w) * h;
    return {page, float(x + frame), float(y + frame), float(width), float(height)};
}

void GlAtlas::Release(const Region& region) {
    if (!region.Valid() || region.page >= Pages()) return;
    Page& p = pages_[size_t(region.page)];
    if (p.live <= 0) return;
    // The same framed and aligned size that Add counted, so the two sums can be compared.
    p.releasedArea += int64_t(Align(int(region.width) + 2 * align_)) * Align(int(region.height) + 2 * align_);
    --p.live;
}

void GlAtlas::EndFrame() {
    for (Page& p : pages_) {
        if (p.live == 0 && p.usedArea > 0) p = {};
    }
}

bool GlAtlas::Wasteful(int page) const {
    if (page < 0 || page >= Pages()) return false;
    const Page& p = pages_[size_t(page)];
    // On a page 512 high the shelves must reach above 384.
    return p.top * 4 > height_ * 3 && p.releasedArea * 2 > p.usedArea;
}

void GlAtlas::EmptyPage(int page) {
    if (page >= 0 && page < Pages()) pages_[size_t(page)] = {};
}

size_t GlAtlas::Bytes() const {
    size_t bytes = 0;
    for (int level = 0; level < levels_; ++level) {
        bytes += size_t(std::max(1, width_ >> level)) * size_t(std::max(1, height_ >> level)) * (alphaOnly_ ? 1 : 4);
    }
    return id_ ? bytes * pages_.size() : 0;
}

int GlAtlas::LiveRegions() const {
    int live = 0;
    for (const Page& p : pages_) live += p.live;
    return live;
}

}  // namespace pl
