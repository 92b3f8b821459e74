#pragma once
// Builds the triangle meshes of the content: closed solids added one at a time, each in
// its own local frame placed by a matrix. Normals are worked out at the end from the
// faces: vertices of one smoothing group that share a position share a normal, so a
// solid may emit separate vertices per face (for colours and texture seams) and still
// look smooth. Group -1 means flat: a vertex takes the normal of its own faces only.
//
// Winding: cross(b - a, c - a) of every triangle points out of the solid (see Mesh.h).
// Each solid is checked by its signed volume and flipped if it came out inside-out, so a
// mirroring placement matrix is harmless.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Mesh.h"
#include "content/Polygon2D.h"
#include "content/Rgba.h"

namespace pl::content {

// A point of a lathe profile: distance from the axis and height, bottom to top or top to
// bottom. Two consecutive points at one place change the colour there; `crease` on a
// point also breaks the normal (a hard edge, as at the rim of a cylinder).
struct ProfilePoint {
    float r = 0, y = 0;
    Rgba color{};
    bool crease = false;
    float twist = 0;  // turns this ring by a fraction of a segment (faceted cuts)
};

struct LatheDef {
    int segments = 12;
    bool flat = false;  // faceted: every triangle shaded on its own
    float startDegrees = 0;
    // Colour of a quad's corner from its profile point and segment; default: the point's.
    std::function<Rgba(int point, int segment)> color;
};

struct ExtrudeDef {
    float depth = 0.25f;  // along Z; the front face looks at -Z
    float bevel = 0.04f;  // rounded rim width at each face; 0 for a hard edge
    Rgba front{}, back{}, side{};
    // Planar texture mapping of the faces, uv = offset + (x, y) * scale. As everywhere in
    // the content, uv (0, 0) is the top-left corner of the picture (its first PNG row).
    bool textured = false;
    Vec2 uvOffset{0}, uvScale{1};
    // The back face shows the picture mirrored so that it reads the right way round
    // (square tiles); otherwise it shows the front picture as seen through the piece,
    // which is what fits an asymmetric outline.
    bool mirrorBack = false;
    // The rim samples the picture this far inside the outline, so it takes the colour
    // of the picture's edge.
    float rimUvInset = 0.03f;
    // Outline corners sharper than this (degrees of turn) get a hard rim edge.
    float creaseDegrees = 55;
};

struct PuffyDef {
    float depth = 0.3f;  // half thickness at the centre
    float rim = 0.06f;   // half height of the straight rim around the outline
    int layers = 2;      // rings between outline and centre on each side
    bool flat = false;
    Rgba front{}, back{}, side{};
    Rgba centre{};  // colour at the middle of each face (blended out to `front`/`back`)
    bool blendCentre = false;
};

class MeshBuilder {
public:
    struct Vertex {
        Vec3 position{0};
        Vec2 uv{0};
        Rgba color{};
        int group = -1;
    };

    int NewGroup() { return nextGroup_++; }
    uint32_t AddVertex(const Vec3& position, const Vec2& uv, Rgba color, int group);
    // Triangles whose corners share a position are dropped (lathe poles produce them).
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // A faceted triangle with corners of its own.
    void AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Rgba color, Vec2 uv = Vec2{0});

    size_t VertexCount() const { return vertices_.size(); }
    size_t TriangleCount() const { return indices_.size() / 3; }
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

    // Places vertices [first, end) by `m`.
    void TransformFrom(size_t firstVertex, const Mat4& m);
    // Flips triangles [first, end) if together they enclose a negative volume.
    void OrientOutward(size_t firstTriangle);
    void Append(const MeshBuilder& other, const Mat4& m = Mat4(1));
    // Scales about the bounding box centre so that the largest extent equals `extent`,
    // and moves that centre to the origin.
    void FitToExtent(float extent);
    Vec3 BoundsMin() const;
    Vec3 BoundsMax() const;
    // One texture coordinate for vertices [first, end): the untextured parts of a
    // textured mesh point at a plain white texel of the picture.
    void SetUvFrom(size_t firstVertex, Vec2 uv);

    // The finished mesh in the engine's terms. Its uv follow the renderer (v = 0 is the
    // picture's bottom row), so the builder's top-left uv are turned over here, once,
    // rather than by every solid that lays a picture on.
    Mesh Build() const;

    // ---- Solids; each is closed and placed by `xf` ----
    void Lathe(const std::vector<ProfilePoint>& profile, const LatheDef& def, const Mat4& xf);
    // Unit sphere (radius 1) scaled by `xf`.
    void Sphere(Rgba color, const Mat4& xf, int segments = 12, int rings = 7);
    // Along Y from 0 to `height`; `caps` colours the flat ends.
    void Cylinder(float radius, float height, Rgba side, Rgba caps, const Mat4& xf, int segments = 12);
    void Cone(float radius, float height, Rgba side, Rgba base, const Mat4& xf, int segments = 12);
    // Ring around Y. With `arcDegrees` < 360 the tube ends are closed by flat caps.
    void Torus(float major, float minor, Rgba color, const Mat4& xf, int segments = 16, int sides = 8,
               float arcDegrees = 360, std::function<Rgba(int segment, int side)> colorFn = nullptr);
    void Box(Vec3 half, Rgba color, const Mat4& xf);
    void Extrude(const Polygon& outline, const ExtrudeDef& def, const Mat4& xf);
    // A cushion: the outline swells to a dome on both faces. The outline must be
    // star-shaped about `centre`.
    void Puffy(const Polygon& outline, Vec2 centre, const PuffyDef& def, const Mat4& xf);

private:
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    int nextGroup_ = 0;
};

// Placement helpers: translate * rotate (Euler degrees, engine order) * scale.
Mat4 Place(Vec3 position, Vec3 scale = Vec3{1}, Vec3 eulerDegrees = Vec3{0});
inline Mat4 Place(Vec3 position, float scale, Vec3 eulerDegrees = Vec3{0}) {
    return Place(position, Vec3{scale}, eulerDegrees);
}

}  // namespace pl::content
