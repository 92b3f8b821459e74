#pragma once
// An RGBA picture in memory, rows top-down (the first row is the top of the picture, as
// PNG files store it). Textures, screenshots and rasterised text pass through it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/MathTypes.h"

namespace pl {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color fill = Color::Clear());

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    std::vector<uint8_t>& Pixels() { return rgba_; }
    const std::vector<uint8_t>& Pixels() const { return rgba_; }
    // Four bytes RGBA at column x, row y (row 0 is the top).
    uint8_t* At(int x, int y) { return &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4]; }
    Color ColorAt(int x, int y) const;

    void Resize(int width, int height);
    void FlipVertically();

    // Reads PNG (or any format stb_image knows) as RGBA; a missing or damaged file gives
    // false with a reason and leaves the image unchanged.
    bool Load(const std::string& path, std::string* error = nullptr);
    // False (with the reason) when any byte could not be written.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    bool EncodePng(std::vector<uint8_t>& out, std::string* error = nullptr) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace pl
