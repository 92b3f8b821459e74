/*
 * Builds shapes as closures that map a point to a signed distance, negative inside. Generators
 * capture their numbers by value and combinators own the shapes they wrap, so a result outlives
 * the arguments it was made from. One query runs down through the nested closures, and a shape is
 * moved or turned by applying the opposite motion to the query point.
 */
#include "content/Sdf.h"

#include <algorithm>
#include <cmath>

#include "content/Polygon2D.h"

namespace pl::content::sdf {

namespace {
constexpr float kPi = 3.14159265358979f;
// With y pointing down a positive angle turns clockwise on screen: Turn({1, 0}, 90) gives {0, 1}.
Vec2 Turn(Vec2 p, float degrees) {
    const float a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
}  // namespace

Sdf Circle(Vec2 c, float r) {
    return [=](Vec2 p) { return glm::length(p - c) - r; };
}

Sdf Box(Vec2 c, Vec2 half, float radius, float degrees) {
    return [=](Vec2 p) {
        const Vec2 q = glm::abs(Turn(p - c, -degrees)) - half + Vec2{radius};
        // The first term is the distance outside, the second the depth inside. With half 10 and
        // radius 2, a point 13 along x gives q = (5, -8), so 5 + 0 - 2 = 3.
        return glm::length(glm::max(q, Vec2{0})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Sdf Segment(Vec2 a, Vec2 b, float r) {
    return [=](Vec2 p) {
        const Vec2 pa = p - a, ba = b - a;
        const float len2 = glm::dot(ba, ba);
        // A segment of zero length would divide by zero; h = 0 turns it into a circle around a.
        const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(pa - ba * h) - r;
    };
}

Sdf Polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        const size_t n = v.size();
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const Vec2 e = v[j] - v[i], w = p - v[i];
            const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            // The y test is half open, so a vertex shared by two edges counts once. Each crossing
            // flips the sign, which makes the result independent of the winding.
            const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf Ellipse(Vec2 c, Vec2 r, float degrees) {
    return [=](Vec2 p) {
        const Vec2 q = Turn(p - c, -degrees);
        const float k = glm::length(q / r);
        if (k <= 0) return -std::min(r.x, r.y);
        // First-order distance: the value divided by its gradient length.
        const float k1 = glm::length(q / (r * r));
        // For radii of 10 and a point 5 from the centre, k = 0.5 and k1 = 0.05, giving -5.
        return k1 > 0 ? k * (k - 1.0f) / k1 : -std::min(r.x, r.y);
    };
}

Sdf Star(Vec2 c, float outer, float inner, int points, float rounding) {
    pl::content::Polygon star = poly::Star(points, outer, inner);
    for (auto& q : star) q.y = -q.y;  // pictures are y down; keep the first tip on top
    // Mirroring y reversed the winding, and Offset needs counter-clockwise input to know which way
    // is inward.
    poly::MakeCounterClockwise(star);
    // Shrinking here and growing by the same amount below leaves the straight edges in place and
    // rounds the tips.
    if (rounding > 0) star = poly::Offset(star, -rounding);
    for (auto& q : star) q += c;
    return Grow(Polygon(std::move(star)), rounding);
}

Sdf Arc(Vec2 c, float radius, float thickness, float from, float to) {
    const float a0 = from * kPi / 180.0f, a1 = to * kPi / 180.0f;
    const Vec2 e0 = c + radius * Vec2{std::cos(a0), std::sin(a0)}, e1 = c + radius * Vec2{std::cos(a1), std::sin(a1)};
    return [=](Vec2 p) {
        const Vec2 d = p - c;
        float a = std::atan2(d.y, d.x);
        while (a < a0) a += 2 * kPi;
        while (a > a0 + 2 * kPi) a -= 2 * kPi;
        if (a <= a1) return std::fabs(glm::length(d) - radius) - thickness * 0.5f;
        // Beyond the angles the nearer end point counts, which gives the band round caps.
        return std::min(glm::length(p - e0), glm::length(p - e1)) - thickness * 0.5f;
    };
}

Sdf Union(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Sdf Union(std::vector<Sdf> shapes) {
    return [s = std::move(shapes)](Vec2 p) {
        float d = 1e9f;
        for (const auto& f : s) d = std::min(d, f(p));
        return d;
    };
}

Sdf Intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Subtract(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf Grow(Sdf a, float d) {
    return [a = std::move(a), d](Vec2 p) { return a(p) - d; };
}

Sdf Translate(Sdf a, Vec2 o) {
    return [a = std::move(a), o](Vec2 p) { return a(p - o); };
}

Sdf Rotate(Sdf a, Vec2 pivot, float degrees) {
    return [a = std::move(a), pivot, degrees](Vec2 p) { return a(pivot + Turn(p - pivot, -degrees)); };
}

Sdf Outline(Sdf a, float width) {
    return [a = std::move(a), width](Vec2 p) { return std::fabs(a(p)) - width * 0.5f; };
}

Sdf WrapX(Sdf a, float period) {
    return [a = std::move(a), period](Vec2 p) {
        return std::min({a(p), a(p - Vec2{period, 0}), a(p + Vec2{period, 0})});
    };
}

}  // namespace pl::content::sdf
