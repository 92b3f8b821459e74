#pragma once
// Meshes on the GPU, all in one shared vertex buffer and one index buffer behind a single
// vertex array, so that a pass can draw many meshes without switching buffers (one
// indirect multi-draw where the context has it). A mesh is found by the mesh it was made
// from; each keeps a weak link to its source, so a mesh that nobody holds any more is
// dropped by Collect, which packs the buffers again (and a new mesh at the same address
// is never mistaken for it).
//
// Indices are stored already offset to the mesh's first vertex, so a draw needs only the
// mesh's first index: no base-vertex call, which OpenGL ES 3.0 lacks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Mesh.h"

namespace pl {

// One instance as the shaders read it (attribute slots 5-14).
struct GlInstance {
    float model[16];
    float normal[9];
    float tint[4];
    float outline[4];  // colour, width in pixels
    float layer = -1;  // picture layer in the mesh texture array; -1 for none
};

struct GlMesh {
    size_t firstIndex = 0;  // in the shared index buffer
    int indexCount = 0;
    size_t firstVertex = 0;
    size_t vertexCount = 0;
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
    // Brings the GPU buffers up to date with the meshes added since, and binds the shared
    // vertex array with its instance slots pointing `firstInstance` records into `buffer`.
    void Bind(unsigned buffer, size_t firstInstance);
    void Collect();
    size_t Size() const { return meshes_.size(); }

private:
    void Upload();

    std::unordered_map<const Mesh*, GlMesh> meshes_;
    // What the GPU buffers hold, kept so that they can be packed and uploaded again.
    std::vector<MeshVertex> vertices_;
    std::vector<Vec3> smooth_;
    std::vector<uint32_t> indices_;
    bool dirty_ = false;
    unsigned vao_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned smoothBuffer_ = 0;
    unsigned indexBuffer_ = 0;
};

}  // namespace pl
