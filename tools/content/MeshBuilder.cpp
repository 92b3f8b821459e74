/*
 * Builds triangle meshes from parametric solids and outlines and turns them into a Mesh with
 * normals. Each solid notes the current vertex and triangle counts, appends its geometry in local
 * space, then calls TransformFrom and OrientOutward on just the part it added. Vertices carry a
 * smoothing group: Build averages normals among vertices of one group at the same place, and a
 * group of -1 keeps a vertex to itself. Normals do not exist before Build, so earlier steps need
 * only move positions and keep the winding consistent.
 */
#include "content/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

namespace pl::content {

namespace {
constexpr float kPi = 3.14159265358979f;

// With w = 1 the matrix's translation takes effect.
Vec3 Apply(const Mat4& m, const Vec3& p) { return Vec3{m * Vec4{p, 1.0f}}; }

// Twice the signed area, positive for counter-clockwise corners: (0,0), (1,0), (0,1) gives 1.
float Area2(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The outline moved inward by `distance`, pulled back toward the outline wherever that
// would fold a face triangle over (thin stems and spikes narrower than twice the
// distance): the face keeps the outline's triangulation, so no triangle may turn over.
Polygon SafeInset(const Polygon& outline, const std::vector<Triangle2>& tris, float distance) {
    // Corner i of the offset polygon has to match corner i of the outline, because the triangles
    // index both.
    const Polygon full = poly::Offset(outline, -distance);
    // How much of the full inward move each corner keeps; it is halved whenever something touching
    // that corner folds.
    std::vector<float> share(outline.size(), 1.0f);
    Polygon inset = full;
    for (int round = 0; round < 12; ++round) {
        bool folded = false;
        for (const auto& t : tris) {
            const size_t a = size_t(t[0]), b = size_t(t[1]), c = size_t(t[2]);
            const float before = Area2(outline[a], outline[b], outline[c]);
            // A triangle must keep more than a quarter of its area, not just stay positive, so
            // near-slivers count as folded as well. With before = 1, an inset value of 0.2 halves
            // the shares of its three corners.
            if (Area2(inset[a], inset[b], inset[c]) > 0.25f * before) continue;
            folded = true;
            for (size_t i : {a, b, c}) share[i] *= 0.5f;
        }
        // The rim's bevel joins each inset edge to its outline edge; an inset edge that
        // runs backwards would turn that strip inside out.
        for (size_t e = 0, n = outline.size(); e < n; ++e) {
            const size_t f = (e + 1) % n;
            // A positive dot product means the inset edge still runs the same way as its outline
            // edge.
            if (glm::dot(inset[f] - inset[e], outline[f] - outline[e]) > 0) continue;
            folded = true;
            share[e] *= 0.5f, share[f] *= 0.5f;
        }
        if (!folded) return inset;
        // Recomputed from the outline and the full offset each round, so the result depends on the
        // current shares and not on earlier positions.
        for (size_t i = 0; i < outline.size(); ++i) inset[i] = glm::mix(outline[i], full[i], share[i]);
    }
    // Slivers that still fold keep the outline's own corners.
    for (const auto& t : tris) {
        // Reached when 12 rounds were not enough. The corners involved give up their inset
        // entirely, which leaves no bevel width there.
        const size_t a = size_t(t[0]), b = size_t(t[1]), c = size_t(t[2]);
        if (Area2(inset[a], inset[b], inset[c]) <= 0.25f * Area2(outline[a], outline[b], outline[c]))
            inset[a] = outline[a], inset[b] = outline[b], inset[c] = outline[c];
    }
    for (size_t e = 0, n = outline.size(); e < n; ++e) {
        const size_t f = (e + 1) % n;
        if (glm::dot(inset[f] - inset[e], outline[f] - outline[e]) <= 0) inset[e] = outline[e], inset[f] = outline[f];
    }
    return inset;
}
}  // namespace

// Read from right to left: scale first, then rotate, then move. The scale therefore acts along the
// shape's own axes and does not stretch the position.
Mat4 Place(Vec3 position, Vec3 scale, Vec3 eulerDegrees) {
    return glm::translate(Mat4(1), position) * glm::mat4_cast(EulerDegrees(eulerDegrees)) *
           glm::scale(Mat4(1), scale);
}

uint32_t MeshBuilder::AddVertex(const Vec3& position, const Vec2& uv, Rgba color, int group) {
    vertices_.push_back({position, uv, color, group});
    return uint32_t(vertices_.size() - 1);
}

// Drops a triangle with two corners at exactly the same position. The solids rely on this at
// poles, tips and fan centres, where one side of a quad shrinks to a point. The vertices stay in
// the list, so indices already handed out remain valid.
void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 pa = vertices_[a].position, pb = vertices_[b].position, pc = vertices_[c].position;
    if (pa == pb || pb == pc || pa == pc) return;
    indices_.insert(indices_.end(), {a, b, c});
}

// Split along a-c, with the corners given in order round the quad. If one side has collapsed, one
// of the two triangles survives and still closes the surface.
void MeshBuilder::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

// Gives the triangle three vertices of its own in group -1, so Build shades it with its plain face
// normal and neighbours cannot soften it.
void MeshBuilder::AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Rgba color, Vec2 uv) {
    if (a == b || b == c || a == c) return;
    const uint32_t ia = AddVertex(a, uv, color, -1), ib = AddVertex(b, uv, color, -1),
                   ic = AddVertex(c, uv, color, -1);
    indices_.insert(indices_.end(), {ia, ib, ic});
}

void MeshBuilder::TransformFrom(size_t firstVertex, const Mat4& m) {
    for (size_t i = firstVertex; i < vertices_.size(); ++i) vertices_[i].position = Apply(m, vertices_[i].position);
}

// Makes the triangles from firstTriangle on face outward. They must already agree with one
// another, because the decision is made once for the whole part: either every triangle is flipped
// or none is. Running it after the transform also repairs the winding that a mirroring matrix
// reverses.
void MeshBuilder::OrientOutward(size_t firstTriangle) {
    double volume = 0;
    for (size_t t = firstTriangle * 3; t + 2 < indices_.size(); t += 3) {
        const Vec3 a = vertices_[indices_[t]].position, b = vertices_[indices_[t + 1]].position,
                   c = vertices_[indices_[t + 2]].position;
        // Each term is six times the signed volume of the tetrahedron between the triangle and the
        // origin. For a closed shape the sum does not depend on where the origin lies, and it is
        // negative when the faces point inward.
        volume += double(glm::dot(a, glm::cross(b, c)));
    }
    if (volume >= 0) return;
    for (size_t t = firstTriangle * 3; t + 2 < indices_.size(); t += 3) std::swap(indices_[t + 1], indices_[t + 2]);
}

void MeshBuilder::Append(const MeshBuilder& other, const Mat4& m) {
    const uint32_t base = uint32_t(vertices_.size());
    const size_t firstTriangle = TriangleCount();
    for (Vertex v : other.vertices_) {
        v.position = Apply(m, v.position);
        // Shifting the groups keeps the other mesh's surfaces from blending with ours where they
        // touch: with nextGroup_ at 3, its group 0 becomes 3. Flat vertices keep -1.
        if (v.group >= 0) v.group += nextGroup_;
        vertices_.push_back(v);
    }
    for (uint32_t i : other.indices_) indices_.push_back(base + i);
    nextGroup_ += other.nextGroup_;
    // A mirroring matrix turns each triangle inside out, so the winding of the appended part is
    // swapped back. Its own orientation is otherwise trusted as given.
    if (glm::determinant(Mat4(m)) < 0) {
        for (size_t t = firstTriangle * 3; t + 2 < indices_.size(); t += 3) std::swap(indices_[t + 1], indices_[t + 2]);
    }
}

Vec3 MeshBuilder::BoundsMin() const {
    Vec3 m{std::numeric_limits<float>::max()};
    for (const auto& v : vertices_) m = glm::min(m, v.position);
    return vertices_.empty() ? Vec3{0} : m;
}

Vec3 MeshBuilder::BoundsMax() const {
    // lowest() is the most negative float; min() would be the smallest positive one and give wrong
    // bounds for negative coordinates.
    Vec3 m{std::numeric_limits<float>::lowest()};
    for (const auto& v : vertices_) m = glm::max(m, v.position);
    return vertices_.empty() ? Vec3{0} : m;
}

// Centres the bounding box on the origin and scales evenly, so proportions hold: a 2 x 1 x 4 mesh
// fitted to 1 becomes 0.5 x 0.25 x 1. An empty mesh or a single point is left as it is.
void MeshBuilder::FitToExtent(float extent) {
    const Vec3 lo = BoundsMin(), hi = BoundsMax();
    const Vec3 size = hi - lo;
    const float largest = std::max({size.x, size.y, size.z});
    if (largest <= 0) return;
    const Vec3 centre = (lo + hi) * 0.5f;
    const float s = extent / largest;
    for (auto& v : vertices_) v.position = (v.position - centre) * s;
}

// With one uv for them all, these vertices sample a single point of the picture.
void MeshBuilder::SetUvFrom(size_t firstVertex, Vec2 uv) {
    for (size_t i = firstVertex; i < vertices_.size(); ++i) vertices_[i].uv = uv;
}

// Works in two passes: face normals are summed first, per vertex or per shared key, and then
// normalised while the vertices are copied out. Vertex order is kept, so the indices carry over
// unchanged.
Mesh MeshBuilder::Build() const {
    std::vector<Vec3> own(vertices_.size(), Vec3{0});
    // Keyed by group and a position rounded to 1e-4 so that seams of one surface meet.
    using Key = std::tuple<int, int64_t, int64_t, int64_t>;
    std::map<Key, Vec3> shared;
    auto keyOf = [](const Vertex& v) {
        // Rounding absorbs small float differences: 0.5 and 0.50001 both give 5000. A lathe's seam
        // needs this, since its first and last columns are computed from angles a full turn apart.
        auto q = [](float f) { return int64_t(std::llround(double(f) * 1e4)); };
        return Key{v.group, q(v.position.x), q(v.position.y), q(v.position.z)};
    };
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const Vertex& a = vertices_[indices_[t]];
        const Vertex& b = vertices_[indices_[t + 1]];
        const Vertex& c = vertices_[indices_[t + 2]];
        // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so
        // large faces pull a shared normal more than slivers do.
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        for (int k = 0; k < 3; ++k) {
            const uint32_t i = indices_[t + size_t(k)];
            const Vertex& v = vertices_[i];
            if (v.group < 0) own[i] += n;
            else shared[keyOf(v)] += n;
        }
    }
    Mesh mesh;
    mesh.vertices.reserve(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vertex& v = vertices_[i];
        Vec3 n = v.group < 0 ? own[i] : shared[keyOf(v)];
        const float len = glm::length(n);
        // Unused vertices and sums that cancel out have no direction; pointing them up avoids
        // dividing by zero.
        n = len > 1e-12f ? n / len : Vec3{0, 1, 0};
        MeshVertex out;
        out.position = v.position;
        out.normal = n;
        // The builder counts v from the top of the picture, while the mesh has v = 0 at the bottom
        // row.
        out.uv = Vec2{v.uv.x, 1.0f - v.uv.y};
        out.color[0] = v.color.r, out.color[1] = v.color.g, out.color[2] = v.color.b, out.color[3] = v.color.a;
        mesh.vertices.push_back(out);
    }
    mesh.indices = indices_;
    return mesh;
}

// ---------------------------------------------------------------------------------------
// Solids

void MeshBuilder::Lathe(const std::vector<ProfilePoint>& profile, const LatheDef& def, const Mat4& xf) {
    // Turns a profile of radius and height round the Y axis, one band of quads between each pair
    // of neighbouring points. A profile with fewer than two points adds nothing.
    const size_t firstVertex = VertexCount(), firstTriangle = TriangleCount();
    const int segments = std::max(def.segments, 3);
    const size_t count = profile.size();
    std::vector<float> along(count, 0);
    for (size_t i = 1; i < count; ++i)
        along[i] = along[i - 1] + glm::length(Vec2{profile[i].r - profile[i - 1].r, profile[i].y - profile[i - 1].y});
    // Scales the running length to 0..1 for use as v: lengths 0, 1, 3 become 0, 1/3, 1. The last
    // element is the divisor and is itself divided last, so it still holds the full length for the
    // others.
    for (auto& a : along) a = along.back() > 0 ? a / along.back() : 0;
    auto colorOf = [&](int point, int segment) {
        return def.color ? def.color(point, segment) : profile[size_t(point)].color;
    };
    auto ringPoint = [&](size_t point, int segment) {
        const ProfilePoint& p = profile[point];
        // twist is measured in segments: 0.5 with 8 segments turns that ring by 22.5 degrees.
        const float a = (def.startDegrees / 360.0f + (float(segment) + p.twist) / float(segments)) * 2 * kPi;
        return Vec3{p.r * std::cos(a), p.y, p.r * std::sin(a)};
    };
    int group = NewGroup();
    for (size_t b = 0; b + 1 < count; ++b) {
        // A new group from this point on stops Build from averaging normals across the ring, which
        // leaves a hard edge.
        if (b > 0 && profile[b].crease) group = NewGroup();
        const ProfilePoint &p0 = profile[b], &p1 = profile[b + 1];
        // Repeating a point lets the colour jump without a gradient, as Cylinder does where cap
        // meets side.
        if (p0.r == p1.r && p0.y == p1.y) continue;  // a colour or crease marker, no band
        for (int j = 0; j < segments; ++j) {
            const Vec3 q00 = ringPoint(b, j), q01 = ringPoint(b, j + 1);
            const Vec3 q10 = ringPoint(b + 1, j), q11 = ringPoint(b + 1, j + 1);
            const Rgba c0 = colorOf(int(b), j), c1 = colorOf(int(b + 1), j);
            // A flat facet has one colour, taken from the band's first ring.
            if (def.flat) {
                AddFlatTriangle(q00, q01, q11, c0);
                AddFlatTriangle(q00, q11, q10, c0);
                continue;
            }
            const float u0 = float(j) / float(segments), u1 = float(j + 1) / float(segments);
            const uint32_t a = AddVertex(q00, {u0, along[b]}, c0, group);
            const uint32_t bb = AddVertex(q01, {u1, along[b]}, c0, group);
            const uint32_t c = AddVertex(q11, {u1, along[b + 1]}, c1, group);
            const uint32_t d = AddVertex(q10, {u0, along[b + 1]}, c1, group);
            AddQuad(a, bb, c, d);
        }
    }
    TransformFrom(firstVertex, xf);
    OrientOutward(firstTriangle);
}

void MeshBuilder::Sphere(Rgba color, const Mat4& xf, int segments, int rings) {
    std::vector<ProfilePoint> profile;
    // Two rings are the least that enclose a volume: bottom pole, equator, top pole.
    rings = std::max(rings, 2);
    for (int i = 0; i <= rings; ++i) {
        const float phi = -kPi / 2 + kPi * float(i) / float(rings);
        // The pole radius is set to exactly 0, because the float cosine there is a tiny nonzero
        // number. AddTriangle would then see distinct corners and keep slivers.
        profile.push_back({i == 0 || i == rings ? 0.0f : std::cos(phi), std::sin(phi), color});
    }
    Lathe(profile, LatheDef{.segments = segments}, xf);
}

// Stands on y = 0 and rises to height; it is not centred. The profile runs from the middle of the
// base, out and up, to the middle of the top, with each rim point given twice to switch colour and
// start a crease.
void MeshBuilder::Cylinder(float radius, float height, Rgba side, Rgba caps, const Mat4& xf, int segments) {
    Lathe({{0, 0, caps},
           {radius, 0, caps},
           {radius, 0, side, true},
           {radius, height, side},
           {radius, height, caps, true},
           {0, height, caps}},
          LatheDef{.segments = segments}, xf);
}

void MeshBuilder::Cone(float radius, float height, Rgba side, Rgba base, const Mat4& xf, int segments) {
    Lathe({{0, 0, base}, {radius, 0, base}, {radius, 0, side, true}, {0, height, side}}, LatheDef{.segments = segments},
          xf);
}

// A ring round the Y axis, or part of one if arcDegrees is below 360. major is the distance from
// the axis to the tube's centre and minor the tube's radius.
void MeshBuilder::Torus(float major, float minor, Rgba color, const Mat4& xf, int segments, int sides,
                        float arcDegrees, std::function<Rgba(int, int)> colorFn) {
    const size_t firstVertex = VertexCount(), firstTriangle = TriangleCount();
    const float arc = std::clamp(arcDegrees, 1.0f, 360.0f) * kPi / 180.0f;
    const bool closed = arcDegrees >= 360.0f;
    auto point = [&](int s, int k) {
        const float a = arc * float(s) / float(segments), b = 2 * kPi * float(k) / float(sides);
        const float r = major + minor * std::cos(b);
        return Vec3{r * std::cos(a), minor * std::sin(b), r * std::sin(a)};
    };
    const int group = NewGroup();
    for (int s = 0; s < segments; ++s) {
        for (int k = 0; k < sides; ++k) {
            // One colour for all four corners, so colours from colorFn meet at sharp borders
            // between the quads.
            const Rgba c = colorFn ? colorFn(s, k) : color;
            const Vec2 uv{float(s) / float(segments), float(k) / float(sides)};
            const uint32_t a = AddVertex(point(s, k), uv, c, group);
            const uint32_t b = AddVertex(point(s + 1, k), uv, c, group);
            const uint32_t cc = AddVertex(point(s + 1, k + 1), uv, c, group);
            const uint32_t d = AddVertex(point(s, k + 1), uv, c, group);
            AddQuad(a, b, cc, d);
        }
    }
    // An open arc leaves two holes, each closed by a fan round the tube's centre. OrientOutward
    // needs the closed shape to judge the volume.
    if (!closed) {
        for (int end = 0; end < 2; ++end) {
            const int s = end == 0 ? 0 : segments;
            // A separate group keeps the cap's flat normal from mixing with the tube's.
            const int g = NewGroup();
            const float a = arc * float(s) / float(segments);
            const Vec3 centre{major * std::cos(a), 0, major * std::sin(a)};
            const Rgba c = colorFn ? colorFn(end == 0 ? 0 : segments - 1, 0) : color;
            const uint32_t ic = AddVertex(centre, {0, 0}, c, g);
            for (int k = 0; k < sides; ++k) {
                const uint32_t p = AddVertex(point(s, k), {0, 0}, c, g);
                const uint32_t q = AddVertex(point(s, k + 1), {0, 0}, c, g);
                // Each cap runs its rim the opposite way to the tube's border there.
                if (end == 0) AddTriangle(ic, p, q);
                else AddTriangle(ic, q, p);
            }
        }
    }
    TransformFrom(firstVertex, xf);
    OrientOutward(firstTriangle);
}

// h holds half extents, so the box reaches from -h to h before the transform.
void MeshBuilder::Box(Vec3 h, Rgba color, const Mat4& xf) {
    const size_t firstVertex = VertexCount(), firstTriangle = TriangleCount();
    // Each face: its normal axis and two tangents whose cross product points outward.
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // The tangent must not be parallel to the normal, so the top and bottom faces use X in
        // place of Y.
        const Vec3 t = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 s = glm::cross(t, n);  // s x t = n
        // The products pick out one axis each. For h = (2, 3, 4) and the +X face, c = (2, 0, 0),
        // sa = (0, 0, -4) and ta = (0, 3, 0), so the first corner is (2, -3, 4).
        const Vec3 c = n * h;
        const Vec3 sa = s * h, ta = t * h;
        const int g = NewGroup();
        const uint32_t a = AddVertex(c - sa - ta, {0, 0}, color, g);
        const uint32_t b = AddVertex(c + sa - ta, {1, 0}, color, g);
        const uint32_t cc = AddVertex(c + sa + ta, {1, 1}, color, g);
        const uint32_t d = AddVertex(c - sa + ta, {0, 1}, color, g);
        AddQuad(a, b, cc, d);
    }
    TransformFrom(firstVertex, xf);
    OrientOutward(firstTriangle);
}

void MeshBuilder::Extrude(const Polygon& input, const ExtrudeDef& def, const Mat4& xf) {
    // Points on a straight run would only add slivers to the faces.
    Polygon outline = poly::DropCollinear(input);
    // The windings of the faces and the rim below, and the area tests in SafeInset, assume this
    // direction.
    poly::MakeCounterClockwise(outline);
    const size_t n = outline.size();
    if (n < 3) return;
    const size_t firstVertex = VertexCount(), firstTriangle = TriangleCount();
    const float h = def.depth * 0.5f;
    // Capped at 90% of the half depth so that some straight wall remains: a depth of 1 allows
    // 0.45, leaving the wall from -0.05 to 0.05.
    const float bevel = std::min(def.bevel, h * 0.9f);
    const auto tris = poly::Triangulate(outline);
    const Polygon inset = bevel > 0 ? SafeInset(outline, tris, bevel) : outline;
    // The rim reads the picture slightly inside the outline, where uv points right on the edge
    // could pick up what lies beyond it.
    const Polygon uvInset = SafeInset(outline, tris, def.rimUvInset);
    auto uvAt = [&](Vec2 p, bool back) {
        if (!def.textured) return Vec2{0};
        // Negating x about zero makes the picture read the same way from behind. With offset 0.5
        // and scale 1, x = 0.25 maps to u = 0.75 in front and 0.25 on the back.
        const Vec2 q = back && def.mirrorBack ? Vec2{-p.x, p.y} : p;
        return def.uvOffset + q * def.uvScale;
    };
    // Faces: the inset outline triangulated like the outline itself.
    std::vector<uint32_t> front(n), back(n);
    // Faces have groups apart from each other and from the rim, so they shade flat up to their
    // edge.
    const int gf = NewGroup(), gb = NewGroup();
    for (size_t i = 0; i < n; ++i) {
        front[i] = AddVertex({inset[i], -h}, uvAt(inset[i], false), def.front, gf);
        back[i] = AddVertex({inset[i], h}, uvAt(inset[i], true), def.back, gb);
    }
    for (const auto& t : tris) {
        // The front looks toward -z, so its corners go in reverse order; the back keeps the
        // counter-clockwise order.
        AddTriangle(front[size_t(t[0])], front[size_t(t[2])], front[size_t(t[1])]);
        AddTriangle(back[size_t(t[0])], back[size_t(t[1])], back[size_t(t[2])]);
    }
    // Rim: smooth around the outline except at sharp corners.
    std::vector<bool> crease(n, false);
    const float limit = std::cos(def.creaseDegrees * kPi / 180.0f);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 d0 = outline[i] - outline[(i + n - 1) % n], d1 = outline[(i + 1) % n] - outline[i];
        const float l0 = glm::length(d0), l1 = glm::length(d1);
        // Compares cosines, so smaller means a sharper turn. A right angle gives 0; with
        // creaseDegrees at 40 the limit is about 0.77 and the corner is creased.
        if (l0 > 0 && l1 > 0 && glm::dot(d0, d1) / (l0 * l1) < limit) crease[i] = true;
    }
    std::vector<int> edgeGroup(n);
    int g = NewGroup();
    const int firstRunGroup = g;
    size_t lastCrease = n;
    for (size_t e = 0; e < n; ++e) {
        // Edge e starts at point e, so a crease there begins a new run. Point 0 needs none, as the
        // first run has just been given its group.
        if (e > 0 && crease[e]) g = NewGroup(), lastCrease = e;
        edgeGroup[e] = g;
    }
    // Without a crease at point 0 the outline passes smoothly through it. With 6 edges and creases
    // at 2 and 4, groups A A B B C C become A A B B A A.
    if (!crease[0] && lastCrease < n)  // the last run wraps into the first
        for (size_t e = lastCrease; e < n; ++e) edgeGroup[e] = firstRunGroup;
    struct Ring {
        const Polygon* points;
        float z;
    };
    std::vector<Ring> rings;
    // Four rings give a bevel, a straight wall and a second bevel. These strips share their edge's
    // group, so shading rolls smoothly from the wall into the bevels.
    if (bevel > 0) rings = {{&inset, -h}, {&outline, -h + bevel}, {&outline, h - bevel}, {&inset, h}};
    else rings = {{&outline, -h}, {&outline, h}};
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        const Ring r0 = rings[k], r1 = rings[k + 1];
        for (size_t e = 0; e < n; ++e) {
            const size_t f = (e + 1) % n;
            const int ge = edgeGroup[e];
            // The rim keeps the front mapping all round: a mirrored back mapping would
            // sweep the whole picture across the wall between the two faces.
            const uint32_t a = AddVertex({(*r0.points)[e], r0.z}, uvAt(uvInset[e], false), def.side, ge);
            const uint32_t b = AddVertex({(*r0.points)[f], r0.z}, uvAt(uvInset[f], false), def.side, ge);
            const uint32_t c = AddVertex({(*r1.points)[f], r1.z}, uvAt(uvInset[f], false), def.side, ge);
            const uint32_t d = AddVertex({(*r1.points)[e], r1.z}, uvAt(uvInset[e], false), def.side, ge);
            AddQuad(a, b, c, d);
        }
    }
    TransformFrom(firstVertex, xf);
    OrientOutward(firstTriangle);
}

// Builds two domes back to back from shrinking copies of the outline. The copies are scaled toward
// centre, so they nest without overlap where centre can see the whole outline. Points on straight
// runs are kept, unlike in Extrude.
void MeshBuilder::Puffy(const Polygon& input, Vec2 centre, const PuffyDef& def, const Mat4& xf) {
    Polygon outline = input;
    poly::MakeCounterClockwise(outline);
    const size_t n = outline.size();
    if (n < 3) return;
    const size_t firstVertex = VertexCount(), firstTriangle = TriangleCount();
    const int layers = std::max(def.layers, 1);
    auto emit = [&](const Vec3& a, const Vec3& b, const Vec3& c, Rgba ca, Rgba cb, Rgba cc, int group) {
        // Flat facets take the first corner's colour, which belongs to the outer of the two rings.
        if (def.flat) {
            AddFlatTriangle(a, b, c, ca);
            return;
        }
        AddTriangle(AddVertex(a, {0, 0}, ca, group), AddVertex(b, {0, 0}, cb, group), AddVertex(c, {0, 0}, cc, group));
    };
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        const Rgba edge = side == 0 ? def.front : def.back;
        const int group = NewGroup();
        // Ring 0 is the outline at height rim and ring `layers` is the centre at height depth,
        // following a quarter ellipse. With layers = 2, rim = 0.1 and depth = 0.5, ring 1 is
        // scaled by 0.71 and sits at about 0.38.
        auto ringAt = [&](int k, size_t i) {
            const float a = float(k) / float(layers) * kPi / 2;
            const float s = k == layers ? 0.0f : std::cos(a);  // exact, so the centre fan closes
            const Vec2 p = centre + (outline[i % n] - centre) * s;
            return Vec3{p, sign * (def.rim + (def.depth - def.rim) * std::sin(a))};
        };
        auto colourAt = [&](int k) {
            if (!def.blendCentre) return edge;
            // Uses the same cosine as the ring's size, so the blend follows the distance from the
            // edge: 0 at the outline, 0.29 halfway through the layers, 1 at the centre.
            return Mix(edge, def.centre, 1.0f - std::cos(float(k) / float(layers) * kPi / 2));
        };
        for (int k = 0; k < layers; ++k) {
            for (size_t i = 0; i < n; ++i) {
                const Vec3 a = ringAt(k, i), b = ringAt(k, i + 1), c = ringAt(k + 1, i + 1), d = ringAt(k + 1, i);
                const Rgba ca = colourAt(k), cc = colourAt(k + 1);
                // Going inward on the front face (z < 0) the outward order is a, d, c.
                if (side == 0) {
                    emit(a, c, b, ca, cc, ca, group);
                    emit(a, d, c, ca, cc, cc, group);
                } else {
                    emit(a, b, c, ca, ca, cc, group);
                    emit(a, c, d, ca, cc, cc, group);
                }
            }
        }
    }
    // Joins the two domes with a straight wall. At rim 0 their outer rings already meet at z = 0
    // and no wall is needed.
    if (def.rim > 0) {
        const int group = NewGroup();
        for (size_t i = 0; i < n; ++i) {
            const Vec2 p = outline[i], q = outline[(i + 1) % n];
            const Vec3 a{p, -def.rim}, b{q, -def.rim}, c{q, def.rim}, d{p, def.rim};
            emit(a, b, c, def.side, def.side, def.side, group);
            emit(a, c, d, def.side, def.side, def.side, group);
        }
    }
    TransformFrom(firstVertex, xf);
    OrientOutward(firstTriangle);
}

}  // namespace pl::content
