#pragma once
// Meshes on the GPU, all in one shared vertex buffer and one index buffer behind a single
// vertex array, so that a pass can draw many meshes without switching buffers (one
// indirect multi-draw where the context has it). A mesh is found by the mesh it was made
// from; each keeps a weak link to its source, so a mesh that nobody holds any more is
// dropped by Collect, which packs the buffers again (and a new mesh at the same address
// is never mistaken for it).
//
// The GPU buffers are the only copy. A new mesh is written after the others into room
// kept spare; when there is none the buffers double, their content copied on the GPU. A
// level brings its kinds one by one as they fall in, and uploading every mesh again for
// each (as a whole-buffer upload did) left a software renderer megabytes of freed buffer
// storage it did not give back. Collect copies the live ranges on the GPU and takes the
// indices from the meshes themselves, which are still alive.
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

    // Needs the GL context current: a new mesh goes to the GPU at once.
    GlMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    // Binds the shared vertex array with its instance slots pointing `firstInstance`
    // records into `buffer`.
    void Bind(unsigned buffer, size_t firstInstance);
    void Collect();
    size_t Size() const { return meshes_.size(); }
    // The buffers (MeshVertex records, smoothed normals, indices) and what they hold and
    // have room for, in vertices and indices: for reading them back.
    unsigned VertexBuffer() const { return vertexBuffer_; }
    unsigned SmoothBuffer() const { return smoothBuffer_; }
    unsigned IndexBuffer() const { return indexBuffer_; }
    size_t VertexCount() const { return vertexCount_; }
    size_t IndexCount() const { return indexCount_; }
    size_t VertexCapacity() const { return vertexCapacity_; }

private:
    // Makes room for `vertices` and `indices` in all, keeping what the buffers hold.
    void Reserve(size_t vertices, size_t indices);
    // Points the vertex array's mesh slots at the current buffers.
    void PointVertexArray();

    std::unordered_map<const Mesh*, GlMesh> meshes_;
    size_t vertexCount_ = 0;
    size_t indexCount_ = 0;
    size_t vertexCapacity_ = 0;
    size_t indexCapacity_ = 0;
    unsigned vao_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned smoothBuffer_ = 0;
    unsigned indexBuffer_ = 0;
};

}  // namespace pl
