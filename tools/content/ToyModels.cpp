/*
 * Models small toys and gems from code, as parts added to a MeshBuilder. Most bodies are profiles
 * spun by Lathe, with spheres, cones, boxes and extruded outlines placed on them through At. Parts
 * overlap slightly where they meet so that no gap shows, and details such as eyes, doors and
 * button holes sit towards -Z. Starter and Gems list the builders as function pointers beside a
 * name, an optional texture function and a size, so nothing is built until a caller runs an entry.
 */
#include "content/ToyModels.h"

#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/SdfCanvas.h"

namespace pl::content {

namespace {

constexpr float kPi = 3.14159265358979f;

// Shared palette: saturated, slightly warm toy colours.
constexpr Rgba kRed = Hex(0xE53935), kOrange = Hex(0xFB8C00), kYellow = Hex(0xFDD835), kGreen = Hex(0x43A047),
               kLime = Hex(0x9CCC65), kTeal = Hex(0x26A69A), kBlue = Hex(0x1E88E5), kSky = Hex(0x4FC3F7),
               kPurple = Hex(0x8E24AA), kPink = Hex(0xF06292), kBrown = Hex(0x8D6E63), kDarkBrown = Hex(0x5D4037),
               kWhite = Hex(0xFAFAFA), kCream = Hex(0xFFF3E0), kGrey = Hex(0x9E9E9E), kDark = Hex(0x37474F),
               kBlack = Hex(0x263238), kGold = Hex(0xFFB300), kSilver = Hex(0xCFD8DC), kTan = Hex(0xD7A86E);

// Lathe profiles written as a chain: P adds a point, Color restarts the colour at the
// last point, Crease also breaks the normal there.
struct Profile {
    // The index that colour callbacks receive refers to this list, so the copies made by Color and
    // Crease count as points too.
    std::vector<ProfilePoint> points;
    Profile& P(float r, float y, Rgba c) {
        points.push_back({r, y, c});
        return *this;
    }
    // Copies the last point, so P must have come first. The position now exists twice with
    // different colours, which gives a hard colour edge instead of a blend.
    Profile& Color(Rgba c) {
        ProfilePoint p = points.back();
        p.color = c;
        p.crease = false;
        points.push_back(p);
        return *this;
    }
    // The copy also keeps the twist of the point before it, so call Twist before Crease to give
    // both the same value; called after, it changes the copy alone.
    Profile& Crease(Rgba c) {
        ProfilePoint p = points.back();
        p.color = c;
        p.crease = true;
        points.push_back(p);
        return *this;
    }
    Profile& Twist(float t) {
        points.back().twist = t;
        return *this;
    }
};

// In a product of two such matrices the right one acts first, in the part's own frame, and the
// left one then places the result in the model.
Mat4 At(float x, float y, float z, Vec3 scale = Vec3{1}, Vec3 euler = Vec3{0}) { return Place({x, y, z}, scale, euler); }

// ---- Starter toys --------------------------------------------------------------------

void Heart(MeshBuilder& m) {
    m.Puffy(poly::Heart(28), {0, -0.02f},
            PuffyDef{.depth = 0.2f, .rim = 0.05f, .layers = 2, .front = kRed, .back = kRed, .side = Shade(kRed, 0.85f),
                     .centre = Hex(0xFF6F6F), .blendCentre = true},
            Mat4(1));
}

void Star(MeshBuilder& m) {
    m.Puffy(poly::Star(5, 0.5f, 0.23f), {0, 0},
            PuffyDef{.depth = 0.17f, .rim = 0.04f, .layers = 3, .front = kGold, .back = kGold, .side = Hex(0xF57C00),
                     .centre = Hex(0xFFEE58), .blendCentre = true},
            Mat4(1));
}

// Shared round cut: flat table on top, sloping crown, short upright girdle and a pointed
// underside. The unit radius and the fixed heights let callers size the stone through xf.
void BrilliantCut(MeshBuilder& m, Rgba base, const Mat4& xf, int segments = 8) {
    Profile p;
    // Both ends of the girdle carry the same twist, so its band stays straight while the crown
    // above runs from untwisted to twisted points.
    p.P(0, 0.42f, base).P(0.52f, 0.42f, base).Crease(base).P(1.0f, 0.12f, base).Twist(0.5f).Crease(base).P(1.0f, 0.0f, base)
        .Twist(0.5f).Crease(base).P(0, -0.85f, base);
    m.Lathe(p.points,
            LatheDef{.segments = segments, .flat = true, .color = [base](int point, int segment) {
                         // Neighbouring facets alternate between light and dark. This needs an
                         // even number of segments, as with the 8 and 6 used here; with an odd
                         // count two equal shades would meet where the ring closes.
                         const float f = ((segment + point) % 2 == 0) ? 1.12f : 0.86f;
                         return point == 0 ? Shade(base, 1.2f) : Shade(base, f);
                     }},
            xf);
}

void Gem(MeshBuilder& m) { BrilliantCut(m, Hex(0x26C6DA), At(0, 0, 0, Vec3{1}, {-12, 0, 0})); }

// The layout here and uvCell in Dice must agree: same 42-pixel cells, same 1-pixel margin, same
// picture size.
Image DiceTexture() {
    // Faces 1 to 6 in a 3 x 3 grid of 42-pixel cells; cell 7 is plain for the edges.
    SdfCanvas c(128, 128);
    // The box reaches the picture's border, and border pixel centres lie 0.5 inside it, which is
    // full coverage; no edge pixel stays translucent.
    c.Fill(sdf::Box({64, 64}, {64, 64}), kWhite);
    const Vec2 pipsOf[7][6] = {{},
                               {{0.5f, 0.5f}},
                               {{0.27f, 0.27f}, {0.73f, 0.73f}},
                               {{0.25f, 0.25f}, {0.5f, 0.5f}, {0.75f, 0.75f}},
                               {{0.27f, 0.27f}, {0.73f, 0.27f}, {0.27f, 0.73f}, {0.73f, 0.73f}},
                               {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0.75f, 0.75f}},
                               {{0.28f, 0.22f}, {0.72f, 0.22f}, {0.28f, 0.5f}, {0.72f, 0.5f}, {0.28f, 0.78f}, {0.72f, 0.78f}}};
    // Unused entries of pipsOf are zero, so without these counts the loop would draw pips in the
    // cell's corner.
    const int counts[7] = {0, 1, 2, 3, 4, 5, 6};
    for (int face = 1; face <= 6; ++face) {
        const int cell = face - 1;
        // Three cells and the margin take 3 * 42 + 1 = 127 of the 128 pixels. Face 5 is cell 4,
        // with its origin at (43, 43) and its middle pip at (64, 64).
        const Vec2 origin{float(cell % 3) * 42 + 1, float(cell / 3) * 42 + 1};
        for (int i = 0; i < counts[face]; ++i) {
            const Vec2 centre = origin + pipsOf[face][i] * 42.0f;
            const float r = face == 1 ? 7.5f : 5.0f;
            c.Fill(sdf::Circle(centre, r), face == 1 ? kRed : Hex(0x1A237E));
        }
    }
    return c.Picture();
}

void Dice(MeshBuilder& m) {
    // A cube with chamfered edges: six printed faces, twelve edge strips, eight corners.
    const float s = 0.41f, h = 0.5f;
    // Taken before anything is added, so that OrientOutward at the end starts at the dice's own
    // triangles.
    const size_t first = m.TriangleCount();
    auto uvCell = [](int face, float a, float b) {  // a, b in [-1, 1] across the face
        const int cell = face - 1;
        // b points up on the face while picture rows run down, hence the minus sign. The middle of
        // face 5 gives 64 / 128 = 0.5 in both directions, where its centre pip was drawn.
        return Vec2{(float(cell % 3) * 42 + 1 + (a * 0.5f + 0.5f) * 42) / 128.0f,
                    (float(cell / 3) * 42 + 1 + (0.5f - b * 0.5f) * 42) / 128.0f};
    };
    // The middle of cell 7, counted from zero: column 1, row 2. All corners of a chamfer triangle
    // use this one point, so no pip can bleed into the edges.
    const Vec2 plain{(42 * 1 + 21) / 128.0f, (84 + 21) / 128.0f};
    auto tri = [&](Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
        // The cube is convex and centred on the origin, so a + b + c points outward from any of
        // its triangles. A normal pointing against it means the winding is reversed, and b and c
        // swap together with their texture coordinates.
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0) std::swap(b, c), std::swap(ub, uc);
        // Each triangle has its own group and its own three vertices, so none are shared across an
        // edge.
        const int g = m.NewGroup();
        m.AddTriangle(m.AddVertex(a, ua, kWhite, g), m.AddVertex(b, ub, kWhite, g), m.AddVertex(c, uc, kWhite, g));
    };
    // Faces: axis, sign, number, and the in-face axes (right, up) as seen from outside.
    struct Face {
        Vec3 n, right, up;
        int number;
    };
    // Opposite faces add up to seven: 1 and 6, 2 and 5, 3 and 4.
    const Face faces[6] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 1},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, 6},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 2},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, 5},
                           {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 3},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 4}};
    for (const Face& f : faces) {
        const Vec3 c = f.n * h;
        const Vec3 p00 = c - f.right * s - f.up * s, p10 = c + f.right * s - f.up * s;
        const Vec3 p11 = c + f.right * s + f.up * s, p01 = c - f.right * s + f.up * s;
        tri(p00, p10, p11, uvCell(f.number, -1, -1), uvCell(f.number, 1, -1), uvCell(f.number, 1, 1));
        tri(p00, p11, p01, uvCell(f.number, -1, -1), uvCell(f.number, 1, 1), uvCell(f.number, -1, 1));
    }
    // Edge strips join the borders of two faces; corners join three.
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            // The third axis, along which the edge runs: a = 0 and b = 1 give k = 2. Three axis
            // pairs with four sign combinations make the twelve edges.
            const int k = 3 - a - b;
            for (float sa : {-1.0f, 1.0f}) {
                for (float sb : {-1.0f, 1.0f}) {
                    auto pt = [&](float ca, float cb, float ck) {
                        Vec3 p{0};
                        p[a] = ca, p[b] = cb, p[k] = ck;
                        return p;
                    };
                    // q0 and q1 lie on the border of the face across axis a, q2 and q3 on that
                    // across axis b. They repeat the face corners exactly, so the strips close
                    // without cracks.
                    const Vec3 q0 = pt(sa * h, sb * s, -s), q1 = pt(sa * h, sb * s, s);
                    const Vec3 q2 = pt(sa * s, sb * h, s), q3 = pt(sa * s, sb * h, -s);
                    tri(q0, q1, q2, plain, plain, plain);
                    tri(q0, q2, q3, plain, plain, plain);
                }
            }
        }
    }
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f})
                tri({x * h, y * s, z * s}, {x * s, y * h, z * s}, {x * s, y * s, z * h}, plain, plain, plain);
    m.OrientOutward(first);
}

// The colour callback gets the step around the ring and the step around the tube. The ring has 14
// steps, an even number, so the wavy edge also alternates where it closes.
void Donut(MeshBuilder& m) {
    const Rgba dough = Hex(0xE0A060), icing = Hex(0xF48FB1);
    m.Torus(0.32f, 0.17f, dough, Mat4(1), 14, 8, 360, [=](int s, int k) {
        // The icing covers the top half with a wavy lower edge.
        if (k >= 1 && k <= 2) return icing;
        if (k == 0 || k == 3) return s % 2 == 0 ? icing : dough;
        return dough;
    });
    const Rgba sprinkles[5] = {kYellow, kSky, kWhite, kLime, kPurple};
    for (int i = 0; i < 5; ++i) {
        // The sprinkles are spread a fifth of a turn apart along the ring's radius of 0.32. The
        // multiples of 67 degrees make them lie at unlike angles.
        const float a = float(i) / 5.0f * 2 * kPi + 0.4f;
        m.Box({0.05f, 0.014f, 0.014f}, sprinkles[i],
              At(0.32f * std::cos(a), 0.168f, 0.32f * std::sin(a), Vec3{1}, {0, float(i) * 67.0f, 0}));
    }
}

void BeachBall(MeshBuilder& m) {
    const Rgba gores[6] = {kRed, kWhite, kBlue, kYellow, kGreen, kWhite};
    std::vector<ProfilePoint> profile;
    const int rings = 7;
    for (int i = 0; i <= rings; ++i) {
        const float phi = -kPi / 2 + kPi * float(i) / float(rings);
        // The poles are set to exactly 0, because the cosine of a rounded quarter turn is a tiny
        // nonzero number, possibly negative, and would leave a pinhole.
        profile.push_back({i == 0 || i == rings ? 0.0f : std::cos(phi), std::sin(phi), kWhite});
    }
    m.Lathe(profile, LatheDef{.segments = 12, .color = [=](int point, int segment) {
                                  if (point >= rings) return kWhite;
                                  // Two segments make one gore, so 12 segments show the six
                                  // colours once. Changing the segment count means changing this
                                  // divisor.
                                  return gores[(segment / 2) % 6];
                              }},
            At(0, 0, 0, Vec3{1}, {0, 0, 18}));
}

void TrafficCone(MeshBuilder& m) {
    Profile p;
    // The profile starts at 0.08, level with the upper part of the foot added below. The two Color
    // calls bound the white stripe between 0.36 and 0.6.
    p.P(0, 0.08f, kOrange).P(0.34f, 0.08f, kOrange).Crease(kOrange).P(0.29f, 0.36f, kOrange).Color(kWhite)
        .P(0.22f, 0.6f, kWhite).Color(kOrange).P(0.07f, 1.0f, kOrange).Crease(kOrange).P(0, 1.0f, kOrange);
    m.Lathe(p.points, LatheDef{.segments = 12}, Mat4(1));
    // The square foot of a road cone, in the cone's own orange a shade darker, so the base
    // reads as part of the cone and not as a tile it stands on.
    m.Box({0.4f, 0.05f, 0.4f}, Shade(kOrange, 0.82f), At(0, 0.05f, 0));
}

void Pill(MeshBuilder& m) {
    Profile p;
    const int caps = 4;
    for (int i = 0; i <= caps; ++i) {
        const float a = -kPi / 2 + kPi / 2 * float(i) / float(caps);
        // The lower cap is a quarter circle around y = -0.28, from the pole at -0.5 up to the full
        // radius of 0.22. The upper cap mirrors it, so the pill is 1 long.
        p.P(i == 0 ? 0 : 0.22f * std::cos(a), -0.28f + 0.22f * std::sin(a), kRed);
    }
    // An extra point halfway, needed so that red and white meet in a sharp line at the middle.
    p.P(0.22f, 0, kRed).Color(kWhite);
    for (int i = 0; i <= caps; ++i) {
        const float a = kPi / 2 * float(i) / float(caps);
        p.P(i == caps ? 0 : 0.22f * std::cos(a), 0.28f + 0.22f * std::sin(a), kWhite);
    }
    m.Lathe(p.points, LatheDef{.segments = 12}, At(0, 0, 0, Vec3{1}, {0, 0, -40}));
}

void Ring(MeshBuilder& m) {
    m.Torus(0.36f, 0.07f, kGold, At(0, 0, 0, Vec3{1}, {90, 0, 0}), 18, 6);
    // Scaled by 0.16, the stone's point reaches down to 0.5 - 0.85 * 0.16 = 0.364, inside the
    // band, whose top is at 0.36 + 0.07 = 0.43.
    BrilliantCut(m, Hex(0xE91E63), At(0, 0.5f, 0, Vec3{0.16f}), 6);
}

void Pyramid(MeshBuilder& m) {
    const Rgba sand = Hex(0xF2C46D), shade = Hex(0xDDA94B);
    Profile p;
    // Radius falls by 0.175 for each 0.2 of height, so the four steps lie in one plane and only
    // their colour changes. Moving one point alone would put a bend in the side.
    p.P(0, 0, sand).P(0.7f, 0, sand).Crease(sand).P(0.525f, 0.2f, shade).P(0.35f, 0.4f, sand).P(0.175f, 0.6f, shade)
        .P(0, 0.8f, sand);
    // Four segments make a square, and the 45-degree start turns its sides, not its corners,
    // towards the axes.
    m.Lathe(p.points, LatheDef{.segments = 4, .flat = true, .startDegrees = 45}, Mat4(1));
}

void Drum(MeshBuilder& m) {
    Profile p;
    p.P(0, 0, kWhite).P(0.5f, 0, kWhite).Crease(kGold).P(0.53f, 0.07f, kGold).Color(kRed).P(0.53f, 0.5f, kRed)
        .Color(kGold).P(0.5f, 0.57f, kGold).Crease(kCream).P(0, 0.57f, kCream);
    m.Lathe(p.points, LatheDef{.segments = 14}, Mat4(1));
    for (float side : {-1.0f, 1.0f}) {
        const Mat4 xf = At(side * 0.16f, 0.58f, -0.05f, Vec3{1}, {0, 0, side * 35.0f});
        m.Cylinder(0.03f, 0.5f, kTan, kTan, xf, 6);
        // The knob is placed in the stick's own frame, 0.5 along it, which matches the stick's
        // length and follows its tilt.
        m.Sphere(kWhite, xf * At(0, 0.5f, 0, Vec3{0.065f}), 6, 4);
    }
}

void SpinningTop(MeshBuilder& m) {
    Profile p;
    // Color keeps the surface smooth across the painted rings, while Crease is used where the
    // shape really has an edge, at the shoulder and on the handle.
    p.P(0, 0, kDark).P(0.08f, 0.06f, kDark).Color(kPurple).P(0.35f, 0.3f, kPurple).Color(kYellow).P(0.5f, 0.42f, kYellow)
        .Color(kTeal).P(0.48f, 0.5f, kTeal).Crease(kPink).P(0.1f, 0.58f, kPink).Crease(kRed).P(0.05f, 0.6f, kRed)
        .P(0.05f, 0.85f, kRed).Crease(kRed).P(0, 0.85f, kRed);
    m.Lathe(p.points, LatheDef{.segments = 14}, Mat4(1));
}

void Bell(MeshBuilder& m) {
    Profile p;
    const Rgba gold = Hex(0xFFC107), deep = Hex(0xE0A000);
    p.P(0, 0.08f, deep).P(0.45f, 0.08f, deep).Crease(gold).P(0.47f, 0.14f, gold).P(0.38f, 0.24f, gold)
        .P(0.3f, 0.45f, gold).P(0.27f, 0.68f, gold).P(0.18f, 0.8f, gold).P(0, 0.83f, gold);
    m.Lathe(p.points, LatheDef{.segments = 12}, Mat4(1));
    // The clapper's centre lies below the closed underside at 0.08, so its lower part shows under
    // the rim.
    m.Sphere(deep, At(0, 0.05f, 0, Vec3{0.09f}), 8, 5);
    m.Torus(0.07f, 0.025f, deep, At(0, 0.88f, 0, Vec3{1}, {90, 0, 0}), 8, 4);
}

void Mushroom(MeshBuilder& m) {
    Profile cap;
    cap.P(0, 0.5f, kCream).P(0.5f, 0.5f, kCream).Crease(kRed).P(0.52f, 0.58f, kRed).P(0.45f, 0.75f, kRed)
        .P(0.28f, 0.9f, kRed).P(0, 0.95f, kRed);
    m.Lathe(cap.points, LatheDef{.segments = 14}, Mat4(1));
    Profile stem;
    // The stem ends at 0.52, just above the cap's underside at 0.5, which hides the joint.
    stem.P(0, 0, kCream).P(0.17f, 0, kCream).Crease(kWhite).P(0.2f, 0.15f, kWhite).P(0.15f, 0.52f, kWhite)
        .Crease(kWhite).P(0, 0.52f, kWhite);
    m.Lathe(stem.points, LatheDef{.segments = 10}, Mat4(1));
    const Vec3 spots[4] = {{0, 0.83f, -0.3f}, {0.3f, 0.8f, -0.12f}, {-0.28f, 0.78f, -0.16f}, {0.05f, 0.93f, 0.05f}};
    for (const Vec3& s : spots) {
        // The direction away from a point inside the cap stands in for the surface normal at the
        // spot.
        const Vec3 n = glm::normalize(s - Vec3{0, 0.45f, 0});
        const Quat q(Vec3{0, 1, 0}, n);
        // Scaling acts first and flattens the sphere along its own y. The rotation then lays that
        // thin axis along n, so the spot hugs the cap; with another order it would be squashed
        // along the model's y.
        m.Sphere(kWhite, glm::translate(Mat4(1), s) * glm::mat4_cast(q) * glm::scale(Mat4(1), Vec3{0.08f, 0.025f, 0.08f}),
                 6, 3);
    }
}

void Lollipop(MeshBuilder& m) {
    const Rgba swirl[4] = {kPink, kWhite, kSky, kWhite};
    Profile p;
    p.P(0, 0, kWhite).P(0.4f, 0, kWhite).Crease(kWhite).P(0.42f, 0.06f, kWhite).P(0.4f, 0.12f, kWhite).Crease(kWhite)
        .P(0, 0.12f, kWhite);
    // The disc is 0.12 thick and turned to face -Z, and the shift of 0.06 centres its thickness on
    // the stick. Sixteen segments repeat the four colours a whole number of times.
    m.Lathe(p.points, LatheDef{.segments = 16, .color = [=](int, int segment) { return swirl[segment % 4]; }},
            At(0, 0.25f, 0.06f, Vec3{1}, {-90, 0, 0}));
    m.Cylinder(0.035f, 0.6f, kWhite, kWhite, At(0, -0.55f, 0), 6);
}

void Snowman(MeshBuilder& m) {
    m.Sphere(kWhite, At(0, 0.3f, 0, Vec3{0.3f}), 8, 6);
    // The body ends at 0.6 and the head begins at 0.72 - 0.2 = 0.52. The scarf at 0.56 covers the
    // seam halfway between.
    m.Sphere(kWhite, At(0, 0.72f, 0, Vec3{0.2f}), 8, 6);
    // The nose starts at 0.18 in front of the head's centre, inside its radius of 0.2, so its base
    // is hidden.
    m.Cone(0.04f, 0.16f, kOrange, kOrange, At(0, 0.72f, -0.18f, Vec3{1}, {-90, 0, 0}), 6);
    for (float x : {-0.07f, 0.07f}) m.Sphere(kBlack, At(x, 0.78f, -0.17f, Vec3{0.025f}), 5, 3);
    m.Torus(0.17f, 0.045f, kRed, At(0, 0.56f, 0), 10, 4);
}

void BowlingPin(MeshBuilder& m) {
    Profile p;
    // Pairs of Color calls make the two red neck stripes, from 0.62 to 0.67 and from 0.7 to 0.74,
    // without breaking the smooth curve.
    p.P(0, 0, kWhite).P(0.14f, 0, kWhite).Crease(kWhite).P(0.22f, 0.15f, kWhite).P(0.24f, 0.3f, kWhite)
        .P(0.18f, 0.5f, kWhite).P(0.1f, 0.62f, kWhite).Color(kRed).P(0.09f, 0.67f, kRed).Color(kWhite)
        .P(0.09f, 0.7f, kWhite).Color(kRed).P(0.095f, 0.74f, kRed).Color(kWhite).P(0.12f, 0.84f, kWhite)
        .P(0.1f, 0.94f, kWhite).P(0, 0.98f, kWhite);
    m.Lathe(p.points, LatheDef{.segments = 12}, At(0, 0, 0, Vec3{1}, {0, 0, 20}));
}

void IceCream(MeshBuilder& m) {
    const Rgba waffle = Hex(0xE6B36B);
    Profile cone;
    cone.P(0, -0.55f, waffle).P(0.26f, 0.12f, waffle).Crease(Hex(0xC89555)).P(0, 0.12f, Hex(0xC89555));
    m.Lathe(cone.points,
            LatheDef{.segments = 8, .flat = true, .color = [=](int, int s) { return s % 2 ? waffle : Shade(waffle, 0.88f); }},
            Mat4(1));
    // The scoop's lowest point is at 0.26 - 0.26 = 0, below the cone's rim at 0.12, and its radius
    // of 0.29 overhangs the rim's 0.26.
    m.Sphere(Hex(0xF8BBD0), At(0, 0.26f, 0, Vec3{0.29f, 0.26f, 0.29f}), 12, 6);
    m.Sphere(kRed, At(0.02f, 0.56f, -0.02f, Vec3{0.07f}), 6, 4);
}

void Pencil(MeshBuilder& m) {
    const Rgba wood = Hex(0xF5D6A8);
    Profile p;
    p.P(0, 0, kPink).P(0.1f, 0, kPink).Crease(kPink).P(0.1f, 0.1f, kPink).Crease(kSilver).P(0.1f, 0.18f, kSilver)
        .Crease(kYellow).P(0.1f, 0.78f, kYellow).Crease(wood).P(0.035f, 0.94f, wood).Color(kDark).P(0, 1.0f, kDark);
    // Six flat segments give the hexagonal shaft. The scale thickens it by a quarter without
    // changing its length.
    m.Lathe(p.points, LatheDef{.segments = 6, .flat = true}, At(0, 0, 0, Vec3{1.25f, 1, 1.25f}, {0, 0, -45}));
}

void Crown(MeshBuilder& m) {
    const Rgba gold = Hex(0xFFC107);
    Profile band;
    // The band is hollow, so the profile does not touch the axis; it runs around the wall's
    // cross-section and ends at the point where it began.
    band.P(0.42f, 0, gold).P(0.48f, 0, gold).Crease(gold).P(0.48f, 0.25f, gold).Crease(gold).P(0.42f, 0.25f, gold)
        .Crease(gold).P(0.42f, 0, gold);
    m.Lathe(band.points, LatheDef{.segments = 12}, Mat4(1));
    const Rgba jewels[5] = {kRed, kBlue, kGreen, kPurple, kSky};
    for (int i = 0; i < 5; ++i) {
        const float a = (90.0f + 72.0f * float(i)) * kPi / 180.0f;
        // Radius 0.45 is the middle of the wall between 0.42 and 0.48, and 0.24 sinks each cone
        // just below the band's top. The minus sign puts the first tip, at 90 degrees, in front.
        const Vec3 base{0.45f * std::cos(a), 0.24f, -0.45f * std::sin(a)};
        m.Cone(0.1f, 0.32f, gold, gold, glm::translate(Mat4(1), base), 6);
        // The cone ends 0.32 above its base, and a jewel of radius 0.055 centred at 0.34 covers
        // the tip.
        m.Sphere(jewels[i], At(base.x, base.y + 0.34f, base.z, Vec3{0.055f}), 6, 3);
    }
}

void Rocket(MeshBuilder& m) {
    Profile p;
    p.P(0, 0.05f, kDark).P(0.17f, 0.05f, kDark).Crease(kWhite).P(0.22f, 0.15f, kWhite).P(0.24f, 0.45f, kWhite)
        .P(0.2f, 0.65f, kWhite).Color(kRed).P(0.14f, 0.8f, kRed).P(0, 0.98f, kRed);
    m.Lathe(p.points, LatheDef{.segments = 12}, Mat4(1));
    m.Sphere(kSky, At(0, 0.48f, -0.21f, Vec3{0.09f, 0.09f, 0.05f}), 8, 4);
    Polygon fin = {{0, 0}, {0.2f, -0.05f}, {0.2f, 0.12f}, {0, 0.32f}};
    for (int i = 0; i < 3; ++i) {
        const float a = 90.0f + 120.0f * float(i);
        // The right matrix moves the fin out from the axis first and the left one then swings it
        // around the rocket. In the reverse order all three fins would be shifted to the same
        // side.
        m.Extrude(fin, ExtrudeDef{.depth = 0.04f, .bevel = 0, .front = kRed, .back = kRed, .side = kRed},
                  At(0, 0.02f, 0, Vec3{1}, {0, a, 0}) * At(0.2f, 0, 0));
    }
    // Turned upside down, the flame starts at 0.06, just inside the hull, whose bottom is at 0.05.
    m.Cone(0.12f, 0.14f, kOrange, kYellow, At(0, 0.06f, 0, Vec3{1}, {180, 0, 0}), 8);
}

void Tree(MeshBuilder& m) {
    m.Cylinder(0.07f, 0.2f, kDarkBrown, kDarkBrown, Mat4(1), 8);
    const Rgba greens[3] = {Hex(0x2E7D32), Hex(0x388E3C), Hex(0x43A047)};
    for (int i = 0; i < 3; ++i) {
        const float r = 0.42f - 0.1f * float(i);
        // Each tier is 0.42 high but sits only 0.22 above the last, so they overlap by 0.2. The
        // lowest starts at 0.16 and hides the end of the 0.2 trunk.
        m.Cone(r, 0.42f, greens[i], Shade(greens[i], 0.8f), At(0, 0.16f + 0.22f * float(i), 0), 10);
    }
    const Rgba balls[3] = {kRed, kYellow, kSky};
    const Vec3 at[3] = {{-0.2f, 0.3f, -0.2f}, {0.17f, 0.5f, -0.15f}, {0.02f, 0.62f, -0.19f}};
    for (int i = 0; i < 3; ++i) m.Sphere(balls[i], At(at[i].x, at[i].y, at[i].z, Vec3{0.05f}), 6, 3);
}

void House(MeshBuilder& m) {
    m.Box({0.36f, 0.25f, 0.3f}, kCream, At(0, 0.25f, 0));
    // The roof reaches 0.46 to either side against 0.36 for the walls, which leaves eaves. It is
    // placed at 0.5, where the walls end.
    const Polygon roof = {{-0.46f, 0}, {0.46f, 0}, {0, 0.34f}};
    m.Extrude(roof, ExtrudeDef{.depth = 0.7f, .bevel = 0, .front = kRed, .back = kRed, .side = Hex(0xC62828)},
              At(0, 0.5f, 0));
    m.Box({0.05f, 0.1f, 0.05f}, kBrown, At(0.2f, 0.75f, 0.08f));
    // Door and windows are centred slightly in front of the wall at -0.3, so they stand out and do
    // not flicker against a surface in the same plane.
    m.Box({0.08f, 0.13f, 0.02f}, kBrown, At(0, 0.13f, -0.305f));
    for (float x : {-0.2f, 0.2f}) m.Box({0.06f, 0.06f, 0.02f}, kSky, At(x, 0.3f, -0.305f));
}

void Carrot(MeshBuilder& m) {
    Profile p;
    p.P(0, 0, kOrange).P(0.06f, 0.15f, kOrange).P(0.13f, 0.45f, kOrange).P(0.17f, 0.7f, kOrange)
        .P(0.14f, 0.8f, kOrange).P(0, 0.82f, kOrange);
    m.Lathe(p.points, LatheDef{.segments = 10}, Mat4(1));
    for (int i = 0; i < 3; ++i) {
        const float a = -25.0f + 25.0f * float(i);
        // The leaf is lifted first and tilted afterwards, so all three fan out from one point at
        // 0.8, just inside the carrot's top at 0.82.
        m.Sphere(kGreen, At(0, 0.8f, 0, Vec3{1}, {0, 0, a}) * At(0, 0.12f, 0, Vec3{0.04f, 0.14f, 0.06f}), 6, 4);
    }
}

void Acorn(MeshBuilder& m) {
    const Rgba nut = Hex(0xC98B4E), cap = Hex(0x7B5234);
    Profile p;
    p.P(0, 0, nut).P(0.12f, 0.05f, nut).P(0.26f, 0.22f, nut).P(0.28f, 0.42f, nut).Crease(cap).P(0.33f, 0.46f, cap)
        .P(0.3f, 0.58f, cap).P(0.16f, 0.66f, cap).P(0, 0.68f, cap);
    m.Lathe(p.points, LatheDef{.segments = 12}, At(0, 0, 0, Vec3{1}, {0, 0, 15}));
    // The stem is placed in model space and does not follow the nut's tilt of 15 degrees; if that
    // tilt changes, move the stem as well.
    m.Cylinder(0.03f, 0.14f, kDarkBrown, kDarkBrown, At(-0.04f, 0.64f, 0, Vec3{1}, {0, 0, 20}), 6);
}

void WrappedCandy(MeshBuilder& m) {
    const Rgba stripes[2] = {kRed, kWhite};
    std::vector<ProfilePoint> ball;
    const int rings = 6;
    for (int i = 0; i <= rings; ++i) {
        const float phi = -kPi / 2 + kPi * float(i) / float(rings);
        ball.push_back({i == 0 || i == rings ? 0.0f : std::cos(phi), std::sin(phi), kWhite});
    }
    m.Lathe(ball, LatheDef{.segments = 10, .color = [=](int, int s) { return stripes[s % 2]; }},
            At(0, 0, 0, Vec3{0.32f, 0.24f, 0.24f}, {0, 0, 90}));
    for (float side : {-1.0f, 1.0f}) {
        Profile w;
        w.P(0, 0, kPink).P(0.2f, 0.26f, kPink).Crease(Shade(kPink, 0.85f)).P(0, 0.26f, Shade(kPink, 0.85f));
        // The sign of the turn follows the side, so both cones have their points at the ball and
        // open away from it.
        m.Lathe(w.points, LatheDef{.segments = 6, .flat = true}, At(side * 0.24f, 0, 0, Vec3{1, 1, 0.45f}, {0, 0, -side * 90}));
    }
}

void Cupcake(MeshBuilder& m) {
    Profile cup;
    cup.P(0, 0, kSky).P(0.26f, 0, kSky).Crease(kSky).P(0.34f, 0.34f, kSky).Crease(kSky).P(0, 0.34f, kSky);
    m.Lathe(cup.points,
            LatheDef{.segments = 12, .flat = true, .color = [](int, int s) { return s % 2 ? kSky : Hex(0x81D4FA); }},
            Mat4(1));
    Profile top;
    const Rgba cream = Hex(0xF8BBD0);
    // The cream starts at 0.33, below the cup's rim at 0.34, and its radius of 0.38 overhangs the
    // cup. The ripples come from the radius going in and out on the way up.
    top.P(0, 0.33f, cream).P(0.38f, 0.36f, cream).P(0.38f, 0.44f, cream).P(0.28f, 0.5f, cream).P(0.3f, 0.58f, cream)
        .P(0.18f, 0.66f, cream).P(0.16f, 0.72f, cream).P(0, 0.8f, cream);
    m.Lathe(top.points, LatheDef{.segments = 12}, Mat4(1));
    m.Sphere(kRed, At(0, 0.86f, 0, Vec3{0.07f}), 6, 4);
}

void RubberDuck(MeshBuilder& m) {
    const Rgba duck = Hex(0xFFD54F);
    m.Sphere(duck, At(0, 0.24f, 0.05f, Vec3{0.34f, 0.24f, 0.4f}), 10, 6);
    m.Sphere(duck, At(0, 0.56f, -0.14f, Vec3{0.2f}), 10, 6);
    // The base sits at -0.3, inside the head, whose front is at -0.14 - 0.2 = -0.34. The uneven
    // scale makes the round cone a broad, flat bill.
    m.Cone(0.07f, 0.15f, kOrange, kOrange, At(0, 0.54f, -0.3f, Vec3{1.3f, 1, 0.6f}, {-90, 0, 0}), 6);
    for (float x : {-0.09f, 0.09f}) m.Sphere(kBlack, At(x, 0.62f, -0.3f, Vec3{0.03f}), 5, 3);
}

void TopHat(MeshBuilder& m) {
    const Rgba felt = Hex(0x37474F);
    Profile p;
    // The second Crease and the Color after it enclose the red ribbon, from 0.05 to 0.16; above it
    // the crown widens slightly from 0.28 to 0.3.
    p.P(0, 0, felt).P(0.5f, 0, felt).Crease(felt).P(0.5f, 0.04f, felt).Crease(felt).P(0.28f, 0.05f, felt)
        .Crease(kRed).P(0.28f, 0.16f, kRed).Color(felt).P(0.3f, 0.62f, felt).Crease(felt).P(0, 0.62f, Shade(felt, 1.2f));
    m.Lathe(p.points, LatheDef{.segments = 14}, At(0, 0, 0, Vec3{1}, {-15, 0, 10}));
}

void Mug(MeshBuilder& m) {
    const Rgba body = Hex(0x42A5F5), coffee = Hex(0x6D4C41);
    Profile p;
    // After the rim the profile turns inward and down to 0.56, so the drink lies 0.06 below the
    // edge.
    p.P(0, 0, body).P(0.3f, 0, body).Crease(body).P(0.3f, 0.62f, body).Crease(body).P(0.25f, 0.62f, body)
        .Crease(coffee).P(0.25f, 0.56f, coffee).Crease(coffee).P(0, 0.56f, coffee);
    m.Lathe(p.points, LatheDef{.segments = 14}, Mat4(1));
    // Half a ring and a little more, stood upright and turned to bulge out along +X.
    m.Torus(0.16f, 0.045f, body, At(0.3f, 0.31f, 0, Vec3{1}, {0, 0, 100}) * At(0, 0, 0, Vec3{1}, {90, 0, 0}), 8, 6,
            200);
}

void Button(MeshBuilder& m) {
    const Rgba c = Hex(0xAB47BC);
    Profile p;
    p.P(0, 0, c).P(0.45f, 0, c).Crease(c).P(0.5f, 0.06f, c).P(0.46f, 0.13f, c).P(0.36f, 0.1f, Shade(c, 0.9f))
        .Crease(Shade(c, 0.9f)).P(0, 0.08f, Shade(c, 0.9f));
    m.Lathe(p.points, LatheDef{.segments = 16}, At(0, 0, 0, Vec3{1}, {-90, 0, 0}));
    for (float x : {-0.11f, 0.11f})
        for (float y : {-0.11f, 0.11f})
            m.Cylinder(0.05f, 0.02f, Shade(c, 0.45f), Shade(c, 0.45f), At(x, y, -0.08f, Vec3{1}, {-90, 0, 0}), 6);
}

void Balloon(MeshBuilder& m) {
    Profile p;
    const Rgba c = Hex(0xEF5350);
    p.P(0, 0.12f, c).P(0.06f, 0.15f, c).P(0.2f, 0.25f, c).P(0.3f, 0.42f, c).P(0.33f, 0.6f, c).P(0.29f, 0.78f, c)
        .P(0.18f, 0.9f, c).P(0, 0.94f, c);
    m.Lathe(p.points, LatheDef{.segments = 12}, Mat4(1));
    // The knot reaches from 0.08 to 0.14 and so into the balloon, which begins at 0.12. The
    // string's upper end, near 0.097, lies within the knot.
    m.Cone(0.05f, 0.06f, Shade(c, 0.8f), Shade(c, 0.8f), At(0, 0.08f, 0), 6);
    m.Cylinder(0.012f, 0.3f, kWhite, kWhite, At(0, -0.2f, 0, Vec3{1}, {0, 0, 8}), 4);
}

// ---- Gems ----------------------------------------------------------------------------

void Diamond(MeshBuilder& m) { BrilliantCut(m, Hex(0xB3E5FC), Mat4(1)); }

// The unequal scale makes an oval stone of the round cut.
void Ruby(MeshBuilder& m) { BrilliantCut(m, Hex(0xD81B60), At(0, 0, 0, Vec3{1.35f, 1, 0.95f}), 8); }

// Rectangular-looking cut with stepped facets. Callers stretch it through scale, wider along x
// than z.
void StepCut(MeshBuilder& m, Rgba base, Vec3 scale) {
    Profile p;
    p.P(0, 0.4f, base).P(0.6f, 0.4f, base).Crease(base).P(0.85f, 0.3f, base).Crease(base).P(1.0f, 0.12f, base)
        .Crease(base).P(1.0f, 0, base).Crease(base).P(0.7f, -0.35f, base).Crease(base).P(0.3f, -0.6f, base)
        .Crease(base).P(0, -0.65f, base);
    m.Lathe(p.points,
            LatheDef{.segments = 8, .flat = true, .startDegrees = 22.5f,
                     .color = [base](int point, int) { return Shade(base, point % 4 < 2 ? 1.1f : 0.85f); }},
            Place({0, 0, 0}, scale));
}

void Emerald(MeshBuilder& m) { StepCut(m, Hex(0x2E7D32), {1.4f, 1, 0.95f}); }

void Sapphire(MeshBuilder& m) {
    const Rgba base = Hex(0x1E40C8);
    Profile p;
    p.P(0, 0.55f, base).P(0.45f, 0.55f, base).Crease(base).P(0.85f, 0.35f, base).Twist(0.5f).Crease(base)
        .P(1.0f, 0.08f, base).Crease(base).P(0.95f, -0.1f, base).Twist(0.5f).Crease(base).P(0, -0.8f, base);
    m.Lathe(p.points,
            LatheDef{.segments = 10, .flat = true,
                     .color = [base](int point, int s) { return Shade(base, (s + point) % 2 ? 1.2f : 0.9f); }},
            Mat4(1));
}

void Amethyst(MeshBuilder& m) {
    const Rgba base = Hex(0x9C4DCC);
    // h is the height of the straight prism; the tip adds 0.22. The matrix scales both, so the
    // second crystal is 0.75 * (0.45 + 0.22), about 0.5 long.
    auto crystal = [&](const Mat4& xf, float h) {
        Profile p;
        p.P(0, 0, base).P(0.2f, 0, base).Crease(base).P(0.2f, h, base).Crease(base).P(0, h + 0.22f, Hex(0xE1BEE7));
        m.Lathe(p.points,
                LatheDef{.segments = 6, .flat = true,
                         .color = [base](int, int s) { return Shade(base, s % 2 ? 1.15f : 0.9f); }},
                xf);
    };
    crystal(Mat4(1), 0.55f);
    crystal(At(0.2f, 0, 0.02f, Vec3{0.75f}, {0, 15, -28}), 0.45f);
    crystal(At(-0.18f, 0, -0.04f, Vec3{0.7f}, {0, 40, 30}), 0.4f);
    // The rock plate runs from -0.05 to 0.01 and covers the crystals' bases, which start at 0.
    m.Cylinder(0.38f, 0.06f, Hex(0x8D8D8D), Hex(0xA0A0A0), At(0, -0.05f, 0), 8);
}

void Topaz(MeshBuilder& m) {
    // Pear cut: the classic teardrop curve, pointed at the top.
    Polygon pear;
    for (int i = 0; i < 14; ++i) {
        const float t = 2 * kPi * float(i) / 14.0f;
        // Near t = 0 both x and the drop in y grow with the square of t, so the sides leave the
        // top in straight lines and form a point. Without the sin(t / 2) factor the curve would be
        // an ellipse.
        pear.push_back({0.42f * std::sin(t) * std::sin(t / 2), 0.5f * std::cos(t)});
    }
    m.Puffy(pear, {0, -0.12f},
            PuffyDef{.depth = 0.2f, .rim = 0.04f, .layers = 2, .flat = true, .front = Hex(0xFFA726),
                     .back = Hex(0xFB8C00), .side = Hex(0xEF6C00)},
            Mat4(1));
}

void Pearl(MeshBuilder& m) {
    std::vector<ProfilePoint> profile;
    const int rings = 8;
    for (int i = 0; i <= rings; ++i) {
        const float phi = -kPi / 2 + kPi * float(i) / float(rings);
        profile.push_back({i == 0 || i == rings ? 0.0f : std::cos(phi), std::sin(phi),
                           Mix(Hex(0xF3E5F5), Hex(0xFFFDF7), float(i) / float(rings))});
    }
    m.Lathe(profile, LatheDef{.segments = 14}, Mat4(1));
}

void HeartGem(MeshBuilder& m) {
    // Fewer outline points than the toy heart, 16 instead of 28, leave facets large enough to see
    // with flat shading.
    m.Puffy(poly::Heart(16), {0, -0.02f},
            PuffyDef{.depth = 0.2f, .rim = 0.05f, .layers = 1, .flat = true, .front = Hex(0xFF80AB),
                     .back = Hex(0xF06292), .side = Hex(0xEC407A)},
            Mat4(1));
}

}  // namespace

// The names are independent of the functions: "toadstool" is built by Mushroom. Only the dice has
// a texture function; the other entries pass nullptr and rely on vertex colours.
std::vector<ToyModel> ToyModels::Starter() {
    constexpr float S = 0.85f, M = 1.0f, L = 1.15f;  // small, middling, large
    return {
        {"heart", Heart, nullptr, M},           {"star", Star, nullptr, M},
        {"gem", Gem, nullptr, S},               {"dice", Dice, DiceTexture, S},
        {"donut", Donut, nullptr, M},           {"beach_ball", BeachBall, nullptr, L},
        {"traffic_cone", TrafficCone, nullptr, L}, {"pill", Pill, nullptr, S},
        {"ring", Ring, nullptr, S},             {"pyramid", Pyramid, nullptr, M},
        {"toy_drum", Drum, nullptr, M},         {"spinning_top", SpinningTop, nullptr, M},
        {"toy_bell", Bell, nullptr, M},         {"toadstool", Mushroom, nullptr, M},
        {"swirl_lollipop", Lollipop, nullptr, M}, {"toy_snowman", Snowman, nullptr, L},
        {"bowling_pin", BowlingPin, nullptr, L}, {"ice_cream", IceCream, nullptr, M},
        {"toy_pencil", Pencil, nullptr, M},     {"toy_crown", Crown, nullptr, M},
        {"toy_rocket", Rocket, nullptr, L},     {"tree", Tree, nullptr, L},
        {"house", House, nullptr, L},           {"toy_carrot", Carrot, nullptr, M},
        {"acorn", Acorn, nullptr, S},           {"wrapped_candy", WrappedCandy, nullptr, S},
        {"toy_cupcake", Cupcake, nullptr, M},   {"rubber_duck", RubberDuck, nullptr, M},
        {"top_hat", TopHat, nullptr, M},        {"mug", Mug, nullptr, M},
        {"button", Button, nullptr, S},         {"toy_balloon", Balloon, nullptr, L},
    };
}

std::vector<ToyModel> ToyModels::Gems() {
    return {
        {"diamond", Diamond, nullptr, 1.0f},   {"ruby", Ruby, nullptr, 0.9f},     {"emerald", Emerald, nullptr, 1.0f},
        {"sapphire", Sapphire, nullptr, 0.9f}, {"amethyst", Amethyst, nullptr, 1.0f}, {"topaz", Topaz, nullptr, 0.9f},
        {"pearl", Pearl, nullptr, 0.85f},      {"heart_gem", HeartGem, nullptr, 1.0f},
    };
}

}  // namespace pl::content
