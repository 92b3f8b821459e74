#include "platform/gl/GlTextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Log.h"

namespace pl {

GlTextureCache::GlTextureCache(std::string assetRoot, Log& log) : root_(std::move(assetRoot)), log_(log) {
    white_ = Upload(Bitmap(2, 2, Color::White()), false);
    Bitmap dot(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float dx = (float(x) + 0.5f - 32) / 32, dy = (float(y) + 0.5f - 32) / 32;
            const float d = std::sqrt(dx * dx + dy * dy);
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
    auto& slot = textures_[path] = t;
    return slot.id ? &slot : nullptr;
}

GlTexture GlTextureCache::Upload(const Bitmap& image, bool mipmaps) {
    GlTexture t;
    if (image.Empty()) return t;
    t.width = image.Width();
    t.height = image.Height();
    // GL's first row is the bottom one; premultiply on the way.
    std::vector<uint8_t> rows(image.Pixels().size());
    const size_t stride = size_t(t.width) * 4;
    for (int y = 0; y < t.height; ++y) {
        const uint8_t* src = image.At(0, t.height - 1 - y);
        uint8_t* dst = &rows[size_t(y) * stride];
        for (size_t i = 0; i < stride; i += 4) {
            const unsigned a = src[i + 3];
            dst[i + 0] = uint8_t((src[i + 0] * a + 127) / 255);
            dst[i + 1] = uint8_t((src[i + 1] * a + 127) / 255);
            dst[i + 2] = uint8_t((src[i + 2] * a + 127) / 255);
            dst[i + 3] = uint8_t(a);
        }
    }
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
}

void GlTextureCache::Release(GlTexture& texture) {
    if (texture.id) glDeleteTextures(1, &texture.id);
    texture = {};
}

}  // namespace pl
