#pragma once
// Meshes on the GPU, one vertex array per mesh, found by the mesh they were made from.
// Each keeps a weak link to its source, so a mesh that nobody holds any more has its
// buffers freed by Collect (and a new mesh at the same address is never mistaken for it).
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/Mesh.h"

namespace pl {

// One instance as the shaders read it (attribute slots 5-13).
struct GlInstance {
    float model[16];
    float normal[9];
    float tint[4];
    float outline[4];  // colour, width in pixels
};

struct GlMesh {
    unsigned vao = 0;
    unsigned vertexBuffer = 0;
    unsigned smoothBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
    // A sphere around every vertex, in the mesh's own space, to leave out what a view
    // cannot see.
    Vec3 boundsCentre{0, 0, 0};
    float boundsRadius = 0;
    std::weak_ptr<const Mesh> source;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    GlMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    // Points the mesh's instance slots at `buffer`, starting `firstInstance` records in.
    static void BindInstances(const GlMesh& mesh, unsigned buffer, size_t firstInstance);
    void Collect();
    size_t Size() const { return meshes_.size(); }

private:
    static void Release(GlMesh& mesh);
    std::unordered_map<const Mesh*, GlMesh> meshes_;
};

}  // namespace pl
