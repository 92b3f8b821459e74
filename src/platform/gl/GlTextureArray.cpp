/*
 * Gives each picture path a layer of one GL array texture, with its mip levels built on the CPU.
 * Layer is the way in: a known path is answered from layerOf_, otherwise a slot is picked, or
 * Allocate doubles the array, and Fill loads and uploads the picture. slots_ leads from layer to
 * path and layerOf_ from path to layer, so the two must change together. Construction and
 * destruction issue GL commands, so a context must be current for both.
 */
#include "platform/gl/GlTextureArray.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/gl/GlPixels.h"

namespace pl {

namespace {

// Bilinear resampling to size x size, for a picture that does not match the layers.
Bitmap Resampled(const Bitmap& image, int size) {
    Bitmap out(size, size);
    const int w = image.Width(), h = image.Height();
    for (int y = 0; y < size; ++y) {
        // Maps the centre of an output row to source rows. Going from 256 to 128, row 0 gives 0.5
        // * 2 - 0.5 = 0.5, an even mix of rows 0 and 1. Going up from 64, it gives -0.25, which
        // the clamp brings back to the edge row.
        const float fy = std::clamp((float(y) + 0.5f) * float(h) / float(size) - 0.5f, 0.0f, float(h - 1));
        const int y0 = int(fy), y1 = std::min(y0 + 1, h - 1);
        const float ty = fy - float(y0);
        for (int x = 0; x < size; ++x) {
            const float fx = std::clamp((float(x) + 0.5f) * float(w) / float(size) - 0.5f, 0.0f, float(w - 1));
            const int x0 = int(fx), x1 = std::min(x0 + 1, w - 1);
            const float tx = fx - float(x0);
            uint8_t* o = out.At(x, y);
            for (int i = 0; i < 4; ++i) {
                const float top = float(image.At(x0, y0)[i]) * (1 - tx) + float(image.At(x1, y0)[i]) * tx;
                const float bottom = float(image.At(x0, y1)[i]) * (1 - tx) + float(image.At(x1, y1)[i]) * tx;
                o[i] = uint8_t(std::lround(top * (1 - ty) + bottom * ty));
            }
        }
    }
    return out;
}

}  // namespace

GlTextureArray::GlTextureArray(std::string assetRoot, Log& log, int layerSize, int initialLayers)
    : root_(std::move(assetRoot)), log_(log), size_(std::max(1, layerSize)) {
    levels_ = 1;
    // One level per halving down to 1 x 1: a size of 128 takes seven halvings, so eight levels.
    for (int s = size_; s > 1; s /= 2) ++levels_;
    Allocate(std::max(1, initialLayers));
}

GlTextureArray::~GlTextureArray() {
    if (id_) glDeleteTextures(1, &id_);
}

bool GlTextureArray::Allocate(int capacity) {
    // The old texture goes first, with all its layers, so whoever calls this on a filled array
    // must fill it again.
    if (id_) glDeleteTextures(1, &id_);
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
    for (int level = 0, s = size_; level < levels_; ++level, s = std::max(1, s / 2)) {
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, s, s, capacity, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, levels_ - 1);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    capacity_ = capacity;
    slots_.resize(size_t(capacity));
    return glGetError() == GL_NO_ERROR;
}

bool GlTextureArray::Fill(int layer, const std::string& path) {
    const std::string full = path.empty() || path.front() == '/' || root_.empty() ? path : root_ + "/" + path;
    Bitmap image;
    std::string error;
    // Loading comes before any GL call: on failure the layer keeps its former pixels, which Layer
    // relies on when it reuses a taken one.
    if (!image.Load(full, &error)) {
        log_.Error("texture: " + error);
        return false;
    }
    if (image.Width() != size_ || image.Height() != size_) image = Resampled(image, size_);
    std::vector<uint8_t> rows = GlPixels::Rows(image);
    glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int w = size_, h = size_;
    for (int level = 0; level < levels_; ++level) {
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, layer, w, h, 1, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        if (level + 1 < levels_) {
            int nw = 0, nh = 0;
            rows = GlPixels::HalfLevel(rows, w, h, nw, nh);
            w = nw;
            h = nh;
        }
    }
    return true;
}

int GlTextureArray::Layer(const std::string& path, int64_t frame) {
    if (auto it = layerOf_.find(path); it != layerOf_.end()) {
        slots_[size_t(it->second)].lastUsed = frame;
        return it->second;
    }
    if (unreadable_.count(path)) return -1;
    // A free layer, else the one drawn longest ago if it has been idle long enough.
    int layer = -1;
    // A free layer ends the search even if an idle one was already noted. With kIdleFrames at 300,
    // in frame 1000 a layer last used in frame 699 may be taken, one used in 700 may not.
    for (int i = 0; i < capacity_; ++i) {
        const Slot& s = slots_[size_t(i)];
        if (s.path.empty()) {
            layer = i;
            break;
        }
        if (frame - s.lastUsed > kIdleFrames && (layer < 0 || s.lastUsed < slots_[size_t(layer)].lastUsed)) layer = i;
    }
    if (layer < 0) {
        // Everything is in use: grow, and read the pictures in use again into the new array.
        std::vector<Slot> old = slots_;
        const int oldCapacity = capacity_;
        // This replaces the texture, so an Id() read before the call to Layer no longer names the
        // array afterwards.
        Allocate(capacity_ * 2);
        for (int i = 0; i < oldCapacity; ++i) {
            slots_[size_t(i)] = old[size_t(i)];
            if (!old[size_t(i)].path.empty()) Fill(i, old[size_t(i)].path);
        }
        // The first of the added layers: growing from 8 to 16 gives the new picture layer 8.
        layer = oldCapacity;
    }
    if (!Fill(layer, path)) {
        unreadable_[path] = true;
        return -1;
    }
    Slot& slot = slots_[size_t(layer)];
    // The former owner is forgotten only now that Fill has succeeded; after a failed load it still
    // holds its layer and its pixels.
    if (!slot.path.empty()) layerOf_.erase(slot.path);
    slot = {path, frame};
    layerOf_[path] = layer;
    return layer;
}

}  // namespace pl
