/*
 * Geometry on closed polygons stored as point lists whose last point joins the first: measuring,
 * simplifying, offsetting, triangulating, hulls and ready-made outlines. Nearly all of it rests on
 * one signed cross product, whose sign gives the turn direction and whose size gives twice a
 * triangle's area. Counter-clockwise, with y up, is the positive orientation; Offset and
 * Triangulate depend on it but do not enforce it, so callers orient the outline first.
 */
#include "content/Polygon2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pl::content::poly {

namespace {
constexpr float kPi = 3.14159265358979f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a,
// zero when the three are collinear.
float Cross3(Vec2 o, Vec2 a, Vec2 b) { return Cross(a - o, b - o); }

// Two segments cross properly when each has its ends strictly on opposite sides of the other. A
// zero side value means an end lies on the other's line, so a box test then decides whether it
// lies within the segment. Touching ends therefore count as contact.
bool SegmentsTouch(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = Cross3(c, d, a), d2 = Cross3(c, d, b);
    const float d3 = Cross3(a, b, c), d4 = Cross3(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto onSegment = [](Vec2 p, Vec2 q, Vec2 r) {  // r on pq, given collinear
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    if (d1 == 0 && onSegment(c, d, a)) return true;
    if (d2 == 0 && onSegment(c, d, b)) return true;
    if (d3 == 0 && onSegment(a, b, c)) return true;
    if (d4 == 0 && onSegment(a, b, d)) return true;
    return false;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise triangle; points on an edge count as inside so that an ear never
    // swallows a reflex vertex lying on its border.
    return Cross3(a, b, p) >= 0 && Cross3(b, c, p) >= 0 && Cross3(c, a, p) >= 0;
}

// Scores a triangle for Triangulate, in radians: 60 degrees is the best possible, and slivers
// approach 0. Coincident corners score 0 instead of dividing by zero, and the clamp keeps rounding
// from pushing acos out of its domain.
float SmallestAngle(Vec2 a, Vec2 b, Vec2 c) {
    auto angle = [](Vec2 o, Vec2 p, Vec2 q) {
        const Vec2 u = p - o, v = q - o;
        const float lu = glm::length(u), lv = glm::length(v);
        if (lu <= 0 || lv <= 0) return 0.0f;
        return std::acos(std::clamp(glm::dot(u, v) / (lu * lv), -1.0f, 1.0f));
    };
    return std::min({angle(a, b, c), angle(b, c, a), angle(c, a, b)});
}
}  // namespace

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones. The square
// (0,0), (1,0), (1,1), (0,1) gives (0 + 1 + 1 + 0) / 2 = 1.
float SignedArea(const Polygon& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

void MakeCounterClockwise(Polygon& p) {
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
}

void Transform(Polygon& p, Vec2 scale, Vec2 offset) {
    for (auto& v : p) v = v * scale + offset;
}

// An empty polygon returns the starting extreme, so check for points before using the bounds.
Vec2 BoundsMin(const Polygon& p) {
    Vec2 m{std::numeric_limits<float>::max()};
    for (auto v : p) m = glm::min(m, v);
    return m;
}

Vec2 BoundsMax(const Polygon& p) {
    Vec2 m{std::numeric_limits<float>::lowest()};
    for (auto v : p) m = glm::max(m, v);
    return m;
}

// Repeatedly removes the point whose triangle with its living neighbours is smallest, so fine
// detail goes before large features. The prev and next arrays form a ring over the original
// indices, which avoids shifting points and keeps the survivors in input order. Each removal scans
// all points, so the cost grows with the square of the count.
Polygon SimplifyTo(const Polygon& input, int target) {
    Polygon p = input;
    target = std::max(target, 3);
    if (int(p.size()) <= target) return p;
    const size_t n = p.size();
    std::vector<int> prev(n), next(n);
    std::vector<float> area(n);
    std::vector<uint8_t> alive(n, 1);
    for (size_t i = 0; i < n; ++i) prev[i] = int((i + n - 1) % n), next[i] = int((i + 1) % n);
    auto areaOf = [&](int i) { return std::fabs(Cross3(p[size_t(prev[size_t(i)])], p[size_t(i)], p[size_t(next[size_t(i)])])); };
    for (size_t i = 0; i < n; ++i) area[i] = areaOf(int(i));
    for (int remaining = int(n); remaining > target; --remaining) {
        int best = -1;
        for (size_t i = 0; i < n; ++i)
            if (alive[i] && (best < 0 || area[i] < area[size_t(best)])) best = int(i);
        alive[size_t(best)] = 0;
        const int a = prev[size_t(best)], b = next[size_t(best)];
        next[size_t(a)] = b;
        prev[size_t(b)] = a;
        // Removing a point changes the triangles of its two neighbours and no others, so these are
        // the only areas to refresh.
        area[size_t(a)] = areaOf(a);
        area[size_t(b)] = areaOf(b);
    }
    Polygon out;
    for (size_t i = 0; i < n; ++i)
        if (alive[i]) out.push_back(p[i]);
    return out;
}

Polygon DropCollinear(const Polygon& input, float tolerance) {
    Polygon p = input;
    const Vec2 size = BoundsMax(p) - BoundsMin(p);
    // Scaling by the squared bounding box diagonal makes the tolerance independent of units. A 3x4
    // outline with tolerance 0.001 has limit 0.025, compared with twice the triangle area.
    const float limit = tolerance * glm::dot(size, size);
    bool dropped = true;
    while (dropped && p.size() > 3) {
        dropped = false;
        for (size_t i = 0; i < p.size() && p.size() > 3; ++i) {
            const size_t n = p.size();
            if (std::fabs(Cross3(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) <= limit) {
                p.erase(p.begin() + std::ptrdiff_t(i));
                dropped = true;
                // An erase shifts the indices and changes the neighbours' corners, so the scan
                // starts over until a full pass drops nothing.
                break;
            }
        }
    }
    return p;
}

bool IsSimple(const Polygon& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a point
            if (SegmentsTouch(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    }
    return true;
}

// Moves each corner along the averaged normal of its two edges. On a counter-clockwise outline a
// positive distance grows it and a negative one shrinks it. The point count and order are kept, so
// points of the input and result pair up by index.
Polygon Offset(const Polygon& p, float distance) {
    const size_t n = p.size();
    Polygon out(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        auto outward = [](Vec2 from, Vec2 to) {
            const Vec2 d = to - from;
            const float len = glm::length(d);
            return len > 0 ? Vec2{d.y, -d.x} / len : Vec2{0};
        };
        const Vec2 n1 = outward(a, b), n2 = outward(b, c);
        Vec2 m = n1 + n2;
        const float ml = glm::length(m);
        m = ml > 1e-6f ? m / ml : n1;
        // Dividing by this cosine moves the edges, not just the corners, by the full distance: a
        // square corner has 0.707 and travels 1.414 times as far. The floor of 0.5 limits spikes
        // at sharp corners to twice the distance.
        const float cosHalf = std::max(glm::dot(m, n1), 0.5f);
        out[i] = b + m * (distance / cosHalf);
    }
    return out;
}

// Ear clipping that takes the valid ear with the largest smallest angle each round, to avoid
// slivers. The triangles hold indices into `p`, and n points give n - 2 of them; fewer than three
// points give none.
std::vector<Triangle2> Triangulate(const Polygon& p) {
    std::vector<Triangle2> tris;
    std::vector<int> idx(p.size());
    for (size_t i = 0; i < p.size(); ++i) idx[i] = int(i);
    while (idx.size() > 3) {
        const size_t n = idx.size();
        int best = -1;
        float bestQuality = -1;
        int fallback = -1;
        float fallbackQuality = -1;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = p[size_t(idx[(i + n - 1) % n])], b = p[size_t(idx[i])], c = p[size_t(idx[(i + 1) % n])];
            if (Cross3(a, b, c) <= 0) continue;  // reflex or flat corner
            const float q = SmallestAngle(a, b, c);
            if (q > fallbackQuality) fallbackQuality = q, fallback = int(i);
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                const Vec2 v = p[size_t(idx[j])];
                // A repeated position, as where an outline touches itself, must not block an ear
                // that has the same point as a corner.
                if (v == a || v == b || v == c) continue;
                if (InTriangle(v, a, b, c)) empty = false;
            }
            if (empty && q > bestQuality) bestQuality = q, best = int(i);
        }
        // A damaged outline (self-touching after simplification) may have no true ear;
        // clipping the best convex corner still terminates with a full cap.
        if (best < 0) best = fallback >= 0 ? fallback : 0;
        const size_t i = size_t(best);
        tris.push_back({idx[(i + n - 1) % n], idx[i], idx[(i + 1) % n]});
        idx.erase(idx.begin() + std::ptrdiff_t(i));
    }
    if (idx.size() == 3) tris.push_back({idx[0], idx[1], idx[2]});
    return tris;
}

// Even-odd test: counts the edges crossed by a ray going towards +x, so winding does not matter.
// Comparing y with a strict > on both ends counts a shared vertex once and skips horizontal edges,
// which also keeps the division below from hitting zero.
bool Contains(const Polygon& p, Vec2 q) {
    bool inside = false;
    for (size_t i = 0, n = p.size(), j = n - 1; i < n; j = i++) {
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    }
    return inside;
}

// Monotone chain: after sorting by x then y, one pass builds the lower side and a second,
// backwards, the upper side, giving a counter-clockwise hull. Popping on <= 0 also discards
// collinear points. Fewer than three distinct points come back as they are.
Polygon ConvexHull(Polygon pts) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    Polygon h(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross3(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The limit `t` stops the upper pass from popping points of the finished lower side.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross3(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The upper pass ends on the starting point again, so that duplicate is cut off.
    h.resize(k - 1);
    return h;
}

// Dropping corners of a convex polygon leaves it convex but slightly smaller, so the result can
// lie inside the original hull. At least three corners are kept.
Polygon ReduceHull(const Polygon& hull, int maxPoints) {
    Polygon h = hull;
    while (int(h.size()) > std::max(maxPoints, 3)) {
        size_t best = 0;
        float bestArea = std::numeric_limits<float>::max();
        for (size_t i = 0, n = h.size(); i < n; ++i) {
            const float a = std::fabs(Cross3(h[(i + n - 1) % n], h[i], h[(i + 1) % n]));
            if (a < bestArea) bestArea = a, best = i;
        }
        h.erase(h.begin() + std::ptrdiff_t(best));
    }
    return h;
}

Polygon Circle(float radius, int points, float startDegrees) {
    return Ellipse(Vec2{radius}, points, startDegrees);
}

Polygon Ellipse(Vec2 radii, int points, float startDegrees) {
    Polygon p;
    for (int i = 0; i < points; ++i) {
        const float a = (startDegrees + 360.0f * float(i) / float(points)) * kPi / 180.0f;
        p.push_back({radii.x * std::cos(a), radii.y * std::sin(a)});
    }
    return p;
}

// Four quarter arcs, counter-clockwise from the right side, joined by the implied straight edges.
// Both ends of each arc are included; with one point per corner it sits at the arc's 45 degree
// middle.
Polygon RoundedRect(Vec2 half, float radius, int pointsPerCorner) {
    Polygon p;
    const Vec2 centres[4] = {{half.x - radius, half.y - radius}, {-half.x + radius, half.y - radius},
                             {-half.x + radius, -half.y + radius}, {half.x - radius, -half.y + radius}};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < pointsPerCorner; ++i) {
            const float t = pointsPerCorner > 1 ? float(i) / float(pointsPerCorner - 1) : 0.5f;
            const float a = (float(c) * 90.0f + t * 90.0f) * kPi / 180.0f;
            p.push_back(centres[c] + radius * Vec2{std::cos(a), std::sin(a)});
        }
    }
    return p;
}

// Outer and inner points alternate, starting with a tip straight up. Five points give ten corners
// 36 degrees apart.
Polygon Star(int points, float outer, float inner) {
    Polygon p;
    for (int i = 0; i < points * 2; ++i) {
        const float a = (90.0f + 180.0f * float(i) / float(points)) * kPi / 180.0f;
        const float r = (i % 2 == 0) ? outer : inner;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

Polygon Heart(int points) {
    Polygon p;
    for (int i = 0; i < points; ++i) {
        const float t = 2 * kPi * float(i) / float(points);
        const float s = std::sin(t);
        const float x = 16 * s * s * s;
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        p.push_back({x / 34.0f, (y + 2.5f) / 34.0f});
    }
    // The curve starts at the top notch and heads right, which is clockwise, so it has to be
    // reversed.
    MakeCounterClockwise(p);
    return p;
}

}  // namespace pl::content::poly
