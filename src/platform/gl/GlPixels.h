#pragma once
// Pictures as GL takes them: rows bottom first, so that uv (0, 0) is the picture's
// bottom-left corner, and alpha premultiplied, so that linear filtering never bleeds the
// colour of fully transparent pixels into an edge.
#include <cstdint>
#include <vector>

namespace pl {

class Bitmap;

class GlPixels {
public:
    static std::vector<uint8_t> Rows(const Bitmap& image);
    // The next smaller mip level of premultiplied RGBA rows, sized as GL sizes it.
    static std::vector<uint8_t> HalfLevel(const std::vector<uint8_t>& src, int w, int h, int& outW, int& outH);
};

}  // namespace pl
