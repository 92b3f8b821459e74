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
        return Key{int32_t(std::lround(p.x * 1e4f)), int32_t(std::lround(p.y * 1e4f)), int32_t(std::lround(p.z * 1e4f))};
    };
    std::unordered_map<Key, Vec3, KeyHash> sums;
    for (const auto& v : mesh.vertices) sums[keyOf(v.position)] += v.normal;
    std::vector<Vec3> out;
    out.reserve(mesh.vertices.size());
    for (const auto& v : mesh.vertices) {
        const Vec3 s = sums[keyOf(v.position)];
        const float len = glm::length(s);
        out.push_back(len > 1e-4f ? s / len : v.normal);
    }
    return out;
}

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
        Collect();
    }
    GlMesh& m = meshes_[mesh.get()];
    m.source = mesh;
    m.indexCount = int(mesh->indices.size());
    m.boundsCentre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
    for (const MeshVertex& v : mesh->vertices) {
        m.boundsRadius = std::max(m.boundsRadius, glm::length(v.position - m.boundsCentre));
    }
    m.firstVertex = vertices_.size();
    m.vertexCount = mesh->vertices.size();
    m.firstIndex = indices_.size();
    vertices_.insert(vertices_.end(), mesh->vertices.begin(), mesh->vertices.end());
    const std::vector<Vec3> smooth = SmoothNormals(*mesh);
    smooth_.insert(smooth_.end(), smooth.begin(), smooth.end());
    for (const uint32_t i : mesh->indices) indices_.push_back(uint32_t(m.firstVertex) + i);
    dirty_ = true;
    return m;
}

void GlMeshCache::Upload() {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &smoothBuffer_);
        glGenBuffers(1, &indexBuffer_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glBindBuffer(GL_ARRAY_BUFFER, smoothBuffer_);
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
        for (GLuint slot = 5; slot <= 14; ++slot) {
            glEnableVertexAttribArray(slot);
            glVertexAttribDivisor(slot, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    }
    glBindVertexArray(vao_);
    // Whole buffers at once: it happens when a level brings its kinds, not every frame.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(MeshVertex)), vertices_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, smoothBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(smooth_.size() * sizeof(Vec3)), smooth_.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
    dirty_ = false;
}

void GlMeshCache::Bind(unsigned buffer, size_t firstInstance) {
    if (dirty_ || !vao_) Upload();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(GlInstance);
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
    // Pack what is left, in the order it was added.
    std::vector<GlMesh*> live;
    for (auto& [key, m] : meshes_) live.push_back(&m);
    std::sort(live.begin(), live.end(), [](const GlMesh* a, const GlMesh* b) { return a->firstVertex < b->firstVertex; });
    std::vector<MeshVertex> vertices;
    std::vector<Vec3> smooth;
    std::vector<uint32_t> indices;
    for (GlMesh* m : live) {
        const size_t first = vertices.size();
        vertices.insert(vertices.end(), vertices_.begin() + std::ptrdiff_t(m->firstVertex),
                        vertices_.begin() + std::ptrdiff_t(m->firstVertex + m->vertexCount));
        smooth.insert(smooth.end(), smooth_.begin() + std::ptrdiff_t(m->firstVertex),
                      smooth_.begin() + std::ptrdiff_t(m->firstVertex + m->vertexCount));
        const size_t firstIndex = indices.size();
        for (int i = 0; i < m->indexCount; ++i) {
            indices.push_back(indices_[m->firstIndex + size_t(i)] - uint32_t(m->firstVertex) + uint32_t(first));
        }
        m->firstVertex = first;
        m->firstIndex = firstIndex;
    }
    vertices_ = std::move(vertices);
    smooth_ = std::move(smooth);
    indices_ = std::move(indices);
    dirty_ = true;
}

}  // namespace pl
