#pragma once
// The meshes' pictures as layers of one array texture, so that the opaque pass binds a
// single texture for every kind of object and can draw them all in one go. Every layer
// has the same size; a picture of another size is resampled to it (the kinds' pictures
// are laid over their meshes by uv, so only the resolution changes).
//
// Layers are handed out as pictures are first drawn. When every layer is taken, the one
// drawn least recently is given to the new picture if it has not been drawn for a while
// (the previous level's kinds); otherwise the array grows, its pictures read again. It
// starts small: the heaviest level shows four pictures, and a software renderer keeps
// every layer in memory whether it is used or not (48 layers were 4 MB of the process).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pl {

class Log;

class GlTextureArray {
public:
    GlTextureArray(std::string assetRoot, Log& log, int layerSize = 128, int initialLayers = 8);
    ~GlTextureArray();
    GlTextureArray(const GlTextureArray&) = delete;
    GlTextureArray& operator=(const GlTextureArray&) = delete;

    // The layer holding the picture, marked as drawn in frame `frame`; -1 for a picture
    // that cannot be read (logged once).
    int Layer(const std::string& path, int64_t frame);
    unsigned Id() const { return id_; }
    int Capacity() const { return capacity_; }
    size_t PictureCount() const { return layerOf_.size(); }

    // Frames a picture must go undrawn before its layer may be given away.
    static constexpr int64_t kIdleFrames = 300;

private:
    struct Slot {
        std::string path;
        int64_t lastUsed = -1;
    };
    bool Allocate(int capacity);
    bool Fill(int layer, const std::string& path);

    std::string root_;
    Log& log_;
    int size_;
    int levels_;
    int capacity_ = 0;
    unsigned id_ = 0;
    std::vector<Slot> slots_;
    std::unordered_map<std::string, int> layerOf_;
    std::unordered_map<std::string, bool> unreadable_;
};

}  // namespace pl
