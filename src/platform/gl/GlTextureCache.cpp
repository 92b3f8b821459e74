/*
 * Turns bitmaps into 2D GL textures and keeps one per path. Get loads a path on its first request
 * and stores the outcome, a failure being a texture with id 0. Upload passes the bitmap through
 * GlRows, then, if asked, derives each mip level from the one before with HalfLevel. The
 * constructor already uploads white_ and dot_, so a GL context must be current by then and again
 * at destruction, which deletes those two and the textures in textures_.
 */
#include "platform/gl/GlTextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Log.h"

namespace pl {

// Halved, rounded down, at least 1: each texel is the mean of the 2x2 texels above it, the
// last row or column repeated where an odd size leaves one out.
std::vector<uint8_t> GlTextureCache::HalfLevel(const std::vector<uint8_t>& src, int w, int h, int& outW, int& outH) {
    outW = std::max(1, w / 2);
    outH = std::max(1, h / 2);
    std::vector<uint8_t> dst(size_t(outW) * size_t(outH) * 4);
    for (int y = 0; y < outH; ++y) {
        // The clamp matters only for a side of 1, where both samples are the same row or column. A
        // width of 5 gives 2 texels, made from columns 0 to 3.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < outW; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const uint8_t* a = &src[(size_t(y0) * size_t(w) + size_t(x0)) * 4];
            const uint8_t* b = &src[(size_t(y0) * size_t(w) + size_t(x1)) * 4];
            const uint8_t* c = &src[(size_t(y1) * size_t(w) + size_t(x0)) * 4];
            const uint8_t* d = &src[(size_t(y1) * size_t(w) + size_t(x1)) * 4];
            uint8_t* o = &dst[(size_t(y) * size_t(outW) + size_t(x)) * 4];
            // Adding 2 rounds to the nearest value: 255, 255, 255 and 254 sum to 1019 and give
            // 255, not 254. The sum is done in int, so it cannot overflow a byte.
            for (int i = 0; i < 4; ++i) o[i] = uint8_t((a[i] + b[i] + c[i] + d[i] + 2) / 4);
        }
    }
    return dst;
}

std::vector<uint8_t> GlTextureCache::GlRows(const Bitmap& image) {
    const int w = image.Width(), h = image.Height();
    std::vector<uint8_t> rows(image.Pixels().size());
    const size_t stride = size_t(w) * 4;
    for (int y = 0; y < h; ++y) {
        // Output row 0 reads the picture's last row, which is how the picture is turned over.
        const uint8_t* src = image.At(0, h - 1 - y);
        uint8_t* dst = &rows[size_t(y) * stride];
        for (size_t i = 0; i < stride; i += 4) {
            const unsigned a = src[i + 3];
            // Adding 127 rounds the division by 255: 200 at alpha 128 becomes 25727 / 255 = 100.
            // Alpha 255 leaves the colour as it is, and alpha 0 makes it 0.
            dst[i + 0] = uint8_t((src[i + 0] * a + 127) / 255);
            dst[i + 1] = uint8_t((src[i + 1] * a + 127) / 255);
            dst[i + 2] = uint8_t((src[i + 2] * a + 127) / 255);
            dst[i + 3] = uint8_t(a);
        }
    }
    return rows;
}

GlTextureCache::GlTextureCache(std::string assetRoot, Log& log) : root_(std::move(assetRoot)), log_(log) {
    white_ = Upload(Bitmap(2, 2, Color::White()), false);
    Bitmap dot(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float dx = (float(x) + 0.5f - 32) / 32, dy = (float(y) + 0.5f - 32) / 32;
            const float d = std::sqrt(dx * dx + dy * dy);
            // The corners lie farther than 1 from the centre; without the clamp, pow would get a
            // negative base and return NaN. Halfway out, a is 0.5 and the stored alpha 84.
            const float a = std::clamp(1 - d, 0.0f, 1.0f);
            uint8_t* p = dot.At(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::pow(a, 1.6f) * 255);
        }
    }
    dot_ = Upload(dot, true);
}

GlTextureCache::~GlTextureCache() {
    Release(white_);
    Release(dot_);
    for (auto& [path, t] : textures_) Release(t);
}

const GlTexture* GlTextureCache::Get(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.id ? &it->second : nullptr;
    const std::string full = path.empty() || path.front() == '/' || root_.empty() ? path : root_ + "/" + path;
    Bitmap image;
    std::string error;
    GlTexture t;
    if (image.Load(full, &error)) {
        t = Upload(image, true);
    } else {
        log_.Error("texture: " + error);
    }
    // Map entries are never erased and a rehash does not move them, so a pointer from Get stays
    // good for the life of the cache.
    auto& slot = textures_[path] = t;
    return slot.id ? &slot : nullptr;
}

GlTexture GlTextureCache::Upload(const Bitmap& image, bool mipmaps) {
    GlTexture t;
    // An empty bitmap gives id 0, which Get reports as null and Release passes over.
    if (image.Empty()) return t;
    t.width = image.Width();
    t.height = image.Height();
    std::vector<uint8_t> rows = GlRows(image);
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        // Built here rather than by glGenerateMipmap: a software renderer compiles shaders
        // for that on first use, which is a good part of the start-up.
        int w = t.width, h = t.height, level = 0;
        std::vector<uint8_t> current = std::move(rows);
        // Runs until both sides are 1, the shorter one staying at 1 meanwhile: 8 x 2 goes to 4 x
        // 1, 2 x 1 and 1 x 1, so level ends at 3.
        while (w > 1 || h > 1) {
            int nw = 0, nh = 0;
            std::vector<uint8_t> next = HalfLevel(current, w, h, nw, nh);
            glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
            current = std::move(next);
            w = nw;
            h = nh;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mip levels; with level 0 alone the texture would
        // be incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
}

void GlTextureCache::Release(GlTexture& texture) {
    if (texture.id) glDeleteTextures(1, &texture.id);
    // Clearing the id makes a second Release of the same object do nothing.
    texture = {};
}

}  // namespace pl
