#pragma once
// Small meshes built in code for the renderer's tests and benchmark.
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/Mesh.h"

namespace pl::test {

inline void SetColor(MeshVertex& v, const Color& c) {
    v.color[0] = uint8_t(c.r * 255);
    v.color[1] = uint8_t(c.g * 255);
    v.color[2] = uint8_t(c.b * 255);
    v.color[3] = uint8_t(c.a * 255);
}

// Puts each triangle in the file's winding: cross(b - a, c - a) points away from the
// mesh centre (the origin), the outward side.
inline void OrientOutward(Mesh& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

inline std::shared_ptr<Mesh> Sphere(float radius, int rings, int segments, Color color = Color::White()) {
    auto m = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        const float theta = 3.14159265f * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 6.2831853f * float(s) / float(segments);
            MeshVertex v;
            v.normal = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            v.position = v.normal * radius;
            v.uv = {float(s) / float(segments), 1 - float(r) / float(rings)};
            SetColor(v, color);
            m->vertices.push_back(v);
        }
    }
    const auto at = [&](int r, int s) { return uint32_t(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            if (r != 0) m->indices.insert(m->indices.end(), {at(r, s), at(r + 1, s), at(r, s + 1)});
            if (r != rings - 1) m->indices.insert(m->indices.end(), {at(r, s + 1), at(r + 1, s), at(r + 1, s + 1)});
        }
    }
    OrientOutward(*m);
    return m;
}

inline std::shared_ptr<Mesh> Box(Vec3 size, Color color = Color::White()) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes across the face.
        const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 w = glm::cross(n, u);
        const uint32_t base = uint32_t(m->vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            MeshVertex v;
            v.position = (n + u * c[0] + w * c[1]) * h;
            v.normal = n;
            v.uv = {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f};
            SetColor(v, color);
            m->vertices.push_back(v);
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    OrientOutward(*m);
    return m;
}

// One triangle in the plane z = 0 around the origin; `towardMinusZ` says which way its
// winding faces (a camera at negative z looking along +Z sees the -Z side).
inline std::shared_ptr<Mesh> FacingTriangle(bool towardMinusZ, Color color = Color::White()) {
    auto m = std::make_shared<Mesh>();
    const Vec3 p[3] = {{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}};
    for (const Vec3& q : p) {
        MeshVertex v;
        v.position = q;
        v.normal = {0, 0, towardMinusZ ? -1.0f : 1.0f};
        SetColor(v, color);
        m->vertices.push_back(v);
    }
    // cross(p1 - p0, p2 - p0) = (0, 0, -4): this order faces -Z.
    m->indices = towardMinusZ ? std::vector<uint32_t>{0, 1, 2} : std::vector<uint32_t>{0, 2, 1};
    return m;
}

}  // namespace pl::test
