#pragma once
// Meshes loaded from files, once each, shared by everyone who asks for the same path.
// A file that cannot be read is logged once and answers null from then on, so a missing
// asset costs one line, not one per frame.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Mesh.h"

namespace pl {

class Log;

class MeshCache {
public:
    // Relative paths are looked up under `assetRoot`.
    MeshCache(std::string assetRoot, Log& log) : root_(std::move(assetRoot)), log_(log) {}

    std::shared_ptr<const Mesh> Get(const std::string& path);
    std::string Resolve(const std::string& path) const;
    size_t Size() const { return meshes_.size(); }

private:
    std::string root_;
    Log& log_;
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> meshes_;
};

}  // namespace pl
