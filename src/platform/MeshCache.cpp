/*
 * Looks the path up in a map exactly as given and, on a miss, resolves it against the root and
 * loads the mesh.
 */
#include "platform/MeshCache.h"

#include "platform/Log.h"

namespace pl {

std::string MeshCache::Resolve(const std::string& path) const {
    if (path.empty() || path.front() == '/' || root_.empty()) return path;
    return root_ + "/" + path;
}

std::shared_ptr<const Mesh> MeshCache::Get(const std::string& path) {
    if (auto it = meshes_.find(path); it != meshes_.end()) return it->second;
    auto mesh = std::make_shared<Mesh>();
    std::string error;
    std::shared_ptr<const Mesh> result;
    if (mesh->Load(Resolve(path), &error)) {
        result = std::move(mesh);
    } else {
        log_.Error("mesh: " + error);
    }
    // Reached after a failed load as well: the stored null is what keeps the next call from
    // reading and logging again.
    meshes_.emplace(path, result);
    return result;
}

}  // namespace pl
