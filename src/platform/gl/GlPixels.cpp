/*
 * Turns a Bitmap into premultiplied rows in GL's bottom-up order and shrinks such rows to the next
 * mip level. Both methods work on tightly packed texels of four bytes and return a new vector.
 * They keep no state, so HalfLevel can be fed its own result for each further level, as GlAtlas
 * does.
 */
#include "platform/gl/GlPixels.h"

#include <algorithm>
#include <vector>

#include "platform/Bitmap.h"

namespace pl {

// Halved, rounded down, at least 1: each texel is the mean of the 2x2 texels above it, the
// last row or column repeated where an odd size leaves one out.
std::vector<uint8_t> GlPixels::HalfLevel(const std::vector<uint8_t>& src, int w, int h, int& outW, int& outH) {
    outW = std::max(1, w / 2);
    outH = std::max(1, h / 2);
    std::vector<uint8_t> dst(size_t(outW) * size_t(outH) * 4);
    for (int y = 0; y < outH; ++y) {
        // A height of 1 has no second row, so both indices give row 0 and it counts twice.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < outW; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const uint8_t* a = &src[(size_t(y0) * size_t(w) + size_t(x0)) * 4];
            const uint8_t* b = &src[(size_t(y0) * size_t(w) + size_t(x1)) * 4];
            const uint8_t* c = &src[(size_t(y1) * size_t(w) + size_t(x0)) * 4];
            const uint8_t* d = &src[(size_t(y1) * size_t(w) + size_t(x1)) * 4];
            uint8_t* o = &dst[(size_t(y) * size_t(outW) + size_t(x)) * 4];
            // Adding 2 rounds to the nearest value: a sum of 6 gives 2, not 1.
            for (int i = 0; i < 4; ++i) o[i] = uint8_t((a[i] + b[i] + c[i] + d[i] + 2) / 4);
        }
    }
    return dst;
}

std::vector<uint8_t> GlPixels::Rows(const Bitmap& image) {
    const int w = image.Width(), h = image.Height();
    std::vector<uint8_t> rows(image.Pixels().size());
    const size_t stride = size_t(w) * 4;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = image.At(0, h - 1 - y);
        uint8_t* dst = &rows[size_t(y) * stride];
        for (size_t i = 0; i < stride; i += 4) {
            const unsigned a = src[i + 3];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
            // Alpha 255 leaves a colour unchanged and alpha 0 turns it to 0.
            dst[i + 0] = uint8_t((src[i + 0] * a + 127) / 255);
            dst[i + 1] = uint8_t((src[i + 1] * a + 127) / 255);
            dst[i + 2] = uint8_t((src[i + 2] * a + 127) / 255);
            dst[i + 3] = uint8_t(a);
        }
    }
    return rows;
}

}  // namespace pl
