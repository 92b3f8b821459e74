// The content tool's geometry: outlines, triangulation, silhouette tracing and the solids
// the meshes are built from. Small fixtures with known areas and volumes.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Hull.h"
#include "content/Image.h"
#include "content/MeshBuilder.h"
#include "content/PicturePiece.h"
#include "content/Polygon2D.h"
#include "content/SdfCanvas.h"
#include "content/Silhouette.h"

using namespace pl;
using namespace pl::content;

namespace {

constexpr float kPi = 3.14159265358979f;

// Half the cross product of two edges, positive for counter-clockwise corners: (0,0), (1,0), (0,1)
// gives 0.5. The sign lets the caller test winding and area at once.
float TriangleArea(const Polygon& p, const Triangle2& t) {
    const Vec2 a = p[size_t(t[0])], b = p[size_t(t[1])], c = p[size_t(t[2])];
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Sums the signed tetrahedra between the origin and each triangle. A closed mesh gives its volume,
// negative if the faces wind inward, so one number tests both size and orientation.
double Volume(const Mesh& m) {
    double v = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        v += double(glm::dot(m.vertices[m.indices[t]].position,
                             glm::cross(m.vertices[m.indices[t + 1]].position, m.vertices[m.indices[t + 2]].position))) /
             6.0;
    return v;
}

// A solid disc on an otherwise transparent canvas, in pixel coordinates.
// BleedingFillsTransparencyWithTheEdgeColour checks for this very colour, so the two must change
// together.
Image Disc(Vec2 centre, float radius, int size = 128) {
    SdfCanvas c(size, size);
    c.Fill(sdf::Circle(centre, radius), Hex(0xFF8000));
    return c.Picture();
}

}  // namespace

TEST(ContentPolygon, TriangulationCoversTheOutlineExactly) {
    struct Case {
        const char* name;
        Polygon outline;
    };
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"star", poly::Star(5, 1.0f, 0.4f)},
        {"heart", poly::Heart(24)},
        {"collinear run", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}}},
    };
    for (const Case& c : cases) {
        Polygon p = c.outline;
        // TriangleArea and SignedArea are positive only for this winding, and the checks below
        // rely on that.
        poly::MakeCounterClockwise(p);
        const auto tris = poly::Triangulate(p);
        // A simple outline of n points splits into n - 2 triangles, so the L shape's 6 points give
        // 4. The collinear run must also give 4: its extra points may not be dropped.
        ASSERT_EQ(tris.size(), p.size() - 2) << c.name;
        float covered = 0;
        for (const auto& t : tris) {
            const float a = TriangleArea(p, t);
            // Points on a straight line may produce triangles without area, and rounding can push
            // those slightly below zero.
            EXPECT_GE(a, -1e-6f) << c.name << ": a triangle winds the wrong way";
            covered += a;
            const Vec2 centroid = (p[size_t(t[0])] + p[size_t(t[1])] + p[size_t(t[2])]) / 3.0f;
            // The centroid of a triangle without area can lie right on the outline, where inside
            // and outside are a matter of rounding.
            if (a > 1e-6f) {
                EXPECT_TRUE(poly::Contains(p, centroid)) << c.name << ": a triangle lies outside";
            }
        }
        // Right winding and centroids inside do not exclude overlaps or gaps; the total area does.
        // For the L shape it must come to 3.
        EXPECT_NEAR(covered, poly::SignedArea(p), 1e-4f) << c.name;
    }
}

TEST(ContentPolygon, SimplifyKeepsTheCornersThatShapeTheOutline) {
    // A square sampled every 0.1 along its edges: its four corners carry all the area.
    Polygon dense;
    // Each loop stops one step short of its far corner, which the next loop supplies. This gives
    // 40 distinct points and no repeated corner.
    for (int i = 0; i < 10; ++i) dense.push_back({float(i) * 0.1f, 0});
    for (int i = 0; i < 10; ++i) dense.push_back({1, float(i) * 0.1f});
    for (int i = 0; i < 10; ++i) dense.push_back({1 - float(i) * 0.1f, 1});
    for (int i = 0; i < 10; ++i) dense.push_back({0, 1 - float(i) * 0.1f});
    const Polygon square = poly::SimplifyTo(dense, 4);
    ASSERT_EQ(square.size(), 4u);
    EXPECT_NEAR(std::fabs(poly::SignedArea(square)), 1.0f, 1e-5f);
    EXPECT_EQ(poly::SimplifyTo(square, 8).size(), 4u) << "never adds points";
}

TEST(ContentPolygon, SimpleOutlinesAndCrossings) {
    EXPECT_TRUE(poly::IsSimple({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_FALSE(poly::IsSimple({{0, 0}, {1, 1}, {1, 0}, {0, 1}})) << "a figure of eight";
    // The point (1, 0) lies on the first edge, from (0, 0) to (2, 0), so touching counts as
    // crossing.
    EXPECT_FALSE(poly::IsSimple({{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}})) << "touches its own edge";
    EXPECT_TRUE(poly::IsSimple(poly::Star(5, 1, 0.4f)));
}

TEST(ContentPolygon, OffsetMovesEveryEdge) {
    const Polygon square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The side grows from 2 to 3, and the area is 9 only if the corners stay sharp; rounded
    // corners would give less. Inward, the side shrinks to 1.
    EXPECT_NEAR(poly::SignedArea(poly::Offset(square, 0.5f)), 9.0f, 1e-4f);
    EXPECT_NEAR(poly::SignedArea(poly::Offset(square, -0.5f)), 1.0f, 1e-4f);
}

TEST(ContentPolygon, HullIsConvexAndReducedToItsBudget) {
    Polygon points = poly::Star(6, 1.0f, 0.3f);
    points.push_back({0, 0});
    const Polygon hull = poly::ConvexHull(points);
    // The inner corners, at radius 0.3, and the added centre all lie inside the hexagon of the six
    // tips.
    EXPECT_EQ(hull.size(), 6u) << "only the tips";
    EXPECT_GT(poly::SignedArea(hull), 0);
    EXPECT_EQ(poly::ReduceHull(poly::ConvexHull(poly::Circle(1, 40)), 12).size(), 12u);
}

TEST(ContentSilhouette, TracesTheOutlineOfWhatIsOpaque) {
    const Polygon disc = Silhouette::Trace(Disc({64, 64}, 40), SilhouetteDef{.points = 40});
    ASSERT_EQ(disc.size(), 40u);
    // The 3 percent leaves room for pixel steps and for the outline being a polygon: 40 points on
    // the circle itself already lose about 0.4 percent.
    EXPECT_NEAR(std::fabs(poly::SignedArea(disc)), kPi * 40 * 40, kPi * 40 * 40 * 0.03f);
    const Vec2 centre = (poly::BoundsMin(disc) + poly::BoundsMax(disc)) * 0.5f;
    EXPECT_NEAR(centre.x, 64, 0.5f);
    EXPECT_NEAR(centre.y, 64, 0.5f);

    EXPECT_TRUE(Silhouette::Trace(Image(64, 64), SilhouetteDef{}).empty()) << "nothing opaque";

    // A ring: the outer edge is the outline, the hole is ignored.
    SdfCanvas ring(128, 128);
    ring.Fill(sdf::Subtract(sdf::Circle({64, 64}, 50), sdf::Circle({64, 64}, 25)), Hex(0x00FF00));
    // Taking the hole out would leave 75 percent of the full disc's area, far outside the
    // tolerance.
    EXPECT_NEAR(std::fabs(poly::SignedArea(Silhouette::Trace(ring.Picture(), SilhouetteDef{.points = 40}))),
                kPi * 50 * 50, kPi * 50 * 50 * 0.03f);
}

TEST(ContentSilhouette, ClosingBridgesNarrowGapsOnly) {
    // Two 30 x 60 blocks; the larger is on the right. A gap of 2 pixels is bridged by a
    // closing radius of 2; a gap of 12 is not, and the larger block alone is traced.
    struct Case {
        float gap;
        int closeRadius;
        float expectedArea;
    };
    // The bridged case sums the left block, the gap and the right block: 1800 + 120 + 2040 = 3960.
    // In the other two the right block stands alone with 34 * 60 = 2040.
    const Case cases[] = {{2, 2, 30 * 60 + 2 * 60 + 34 * 60}, {2, 0, 34 * 60}, {12, 2, 34 * 60}};
    for (const Case& c : cases) {
        SdfCanvas canvas(128, 128);
        canvas.Fill(sdf::Box({20 + 15, 64}, {15, 30}), Hex(0xFFFFFF));
        // The left block covers x from 20 to 50, so this one starts at 50 + gap and is 34 wide.
        // Being larger, it is the one that decides the result when the blocks stay apart.
        canvas.Fill(sdf::Box({20 + 30 + c.gap + 17, 64}, {17, 30}), Hex(0xFFFFFF));
        const auto loops = Silhouette::Contours(canvas.Picture(), 0.5f, c.closeRadius);
        float largest = 0;
        // Blocks that are not bridged give a loop each, so the largest is picked whatever the
        // order.
        for (const auto& l : loops) largest = std::max(largest, std::fabs(poly::SignedArea(l)));
        EXPECT_NEAR(largest, c.expectedArea, c.expectedArea * 0.03f) << "gap " << c.gap << ", radius " << c.closeRadius;
    }
}

TEST(ContentMesh, SolidsEncloseTheirVolumeAndFaceOutward) {
    struct Case {
        const char* name;
        void (*build)(MeshBuilder&);
        double volume, tolerance;
    };
    // Box takes half sizes, so {1, 1, 1} has volume 8. The looser tolerances allow for facets: a
    // 48-sided cylinder holds about 0.3 percent less than a round one. The mirrored cylinder's
    // transform reverses handedness, so its volume is positive only if the winding is corrected
    // for it.
    const Case cases[] = {
        {"box", [](MeshBuilder& m) { m.Box({1, 1, 1}, Rgba{}, Mat4(1)); }, 8.0, 1e-4},
        {"cylinder", [](MeshBuilder& m) { m.Cylinder(1, 2, Rgba{}, Rgba{}, Mat4(1), 48); }, 2 * kPi, 0.02},
        {"cone", [](MeshBuilder& m) { m.Cone(1, 3, Rgba{}, Rgba{}, Mat4(1), 48); }, kPi, 0.02},
        {"sphere", [](MeshBuilder& m) { m.Sphere(Rgba{}, Mat4(1), 48, 24); }, 4.0 / 3.0 * kPi, 0.03},
        {"torus", [](MeshBuilder& m) { m.Torus(2, 0.5f, Rgba{}, Mat4(1), 48, 24); }, 2 * kPi * kPi * 2 * 0.25, 0.03},
        {"half torus", [](MeshBuilder& m) { m.Torus(2, 0.5f, Rgba{}, Mat4(1), 48, 24, 180); }, kPi * kPi * 2 * 0.25,
         0.03},
        {"mirrored cylinder",
         [](MeshBuilder& m) { m.Cylinder(1, 2, Rgba{}, Rgba{}, glm::scale(Mat4(1), Vec3{-1, 1, 1}), 48); }, 2 * kPi, 0.02},
        {"extruded square, hard rim",
         [](MeshBuilder& m) {
             m.Extrude(poly::RoundedRect({1, 1}, 0.001f, 1), ExtrudeDef{.depth = 0.5f, .bevel = 0}, Mat4(1));
         },
         2.0, 1e-3},
        {"puffy star",
         [](MeshBuilder& m) { m.Puffy(poly::Star(5, 1, 0.4f), {0, 0}, PuffyDef{.depth = 0.3f, .rim = 0.1f}, Mat4(1)); },
         -1, 0},
    };
    for (const Case& c : cases) {
        MeshBuilder builder;
        c.build(builder);
        const Mesh mesh = builder.Build();
        const double v = Volume(mesh);
        // A volume of -1 marks a shape without a handy formula; only the sign is checked, which
        // still proves that it faces outward.
        if (c.volume > 0) {
            EXPECT_NEAR(v, c.volume, c.volume * c.tolerance + 1e-6) << c.name;
        } else {
            EXPECT_GT(v, 0) << c.name;
        }
        // Every face's winding agrees with the normals of its corners.
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const auto &a = mesh.vertices[mesh.indices[t]], &b = mesh.vertices[mesh.indices[t + 1]],
                       &d = mesh.vertices[mesh.indices[t + 2]];
            const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // Strictly greater than zero, so a triangle without area fails as well.
            ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0) << c.name << ", triangle " << t / 3;
        }
    }
}

TEST(ContentMesh, SmoothSurfacesShareNormalsAcrossSeams) {
    MeshBuilder sphere;
    sphere.Sphere(Rgba{}, Mat4(1), 16, 8);
    const Mesh m = sphere.Build();
    for (const auto& v : m.vertices) {
        // On a unit sphere the smooth normal is the position itself.
        ASSERT_GT(glm::dot(v.normal, glm::normalize(v.position)), 0.97f);
    }
}

TEST(ContentMesh, FitToExtentCentresAndScales) {
    MeshBuilder m;
    // The half sizes make a box of 4 x 2 x 1 away from the origin. Fitting the longest side to 1
    // scales everything by 1/4, hence the height of 0.5 below.
    m.Box({2, 1, 0.5f}, Rgba{}, Place({5, -3, 1}));
    m.FitToExtent(1.0f);
    const Vec3 lo = m.BoundsMin(), hi = m.BoundsMax();
    EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-5f);
    EXPECT_NEAR(hi.y - lo.y, 0.5f, 1e-5f);
    EXPECT_NEAR(glm::length((lo + hi) * 0.5f), 0.0f, 1e-5f);
}

TEST(ContentMesh, SupportPointsOfABoxAreItsCorners) {
    MeshBuilder box;
    box.Box({1, 2, 3}, Rgba{}, Mat4(1));
    const auto points = Hull::SupportPoints(box);
    EXPECT_EQ(points.size(), 8u);
    for (const Vec3& p : points) {
        EXPECT_FLOAT_EQ(std::fabs(p.x), 1);
        EXPECT_FLOAT_EQ(std::fabs(p.y), 2);
        EXPECT_FLOAT_EQ(std::fabs(p.z), 3);
    }
}

TEST(ContentPicture, BleedingFillsTransparencyWithTheEdgeColour) {
    // The picture's corner is about 23 pixels from the centre of a disc of radius 6, so the colour
    // has to spread well beyond the direct neighbours of the edge.
    Image img = Disc({16, 16}, 6, 32);
    img.BleedAndFill();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_FLOAT_EQ(img.At(x, y).w, 1.0f);
    const Rgba corner = img.GetRgba(0, 0), inside = img.GetRgba(16, 16);
    EXPECT_EQ(inside, Hex(0xFF8000));
    EXPECT_NEAR(corner.r, 255, 2);
    EXPECT_NEAR(corner.g, 128, 2);
    EXPECT_NEAR(corner.b, 0, 2);
}

TEST(ContentPicture, PngEncodingIsStable) {
    const Image a = Disc({20, 20}, 9, 48), b = Disc({20, 20}, 9, 48);
    const auto png = a.EncodePng();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin(), png.begin() + 4), "\x89PNG");
    EXPECT_EQ(png, b.EncodePng());
    // Shifting the disc by one pixel must change the bytes; otherwise the equality above would
    // prove little.
    EXPECT_NE(png, Disc({21, 20}, 9, 48).EncodePng());
}

TEST(ContentPicture, APieceFitsItsPictureOnBothFaces) {
    // The disc is off-centre and has a radius of 30, so the build has to both move it and enlarge
    // it to the 58 pixels expected below.
    const Piece piece = PicturePiece::Build(Disc({50, 70}, 30), PieceDef{});
    ASSERT_GT(piece.mesh.TriangleCount(), 0u);
    EXPECT_GT(piece.coverage, 0.97f);
    EXPECT_EQ(piece.hull.size(), 24u);
    const Vec3 lo = piece.mesh.BoundsMin(), hi = piece.mesh.BoundsMax();
    EXPECT_NEAR(std::max(hi.x - lo.x, hi.y - lo.y), 1.0f, 0.01f);
    EXPECT_NEAR(hi.z - lo.z, PieceDef{}.depth, 1e-4f);
    // The disc is fitted into the texture inside its margin (a radius of 58 pixels);
    // every vertex samples the picture where it lies, so all UVs land on the disc.
    int faceVertices = 0;
    for (const auto& v : piece.mesh.Build().vertices) {
        // The pixel of the picture the game samples there (the built uv start at its bottom row).
        const Vec2 pixel = Vec2{v.uv.x, 1.0f - v.uv.y} * 128.0f;
        const float fromCentre = glm::length(pixel - Vec2{64, 64});
        ASSERT_LT(fromCentre, 58.5f) << "uv off the disc";
        // A face vertex at model (x, y) samples the matching point of the picture, the
        // same on the front and the back.
        if (std::fabs(v.normal.z) > 0.999f) {
            // One model unit spans the disc's diameter of 116 pixels, so x = 0.5 maps to 64 + 58 =
            // 122. Model y points up and pixel rows run down, hence the minus.
            const Vec2 expected = Vec2{64, 64} + Vec2{v.position.x, -v.position.y} * 116.0f;
            ASSERT_LT(glm::length(pixel - expected), 1.5f);
            ++faceVertices;
        }
    }
    // Makes sure the check inside the loop ran on a fair number of vertices rather than on none.
    EXPECT_GT(faceVertices, 40);
    for (int y = 0; y < piece.texture.Height(); ++y)
        for (int x = 0; x < piece.texture.Width(); ++x) ASSERT_FLOAT_EQ(piece.texture.At(x, y).w, 1.0f);
}
