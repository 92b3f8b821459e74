#include "platform/ConvexHullPoints.h"

#include <algorithm>
#include <cmath>

#include "platform/Mesh.h"

namespace pl {

namespace {

bool IsFinite(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

std::vector<Vec3> DistinctFinite(std::span<const Vec3> points) {
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (const Vec3& p : points) {
        if (!IsFinite(p)) continue;
        // Meshes repeat a position once per face normal; exact repeats only.
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
}

// Indices of the support points of n directions spread evenly over the sphere (a
// Fibonacci lattice), first occurrence order. Ties go to the lowest index, so the result
// does not depend on floating-point noise between runs.
std::vector<size_t> SupportIndices(const std::vector<Vec3>& pts, const Vec3& centre, int n) {
    std::vector<size_t> chosen;
    std::vector<char> taken(pts.size(), 0);
    const float golden = 2.39996323f;  // pi * (3 - sqrt 5)
    for (int i = 0; i < n; ++i) {
        const float y = 1 - (float(i) + 0.5f) * 2 / float(n);
        const float r = std::sqrt(std::max(0.0f, 1 - y * y));
        const float a = golden * float(i);
        const Vec3 d{r * std::cos(a), y, r * std::sin(a)};
        size_t best = 0;
        float bestDot = glm::dot(pts[0] - centre, d);
        for (size_t k = 1; k < pts.size(); ++k) {
            const float v = glm::dot(pts[k] - centre, d);
            if (v > bestDot + 1e-7f) {
                bestDot = v;
                best = k;
            }
        }
        if (!taken[best]) {
            taken[best] = 1;
            chosen.push_back(best);
        }
    }
    return chosen;
}

}  // namespace

std::vector<Vec3> ConvexHullPoints::Reduce(std::span<const Vec3> points, int maxPoints) {
    std::vector<Vec3> pts = DistinctFinite(points);
    if (maxPoints < 4) maxPoints = 4;
    if (pts.size() <= size_t(maxPoints)) return pts;

    Vec3 lo = pts[0], hi = pts[0];
    for (const Vec3& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vec3 centre = (lo + hi) * 0.5f;

    // More directions find more distinct vertices; grow the direction count until the
    // next step would exceed the budget. Interior points are never support points, so a
    // cloud with few hull vertices stops growing: give up after a few idle rounds.
    std::vector<size_t> best = SupportIndices(pts, centre, maxPoints);
    int idle = 0;
    for (int n = maxPoints + 2; n <= maxPoints * 8 && best.size() < size_t(maxPoints) && idle < 6; n += 2) {
        std::vector<size_t> next = SupportIndices(pts, centre, n);
        if (next.size() > size_t(maxPoints)) break;
        idle = next.size() > best.size() ? 0 : idle + 1;
        if (next.size() >= best.size()) best = std::move(next);
    }
    std::vector<Vec3> out;
    out.reserve(best.size());
    for (size_t i : best) out.push_back(pts[i]);
    return out;
}

std::vector<Vec3> ConvexHullPoints::FromMesh(const Mesh& mesh, int maxPoints) {
    std::vector<Vec3> positions;
    positions.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) positions.push_back(v.position);
    return Reduce(positions, maxPoints);
}

bool ConvexHullPoints::SpansVolume(std::span<const Vec3> points, float epsilon) {
    std::vector<Vec3> pts = DistinctFinite(points);
    if (pts.size() < 4) return false;
    // Farthest pair, then the point farthest from that line, then from that plane.
    const Vec3 a = pts[0];
    size_t ib = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        if (glm::length(pts[i] - a) > glm::length(pts[ib] - a)) ib = i;
    }
    const Vec3 ab = pts[ib] - a;
    if (glm::length(ab) <= epsilon) return false;
    size_t ic = 0;
    float bestLine = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const float d = glm::length(glm::cross(pts[i] - a, ab)) / glm::length(ab);
        if (d > bestLine) {
            bestLine = d;
            ic = i;
        }
    }
    if (bestLine <= epsilon) return false;
    const Vec3 n = glm::normalize(glm::cross(ab, pts[ic] - a));
    for (const Vec3& p : pts) {
        if (std::fabs(glm::dot(p - a, n)) > epsilon) return true;
    }
    return false;
}

}  // namespace pl
