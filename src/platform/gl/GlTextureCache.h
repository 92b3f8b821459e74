#pragma once
// GL textures: pictures loaded once per path, and uploads of pictures made in memory
// (text runs). Every texture holds premultiplied alpha, so linear filtering never bleeds
// the colour of fully transparent pixels into an edge, and its rows are turned so that
// uv (0, 0) is the picture's bottom-left corner.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pl {

class Bitmap;
class Log;

struct GlTexture {
    unsigned id = 0;
    int width = 0;
    int height = 0;
};

class GlTextureCache {
public:
    GlTextureCache(std::string assetRoot, Log& log);
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // Null for a picture that cannot be read (logged once; asked again, it stays null).
    const GlTexture* Get(const std::string& path);
    const GlTexture& White() const { return white_; }
    // A soft round spot for particles that name no sprite.
    const GlTexture& Dot() const { return dot_; }

    static GlTexture Upload(const Bitmap& image, bool mipmaps);
    // The picture as GL takes it: bottom row first, alpha premultiplied.
    static std::vector<uint8_t> GlRows(const Bitmap& image);
    // The next smaller mip level of premultiplied RGBA rows, sized as GL sizes it.
    static std::vector<uint8_t> HalfLevel(const std::vector<uint8_t>& src, int w, int h, int& outW, int& outH);
    static void Release(GlTexture& texture);

private:
    std::string root_;
    Log& log_;
    GlTexture white_;
    GlTexture dot_;
    std::unordered_map<std::string, GlTexture> textures_;
};

}  // namespace pl
