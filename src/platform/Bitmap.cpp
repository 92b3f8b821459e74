/*
 * Stores a picture as tightly packed four-byte pixels and moves it to and from image files through
 * stb. Width, height and buffer have to change together, because pixel offsets and the encoder's
 * row length are computed from the width. Saving encodes into memory before the file is opened, so
 * a picture that cannot be encoded does not disturb an existing file.
 */
#include "platform/Bitmap.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

// Static linkage keeps these copies of stb private to this file, so another part of the
// program may carry its own without clashing symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace pl {

namespace {
// Clamped first, since converting an out-of-range float to a byte is undefined. Adding 0.5 rounds
// to nearest: 0.5 becomes 127.5, then 128.
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Bitmap::Bitmap(int width, int height, Color fill) {
    Resize(width, height);
    const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < rgba_.size(); i += 4) std::memcpy(&rgba_[i], px, 4);
}

Color Bitmap::ColorAt(int x, int y) const {
    const uint8_t* p = At(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Old pixels are not kept: the whole buffer becomes transparent black. Negative sizes count as
// zero, and the factors are widened before multiplying so that a large picture does not overflow
// int.
void Bitmap::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    rgba_.assign(size_t(width_) * size_t(height_) * 4, 0);
}

void Bitmap::FlipVertically() {
    const size_t row = size_t(width_) * 4;
    std::vector<uint8_t> tmp(row);
    // Stops at half the height, or the rows would be swapped back. With 5 rows, 0 and 4 then 1 and
    // 3 trade places, and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = &rgba_[size_t(y) * row];
        uint8_t* b = &rgba_[size_t(height_ - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

bool Bitmap::Load(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = "cannot read image " + path + ": " + stbi_failure_reason();
        return false;
    }
    width_ = w;
    height_ = h;
    // The decoded pixels belong to stb, so they are copied before being released.
    rgba_.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return true;
}

bool Bitmap::EncodePng(std::vector<uint8_t>& out, std::string* error) const {
    out.clear();
    if (Empty()) {
        if (error) *error = "cannot encode an empty image";
        return false;
    }
    // stb takes a plain function pointer, so the lambda captures nothing and reaches the vector
    // through context. It appends, so output delivered in several pieces still ends up in order.
    const auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &out, width_, height_, 4, rgba_.data(), width_ * 4)) {
        if (error) *error = "cannot encode the image as PNG";
        return false;
    }
    return true;
}

bool Bitmap::SavePng(const std::string& path, std::string* error) const {
    std::vector<uint8_t> png;
    if (!EncodePng(png, error)) {
        if (error) *error += " for " + path;
        return false;
    }
    // The writer of stb reports nothing about the disk; every step is checked here, so a
    // full disk is an error rather than a truncated picture answered as written.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    // Saved before fclose, which may overwrite errno. The file is closed even after a failed
    // write, and the message then reports the earlier error.
    const int err = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(written ? errno : err);
        return false;
    }
    return true;
}

}  // namespace pl
