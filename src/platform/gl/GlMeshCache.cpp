/*
 * Uploads meshes into shared vertex, smoothed-normal and index buffers and sets up the vertex
 * array that draws them with per-instance data. Get looks a mesh up or appends it after Reserve
 * has made room, and Bind points the instance slots at a buffer of records. Collect drops meshes
 * whose source is gone and closes the gaps they leave. The vertex array remembers buffer names, so
 * code that replaces a buffer must end in PointVertexArray. Offsets copied out of a GlMesh go
 * stale when Collect moves the meshes, which a call to Get can also cause.
 */
#include "platform/gl/GlMeshCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pl {

namespace {

// Normals averaged over every vertex at one position, so that a hull pushed out along
// them stays closed at hard edges (a cube's split corners would otherwise tear apart).
std::vector<Vec3> SmoothNormals(const Mesh& mesh) {
    struct Key {
        int32_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return size_t(k.x) * 73856093u ^ size_t(k.y) * 19349663u ^ size_t(k.z) * 83492791u;
        }
    };
    const auto keyOf = [](const Vec3& p) {
        // Positions are rounded to 1/10000 of a unit so that tiny differences still share a key:
        // 0.50001 and 0.5 both give 5000.
        return Key{int32_t(std::lround(p.x * 1e4f)), int32_t(std::lround(p.y * 1e4f)), int32_t(std::lround(p.z * 1e4f))};
    };
    std::unordered_map<Key, Vec3, KeyHash> sums;
    for (const auto& v : mesh.vertices) sums[keyOf(v.position)] += v.normal;
    std::vector<Vec3> out;
    out.reserve(mesh.vertices.size());
    for (const auto& v : mesh.vertices) {
        const Vec3 s = sums[keyOf(v.position)];
        const float len = glm::length(s);
        // At a cube corner (1,0,0), (0,1,0) and (0,0,1) sum to (1,1,1), which becomes about 0.577
        // on each axis. Normals that cancel out leave no direction to scale, so the vertex keeps
        // its own.
        out.push_back(len > 1e-4f ? s / len : v.normal);
    }
    return out;
}

// Writes through the copy target, which no vertex array keeps: the element binding would.
void Write(GLuint buffer, size_t offset, size_t bytes, const void* data) {
    if (bytes == 0) return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(offset), GLsizeiptr(bytes), data);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

// Copies `bytes` from one buffer to another on the GPU.
void Copy(GLuint from, GLuint to, size_t fromOffset, size_t toOffset, size_t bytes) {
    if (bytes == 0) return;
    glBindBuffer(GL_COPY_READ_BUFFER, from);
    glBindBuffer(GL_COPY_WRITE_BUFFER, to);
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, GLintptr(fromOffset), GLintptr(toOffset),
                        GLsizeiptr(bytes));
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

// A new buffer of `capacity` bytes holding the first `used` bytes of `buffer` (copied on
// the GPU), which it replaces.
GLuint Grown(GLuint buffer, size_t used, size_t capacity) {
    GLuint grown = 0;
    glGenBuffers(1, &grown);
    glBindBuffer(GL_COPY_WRITE_BUFFER, grown);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(capacity), nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    // With no buffer to replace this only allocates, which is how Collect uses it.
    if (buffer) {
        Copy(buffer, grown, 0, 0, used);
        glDeleteBuffers(1, &buffer);
    }
    return grown;
}

// Room for the first meshes of a level without growing at once.
constexpr size_t kFirstVertices = 16384;
constexpr size_t kFirstIndices = 32768;

}  // namespace

GlMeshCache::~GlMeshCache() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    const GLuint buffers[3] = {vertexBuffer_, smoothBuffer_, indexBuffer_};
    glDeleteBuffers(3, buffers);
}

GlMesh& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        if (it->second.source.lock() == mesh) return it->second;
        it->second.source.reset();  // the old mesh died and a new one took its address
        // Collect erases the entry, so `it` must not be used after this; the mesh is then added
        // below like a new one.
        Collect();
    }
    const size_t vertices = mesh->vertices.size(), indexCount = mesh->indices.size();
    // Reserve copies vertexCount_ and indexCount_ elements when it grows a buffer, so the counts
    // are raised only after the new data is written.
    Reserve(vertexCount_ + vertices, indexCount_ + indexCount);
    GlMesh& m = meshes_[mesh.get()];
    m.source = mesh;
    m.indexCount = int(indexCount);
    m.boundsCentre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
    for (const MeshVertex& v : mesh->vertices) {
        // The centre is that of the bounding box, while the radius reaches only to the farthest
        // vertex, which can be less than half the box's diagonal.
        m.boundsRadius = std::max(m.boundsRadius, glm::length(v.position - m.boundsCentre));
    }
    m.firstVertex = vertexCount_;
    m.vertexCount = vertices;
    m.firstIndex = indexCount_;
    const std::vector<Vec3> smooth = SmoothNormals(*mesh);
    std::vector<uint32_t> indices;
    indices.reserve(indexCount);
    // A mesh that starts at vertex 300 stores its index 5 as 305.
    for (const uint32_t i : mesh->indices) indices.push_back(uint32_t(m.firstVertex) + i);
    Write(vertexBuffer_, m.firstVertex * sizeof(MeshVertex), vertices * sizeof(MeshVertex), mesh->vertices.data());
    Write(smoothBuffer_, m.firstVertex * sizeof(Vec3), vertices * sizeof(Vec3), smooth.data());
    Write(indexBuffer_, m.firstIndex * sizeof(uint32_t), indexCount * sizeof(uint32_t), indices.data());
    vertexCount_ += vertices;
    indexCount_ += indexCount;
    return m;
}

void GlMeshCache::Reserve(size_t vertices, size_t indices) {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        // Slots 0 to 4 advance per vertex, 5 to 14 per instance. These settings live in the vertex
        // array, so they are made once and outlast a change of buffers.
        for (GLuint slot = 0; slot <= 14; ++slot) glEnableVertexAttribArray(slot);
        for (GLuint slot = 5; slot <= 14; ++slot) glVertexAttribDivisor(slot, 1);
        glBindVertexArray(0);
    }
    bool moved = false;
    if (!vertexBuffer_ || vertices > vertexCapacity_) {
        // Doubling keeps copies rare: a first mesh of 20000 vertices gets exactly that much room,
        // and one vertex more makes it 40000. Both per-vertex buffers share this capacity, so they
        // must grow together.
        const size_t capacity = std::max({vertices, vertexCapacity_ * 2, kFirstVertices});
        vertexBuffer_ = Grown(vertexBuffer_, vertexCount_ * sizeof(MeshVertex), capacity * sizeof(MeshVertex));
        smoothBuffer_ = Grown(smoothBuffer_, vertexCount_ * sizeof(Vec3), capacity * sizeof(Vec3));
        vertexCapacity_ = capacity;
        moved = true;
    }
    if (!indexBuffer_ || indices > indexCapacity_) {
        const size_t capacity = std::max({indices, indexCapacity_ * 2, kFirstIndices});
        indexBuffer_ = Grown(indexBuffer_, indexCount_ * sizeof(uint32_t), capacity * sizeof(uint32_t));
        indexCapacity_ = capacity;
        moved = true;
    }
    if (moved) PointVertexArray();
}

void GlMeshCache::PointVertexArray() {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = sizeof(MeshVertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindBuffer(GL_ARRAY_BUFFER, smoothBuffer_);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // The element binding is part of the vertex array, so the array is unbound while indexBuffer_
    // is still bound. GL_ARRAY_BUFFER is not part of it; each slot took its buffer when its
    // pointer was set.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Leaves the vertex array and `buffer` bound for the draws that follow.
void GlMeshCache::Bind(unsigned buffer, size_t firstInstance) {
    if (!vao_) Reserve(0, 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(GlInstance);
    // The first record goes into the pointers, so the draw call needs no base instance. A
    // GlInstance is 34 floats or 136 bytes, so firstInstance 10 begins at byte 1360, and slot 10,
    // the second three floats of `normal`, at 1360 + 64 + 12 = 1436.
    const size_t base = firstInstance * sizeof(GlInstance);
    const auto at = [&](size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttribPointer(5 + i, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlInstance, model) + i * 16));
    }
    for (GLuint i = 0; i < 3; ++i) {
        glVertexAttribPointer(9 + i, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlInstance, normal) + i * 12));
    }
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlInstance, tint)));
    glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlInstance, outline)));
    glVertexAttribPointer(14, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlInstance, layer)));
}

void GlMeshCache::Collect() {
    bool any = false;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            it = meshes_.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    if (!any) return;
    // Pack what is left, in the order it was added, into new buffers just large enough.
    std::vector<GlMesh*> live;
    size_t vertices = 0, indexCount = 0;
    for (auto& [key, m] : meshes_) {
        live.push_back(&m);
        vertices += m.vertexCount;
        indexCount += size_t(m.indexCount);
    }
    std::sort(live.begin(), live.end(), [](const GlMesh* a, const GlMesh* b) { return a->firstVertex < b->firstVertex; });
    const GLuint oldVertices = vertexBuffer_, oldSmooth = smoothBuffer_;
    // The ranges go to new buffers because a GL copy within one buffer must not overlap itself.
    // Room for one element is kept even when no mesh is left.
    vertexBuffer_ = Grown(0, 0, std::max<size_t>(vertices, 1) * sizeof(MeshVertex));
    smoothBuffer_ = Grown(0, 0, std::max<size_t>(vertices, 1) * sizeof(Vec3));
    std::vector<uint32_t> indices;
    indices.reserve(indexCount);
    size_t first = 0;
    for (GlMesh* m : live) {
        // firstVertex is still the old offset here and may be replaced only after both copies.
        Copy(oldVertices, vertexBuffer_, m->firstVertex * sizeof(MeshVertex), first * sizeof(MeshVertex),
             m->vertexCount * sizeof(MeshVertex));
        Copy(oldSmooth, smoothBuffer_, m->firstVertex * sizeof(Vec3), first * sizeof(Vec3), m->vertexCount * sizeof(Vec3));
        // Not expired above, and nothing has run since that could let it go.
        const std::shared_ptr<const Mesh> source = m->source.lock();
        m->firstIndex = indices.size();
        // Indices carry the vertex offset, so for a mesh that moves from 300 to 100 the stored 305
        // must become 105; copying the old index buffer would not do.
        for (const uint32_t i : source->indices) indices.push_back(uint32_t(first) + i);
        m->firstVertex = first;
        first += m->vertexCount;
    }
    const GLuint dead[3] = {oldVertices, oldSmooth, indexBuffer_};
    glDeleteBuffers(3, dead);
    indexBuffer_ = Grown(0, 0, std::max<size_t>(indices.size(), 1) * sizeof(uint32_t));
    Write(indexBuffer_, 0, indices.size() * sizeof(uint32_t), indices.data());
    // No spare room is kept, so the next mesh with any vertices makes Reserve grow the buffers
    // again.
    vertexCount_ = vertexCapacity_ = vertices;
    indexCount_ = indexCapacity_ = indices.size();
    PointVertexArray();
}

}  // namespace pl
