/*
 * Stores, samples, composites, resizes and encodes pictures held as premultiplied float pixels.
 * Straight 8-bit colour is converted on the way in by SetRgba and on the way out by GetRgba, which
 * EncodePng uses for each pixel; the steps between work on premultiplied values, so they can add
 * and average pixels directly. Reads that may fall outside the picture go through Get, while At
 * does no range check and needs valid coordinates.
 */
#include "content/Image.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace pl::content {

// Negative sizes become 0, which gives an empty picture and keeps the pixel count from wrapping
// round to a huge number.
Image::Image(int width, int height, Vec4 fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), px_(size_t(width_) * size_t(height_), fill) {}

Vec4 Image::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Vec4{0};
    return At(x, y);
}

Vec4 Image::Sample(float x, float y) const {
    // Moves from pixel-centre coordinates to indices: x = 2.0 gives 1.5, an equal mix of columns 1
    // and 2. Near the border the missing neighbours read as transparent, so the result fades out
    // there.
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const float tx = fx - float(ix), ty = fy - float(iy);
    const Vec4 a = glm::mix(Get(ix, iy), Get(ix + 1, iy), tx);
    const Vec4 b = glm::mix(Get(ix, iy + 1), Get(ix + 1, iy + 1), tx);
    return glm::mix(a, b, ty);
}

void Image::SetRgba(int x, int y, Rgba c) {
    const float a = c.a / 255.0f;
    At(x, y) = Vec4{c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a};
}

Rgba Image::GetRgba(int x, int y) const {
    const Vec4 p = At(x, y);
    // Avoids dividing by zero; a fully transparent pixel has no colour to recover.
    if (p.w <= 0.0f) return Rgba{0, 0, 0, 0};
    const float inv = 255.0f / p.w;
    return {ClampByte(p.x * inv), ClampByte(p.y * inv), ClampByte(p.z * inv), ClampByte(p.w * 255.0f)};
}

void Image::Over(const Image& src, int ox, int oy) {
    for (int y = 0; y < src.height_; ++y) {
        for (int x = 0; x < src.width_; ++x) {
            const int dx = ox + x, dy = oy + y;
            // Parts of src that hang over this picture's border are dropped, so negative offsets
            // are allowed.
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
            const Vec4 s = src.At(x, y);
            // With premultiplied colour the source is added as it stands: at alpha 0.25 it covers
            // a quarter and 0.75 of the old pixel remains.
            At(dx, dy) = s + At(dx, dy) * (1.0f - s.w);
        }
    }
}

bool Image::AlphaBounds(float threshold, int& x0, int& y0, int& x1, int& y1) const {
    // Starts with an inverted rectangle so that the first hit sets all four sides. If nothing
    // exceeds the threshold, x1 stays -1 and the result is false.
    x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (At(x, y).w > threshold) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
    }
    return x1 >= x0;
}

// Both corners are inclusive, as AlphaBounds reports them: 2 to 5 is 4 pixels wide. The rectangle
// may reach outside the picture, and that part comes out transparent.
Image Image::Crop(int x0, int y0, int x1, int y1) const {
    Image out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) out.At(x, y) = Get(x0 + x, y0 + y);
    return out;
}

Image Image::Resized(int width, int height) const {
    Image out(width, height);
    // Also guards the divisions below against a zero width or height.
    if (Empty() || out.Empty()) return out;
    const float sx = float(width_) / float(width), sy = float(height_) / float(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Box filter over the source footprint of the destination pixel, with
            // fractional coverage at its borders.
            const float fx0 = x * sx, fx1 = (x + 1) * sx, fy0 = y * sy, fy1 = (y + 1) * sy;
            Vec4 sum{0};
            float weight = 0;
            for (int iy = int(std::floor(fy0)); iy < int(std::ceil(fy1)); ++iy) {
                // Length of the overlap between source row iy and the footprint. Shrinking 3 rows
                // to 2 gives sy = 1.5, so the first output row weighs row 0 by 1 and row 1 by 0.5.
                const float wy = std::min(fy1, float(iy + 1)) - std::max(fy0, float(iy));
                if (wy <= 0) continue;
                for (int ix = int(std::floor(fx0)); ix < int(std::ceil(fx1)); ++ix) {
                    const float wx = std::min(fx1, float(ix + 1)) - std::max(fx0, float(ix));
                    if (wx <= 0) continue;
                    sum += Get(ix, iy) * (wx * wy);
                    weight += wx * wy;
                }
            }
            // Dividing by the weight actually gathered, not by the nominal area, cancels rounding
            // in the overlaps.
            out.At(x, y) = weight > 0 ? sum / weight : Vec4{0};
        }
    }
    return out;
}

void Image::BleedAndFill() {
    // Straight colours of the (mostly) opaque pixels, then grown outward one ring of
    // pixels at a time; each ring only visits the neighbours of the previous one.
    const size_t count = px_.size();
    // White is what remains if no pixel passes the opacity test: the ring starts empty, nothing
    // spreads, and a fully transparent picture turns solid white.
    std::vector<Vec3> colour(count, Vec3{1});
    // 0 is not reached yet, 1 has a final colour, 2 is waiting in the current ring.
    std::vector<uint8_t> known(count, 0);
    std::vector<size_t> ring;
    for (size_t i = 0; i < count; ++i) {
        if (px_[i].w > 0.5f) {
            // Divides out the alpha, since the colour that spreads must be straight.
            colour[i] = Vec3{px_[i]} / px_[i].w;
            known[i] = 1;
            ring.push_back(i);
        }
    }
    std::vector<size_t> next;
    while (!ring.empty()) {
        next.clear();
        for (size_t i : ring) {
            const int x = int(i % size_t(width_)), y = int(i / size_t(width_));
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                    const size_t j = size_t(ny) * size_t(width_) + size_t(nx);
                    if (known[j] == 0) {
                        known[j] = 2;  // reached by this ring; coloured below
                        next.push_back(j);
                    }
                }
            }
        }
        // Sorted so that the result never depends on visiting order.
        std::sort(next.begin(), next.end());
        for (size_t j : next) {
            const int x = int(j % size_t(width_)), y = int(j / size_t(width_));
            Vec3 sum{0};
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                    const size_t k = size_t(ny) * size_t(width_) + size_t(nx);
                    // Reads finished pixels only. A neighbour in the same ring is still marked 2,
                    // so its colour cannot leak in and make the result depend on order.
                    if (known[k] == 1) sum += colour[k], ++n;
                }
            }
            if (n > 0) colour[j] = sum / float(n);
        }
        // The whole ring is promoted after it has been coloured, never pixel by pixel.
        for (size_t j : next) known[j] = 1;
        ring.swap(next);
    }
    for (size_t i = 0; i < count; ++i) {
        // Semi-transparent edge pixels keep their own hue over the bled background.
        const Vec4 p = px_[i];
        // p is premultiplied, so this is p laid over the spread colour: at alpha 0.25 the pixel
        // gives its own quarter and colour[i] fills the other 0.75.
        px_[i] = Vec4{Vec3{p} + colour[i] * (1.0f - p.w), 1.0f};
    }
}

namespace {
// The PNG writer hands over its output through this callback; context is the vector that EncodePng
// passes in.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> Image::EncodePng() const {
    std::vector<uint8_t> rgba(size_t(width_) * size_t(height_) * 4);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // PNG stores straight alpha, so the premultiplied pixels are converted first.
            const Rgba c = GetRgba(x, y);
            uint8_t* p = &rgba[(size_t(y) * size_t(width_) + size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    std::vector<uint8_t> png;
    stbi_write_png_to_func(AppendBytes, &png, width_, height_, 4, rgba.data(), width_ * 4);
    return png;
}

}  // namespace pl::content
