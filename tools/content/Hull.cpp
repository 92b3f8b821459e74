/*
 * Picks a small set of extreme mesh vertices by sweeping directions over a sphere and keeping the
 * furthest vertex along each.
 */
#include "content/Hull.h"

#include <algorithm>
#include <cmath>

namespace pl::content {

std::vector<Vec3> Hull::SupportPoints(const MeshBuilder& mesh, int count) {
    std::vector<Vec3> points;
    const auto& vertices = mesh.Vertices();
    if (vertices.empty()) return points;
    // Turning by the golden angle at each step keeps successive directions from lining up.
    const float golden = 3.14159265358979f * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < count; ++i) {
        // Fibonacci sphere: even coverage without clumping at the poles.
        const float y = 1.0f - 2.0f * (float(i) + 0.5f) / float(count);
        const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const Vec3 d{r * std::cos(golden * float(i)), y, r * std::sin(golden * float(i))};
        size_t best = 0;
        float bestDot = glm::dot(vertices[0].position, d);
        for (size_t v = 1; v < vertices.size(); ++v) {
            const float dot = glm::dot(vertices[v].position, d);
            // The strict comparison keeps the lowest vertex index on a tie.
            if (dot > bestDot) bestDot = dot, best = v;
        }
        const Vec3 p = vertices[best].position;
        // Several directions often hit the same corner, so the result can be shorter than count.
        if (std::none_of(points.begin(), points.end(), [&](const Vec3& q) { return glm::length(q - p) < 1e-4f; }))
            points.push_back(p);
    }
    return points;
}

}  // namespace pl::content
