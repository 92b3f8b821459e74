#pragma once
// RGBA picture with premultiplied float channels: pictures are resampled and composited,
// and premultiplied alpha keeps transparent pixels from darkening the edges they touch.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/MathTypes.h"
#include "content/Rgba.h"

namespace pl::content {

class Image {
public:
    Image() = default;
    Image(int width, int height, Vec4 fill = Vec4{0});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    Vec4& At(int x, int y) { return px_[size_t(y) * size_t(width_) + size_t(x)]; }
    const Vec4& At(int x, int y) const { return px_[size_t(y) * size_t(width_) + size_t(x)]; }
    // Outside the picture reads as transparent.
    Vec4 Get(int x, int y) const;
    // Bilinear sample at a pixel-space point (pixel centres at integer + 0.5).
    Vec4 Sample(float x, float y) const;

    // Straight (not premultiplied) 8-bit colour in and out.
    void SetRgba(int x, int y, Rgba c);
    Rgba GetRgba(int x, int y) const;

    // Composites `src` over this picture with its top-left corner at (x, y).
    void Over(const Image& src, int x, int y);
    // Smallest rectangle holding every pixel whose alpha exceeds `threshold`; false when none.
    bool AlphaBounds(float threshold, int& x0, int& y0, int& x1, int& y1) const;
    Image Crop(int x0, int y0, int x1, int y1) const;
    // Area-averaged resize, for the downscales from glyph and canvas sizes.
    Image Resized(int width, int height) const;
    // Gives every transparent pixel the colour of its nearest opaque neighbours and makes
    // the whole picture opaque, so that filtering at a silhouette's edge samples the
    // picture's own edge colour instead of black.
    void BleedAndFill();

    // PNG bytes (RGBA, 8 bits per channel); deterministic for equal pictures.
    std::vector<uint8_t> EncodePng() const;

private:
    int width_ = 0, height_ = 0;
    std::vector<Vec4> px_;
};

}  // namespace pl::content
