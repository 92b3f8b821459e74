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
    for (auto& [key, m] : meshes_) Release(m);
}

void GlMeshCache::Release(GlMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    const GLuint buffers[3] = {m.vertexBuffer, m.smoothBuffer, m.indexBuffer};
    glDeleteBuffers(3, buffers);
    m = {};
}

GlMesh& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        if (it->second.source.lock() == mesh) return it->second;
        Release(it->second);  // the old mesh died and a new one took its address
    }
    GlMesh& m = meshes_[mesh.get()];
    m.source = mesh;
    m.indexCount = int(mesh->indices.size());
    m.boundsCentre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
    for (const MeshVertex& v : mesh->vertices) {
        m.boundsRadius = std::max(m.boundsRadius, glm::length(v.position - m.boundsCentre));
    }
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);

    glGenBuffers(1, &m.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(MeshVertex)), mesh->vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));

    const std::vector<Vec3> smooth = SmoothNormals(*mesh);
    glGenBuffers(1, &m.smoothBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.smoothBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(smooth.size() * sizeof(Vec3)), smooth.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);

    for (GLuint slot = 5; slot <= 13; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }

    glGenBuffers(1, &m.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    return m;
}

void GlMeshCache::BindInstances(const GlMesh& mesh, unsigned buffer, size_t firstInstance) {
    glBindVertexArray(mesh.vao);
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
}

void GlMeshCache::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pl
