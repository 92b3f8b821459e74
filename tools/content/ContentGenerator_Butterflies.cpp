#include <cmath>

#include "content/ContentGenerator.h"
#include "content/Hull.h"
#include "content/SdfCanvas.h"

namespace pl::content {

namespace {

constexpr float kPi = 3.14159265358979f;

enum class WingPattern { Monarch, Swallowtail, EyeSpots, Tiger, Lemon, Dotted };

struct ButterflyStyle {
    WingPattern pattern;
    Rgba base, light, border, spots;
};

// Wing outlines around the body centre `b` (picture space, y down), right side; `mirror`
// reflects a shape to the left side.
struct WingShapes {
    Vec2 b;
    float s;
    Sdf Mirror(Sdf shape, bool left) const {
        if (!left) return shape;
        return [shape = std::move(shape), bx = b.x](Vec2 p) { return shape({2 * bx - p.x, p.y}); };
    }
    Sdf Fore() const { return sdf::Ellipse(b + Vec2{27, -17} * s, Vec2{30, 19} * s, -28); }
    Sdf Hind() const { return sdf::Ellipse(b + Vec2{19, 17} * s, Vec2{21, 17} * s, 35); }
    Sdf Tail() const { return sdf::Segment(b + Vec2{24, 28} * s, b + Vec2{30, 44} * s, 3.2f * s); }
    Vec2 P(float x, float y) const { return b + Vec2{x, y} * s; }
};

void DrawWing(SdfCanvas& c, const ButterflyStyle& style, const WingShapes& w, bool left) {
    const float s = w.s;
    const bool tail = style.pattern == WingPattern::Swallowtail;
    Sdf wing = sdf::Union(w.Fore(), w.Hind());
    if (tail) wing = sdf::Union(wing, w.Tail());
    wing = w.Mirror(wing, left);
    const float dir = left ? -1.0f : 1.0f;
    c.Fill(wing, Paint{style.light, style.base, w.b, w.b + Vec2{dir * 52 * s, 0}});
    auto inWing = [&](Sdf shape) { return sdf::Intersect(w.Mirror(std::move(shape), left), wing); };
    // Veins fan out from the wing root.
    std::vector<Sdf> veins;
    for (Vec2 tip : {Vec2{50, -36}, Vec2{56, -22}, Vec2{52, -8}, Vec2{38, 30}, Vec2{26, 34}})
        veins.push_back(sdf::Segment(w.P(4, 2), w.P(tip.x, tip.y), 1.1f * s));
    switch (style.pattern) {
        case WingPattern::Tiger:
            for (int i = 0; i < 4; ++i) {
                const float x = 14.0f + 11.0f * float(i);
                veins.push_back(sdf::Segment(w.P(x, -44), w.P(x + 8, 6), 2.8f * s));
            }
            break;
        case WingPattern::Swallowtail:
            for (int i = 0; i < 3; ++i) {
                const float x = 16.0f + 13.0f * float(i);
                veins.push_back(sdf::Segment(w.P(x, -44), w.P(x - 2, -6), 3.4f * s));
            }
            break;
        default: break;
    }
    c.Fill(inWing(sdf::Union(veins)), style.border);
    const float borderWidth = (style.pattern == WingPattern::Lemon ? 3.0f : 6.5f) * s;
    c.Fill(sdf::Subtract(wing, sdf::Grow(wing, -borderWidth)), style.border);
    switch (style.pattern) {
        case WingPattern::Monarch:
        case WingPattern::Tiger:
        case WingPattern::Swallowtail: {
            // A row of small dots inside the dark border.
            for (int i = 0; i < 7; ++i) {
                const float a = (-70.0f + 24.0f * float(i)) * kPi / 180.0f;
                const Vec2 fore = Vec2{27, -17} + Vec2{std::cos(a) * 26.5f, std::sin(a) * 15.5f};
                c.Fill(w.Mirror(sdf::Circle(w.P(fore.x, fore.y), 1.9f * s), left), style.spots);
            }
            for (int i = 0; i < 4; ++i) {
                const float a = (20.0f + 30.0f * float(i)) * kPi / 180.0f;
                const Vec2 hind = Vec2{19, 17} + Vec2{std::cos(a) * 17.5f, std::sin(a) * 13.5f};
                c.Fill(w.Mirror(sdf::Circle(w.P(hind.x, hind.y), 1.8f * s), left), style.spots);
            }
            break;
        }
        case WingPattern::EyeSpots:
            for (auto [centre, r] : {std::pair{Vec2{36, -20}, 7.5f}, std::pair{Vec2{24, 20}, 6.0f}}) {
                c.Fill(w.Mirror(sdf::Circle(w.P(centre.x, centre.y), r * s), left), style.border);
                c.Fill(w.Mirror(sdf::Circle(w.P(centre.x, centre.y), r * 0.7f * s), left), style.spots);
                c.Fill(w.Mirror(sdf::Circle(w.P(centre.x + 1, centre.y - 1), r * 0.28f * s), left), Hex(0xFFFFFF));
            }
            break;
        case WingPattern::Lemon:
            c.Fill(w.Mirror(sdf::Circle(w.P(32, -18), 4.5f * s), left), style.spots);
            c.Fill(w.Mirror(sdf::Circle(w.P(22, 18), 3.5f * s), left), style.spots);
            break;
        case WingPattern::Dotted:
            for (Vec2 d : {Vec2{24, -24}, Vec2{40, -28}, Vec2{44, -14}, Vec2{30, -10}, Vec2{18, 14}, Vec2{28, 24}})
                c.Fill(w.Mirror(sdf::Circle(w.P(d.x, d.y), 3.2f * s), left), style.spots);
            break;
    }
}

void DrawBody(SdfCanvas& c, const WingShapes& w) {
    const Rgba body = Hex(0x3E2723);
    const float s = w.s;
    for (bool left : {false, true}) {
        c.Fill(w.Mirror(sdf::Segment(w.P(2, -28), w.P(13, -46), 1.3f * s), left), body);
        c.Fill(w.Mirror(sdf::Circle(w.P(13, -46), 2.8f * s), left), body);
    }
    c.Fill(sdf::Segment(w.P(0, -18), w.P(0, 26), 4.6f * s), Paint{Hex(0x6D4C41), body, w.P(-4, 0), w.P(4, 0)});
    c.Fill(sdf::Circle(w.P(0, -23), 6.2f * s), body);
}

Image ButterflyPicture(const ButterflyStyle& style) {
    SdfCanvas c(128, 128);
    const WingShapes w{{64, 66}, 1.0f};
    DrawWing(c, style, w, true);
    DrawWing(c, style, w, false);
    DrawBody(c, w);
    return c.Picture();
}

// The right wing alone with its root at the left edge, for a wing that flaps on its own.
// The bottom rows stay white: the body of the assembled butterfly maps there.
constexpr Vec2 kWingRoot{8, 62};
constexpr float kWingScale = 1.45f;
constexpr float kWingUnit = 0.006f;  // model units per picture pixel
constexpr Vec2 kWhiteTexel{0.5f, 126.0f / 128.0f};

Image WingPicture(const ButterflyStyle& style) {
    SdfCanvas c(128, 128);
    DrawWing(c, style, WingShapes{kWingRoot, kWingScale}, false);
    return c.Picture();
}

// Picture plane (x span, y forward, faces along -z) to the butterfly's frame: span along
// +X, head toward +Z, the picture's face up (+Y).
Mat4 PictureToButterfly() {
    Mat4 m(1);
    m[1] = Vec4{0, 0, 1, 0};
    m[2] = Vec4{0, -1, 0, 0};
    return m;
}

void BuildBody(MeshBuilder& m) {
    const Rgba body = Hex(0x3E2723), head = Hex(0x4E342E);
    const float u = kWingUnit * kWingScale;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= 6; ++i) {
        const float t = kPi * float(i) / 6.0f;
        profile.push_back({i == 0 || i == 6 ? 0.0f : std::sin(t) * 4.6f * u, -std::cos(t) * 22 * u, body});
    }
    const Mat4 alongZ = Place({0, 0, -4 * u}, Vec3{1}, {90, 0, 0});
    m.Lathe(profile, LatheDef{.segments = 8}, alongZ);
    m.Sphere(head, Place({0, 0, 23 * u}, Vec3{6 * u}), 8, 5);
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 from{side * 2 * u, 0.5f * u, 27 * u}, to{side * 13 * u, 3 * u, 46 * u};
        const Vec3 d = to - from;
        const Quat q(Vec3{0, 1, 0}, glm::normalize(d));
        m.Cylinder(1.2f * u, glm::length(d), body, body,
                   glm::translate(Mat4(1), from) * glm::mat4_cast(q), 4);
        m.Sphere(body, Place(to, Vec3{2.6f * u}), 5, 3);
    }
}

struct FlyingButterfly {
    MeshBuilder body, left, right, whole;
    Image texture;
};

FlyingButterfly BuildFlying(const ButterflyStyle& style) {
    FlyingButterfly f;
    PieceDef def;
    def.keepPlacement = true;
    def.origin = kWingRoot;
    def.unit = kWingUnit;
    def.depth = 0.02f;
    def.bevel = 0.006f;
    def.rim = Shade(style.border, 1.0f);
    def.outline.points = 24;
    Piece wing = PicturePiece::Build(WingPicture(style), def);
    f.texture = std::move(wing.texture);
    for (int y = 124; y < 128; ++y)
        for (int x = 0; x < 128; ++x) f.texture.SetRgba(x, y, Hex(0xFFFFFF));
    const Mat4 toFrame = PictureToButterfly();
    f.right.Append(wing.mesh, toFrame);
    f.left.Append(wing.mesh, glm::scale(Mat4(1), Vec3{-1, 1, 1}) * toFrame);
    BuildBody(f.body);
    f.body.SetUvFrom(0, kWhiteTexel);
    f.whole.Append(f.body);
    f.whole.Append(f.left);
    f.whole.Append(f.right);
    return f;
}

struct NamedStyle {
    const char* colour;  // the word the flying butterflies are looked up by
    ButterflyStyle style;
};

std::vector<NamedStyle> FlyingStyles() {
    return {
        {"orange", {WingPattern::Monarch, Hex(0xF57C00), Hex(0xFFB74D), Hex(0x212121), Hex(0xFFFFFF)}},
        {"yellow", {WingPattern::Swallowtail, Hex(0xFBC02D), Hex(0xFFF59D), Hex(0x263238), Hex(0x64B5F6)}},
        {"purple", {WingPattern::EyeSpots, Hex(0x7B1FA2), Hex(0xCE93D8), Hex(0x311B92), Hex(0x4FC3F7)}},
    };
}

}  // namespace

void ContentGenerator::GenerateButterflies() {
    // Collectable butterflies: the leading digit picks the flying butterfly a match of
    // three releases ("1" orange, "2" yellow, "3" purple), so each colour family keeps
    // its digit.
    struct Collectable {
        const char* name;
        ButterflyStyle style;
    };
    const std::vector<Collectable> collectables = {
        {"1_butterfly_orange", FlyingStyles()[0].style},
        {"2_butterfly_yellow", FlyingStyles()[1].style},
        {"3_butterfly_purple", FlyingStyles()[2].style},
        {"1_butterfly_tiger", {WingPattern::Tiger, Hex(0xFF7043), Hex(0xFFCC80), Hex(0x3E2723), Hex(0xFFF3E0)}},
        {"2_butterfly_lemon", {WingPattern::Lemon, Hex(0xFFEE58), Hex(0xFFFDE7), Hex(0xF9A825), Hex(0xFF7043)}},
        {"3_butterfly_violet", {WingPattern::Dotted, Hex(0x9575CD), Hex(0xE1BEE7), Hex(0x4527A0), Hex(0xFFFFFF)}},
    };
    BeginFolder("Butterflies", "Butterflies");
    for (const Collectable& c : collectables) {
        PieceDef def;
        def.depth = 0.14f;
        def.bevel = 0.035f;
        Piece piece = PicturePiece::Build(ButterflyPicture(c.style), def);
        TemplateDesc desc;
        desc.name = c.name;
        desc.mesh = std::move(piece.mesh);
        desc.texture = &piece.texture;
        desc.hull = std::move(piece.hull);
        AddTemplate(std::move(desc));
    }
    EndFolder();

    BeginFolder("PackButterflies", "Flying butterflies");
    for (const NamedStyle& named : FlyingStyles()) {
        FlyingButterfly f = BuildFlying(named.style);
        const std::string name = std::string("butterfly_") + named.colour;
        const std::string base = "meshes/PackButterflies/" + name;
        WriteMesh(base + "_body.mesh", f.body);
        WriteMesh(base + "_wing_left.mesh", f.left);
        WriteMesh(base + "_wing_right.mesh", f.right);
        const std::string texture = "textures/PackButterflies/" + name + ".png";
        // Wings hinge on the body's long axis; a positive angle about `axis` lifts the
        // wing. Frame: head toward +Z, wings along X, back up (+Y).
        auto wingPart = [&](const char* role, const std::string& mesh, float axisZ) {
            nlohmann::ordered_json part;
            part["role"] = role;
            part["mesh"] = mesh;
            part["texture"] = texture;
            part["hinge"] = {0, 0, 0};
            part["axis"] = {0, 0, axisZ};
            part["flapDegrees"] = 70;
            return part;
        };
        TemplateDesc desc;
        desc.name = name;
        desc.kind = "butterfly";
        desc.mesh = std::move(f.whole);
        desc.texture = &f.texture;
        // A little larger than the collectables, so the flight reads at a glance.
        desc.scale = 1.3f;
        desc.extra["flapSeconds"] = 0.28;
        desc.extra["parts"] = {
            nlohmann::ordered_json{{"role", "body"}, {"mesh", base + "_body.mesh"}},
            wingPart("wingLeft", base + "_wing_left.mesh", -1),
            wingPart("wingRight", base + "_wing_right.mesh", 1),
        };
        AddTemplate(std::move(desc));
    }
    EndFolder();

    // Loose pairs of wings, one per colour word.
    BeginFolder("PackButterflyWings", "Butterfly wings");
    for (const NamedStyle& named : FlyingStyles()) {
        FlyingButterfly f = BuildFlying(named.style);
        TemplateDesc desc;
        desc.name = std::string("wing_") + named.colour;
        desc.kind = "wing";
        desc.mesh.Append(f.left);
        desc.mesh.Append(f.right);
        desc.texture = &f.texture;
        AddTemplate(std::move(desc));
    }
    EndFolder();

    GenerateFlightPaths();
}

void ContentGenerator::GenerateFlightPaths() {
    // Where a flying butterfly goes. Drawn as the player sees them: x to the right of the
    // screen, y up it, z away from the viewer, in world units from the merge point on the
    // tray (the play scene turns them to its camera). Each comes a little toward the viewer
    // as it rises, enough to pass in front of the pile in the ball rather than through it,
    // little enough that the butterfly still shows its back and wings; and each ends well
    // outside the view, where the butterfly rests unseen before it goes back
    // to the pool. Handles are offsets from their anchor.
    struct Anchor {
        Vec3 position, in, out;
    };
    struct FlightPath {
        const char* name;
        std::vector<Anchor> anchors;
    };
    const std::vector<FlightPath> paths = {
        {"flight_up_left",
         {{{0, 0, 0}, {0, 0, 0}, {-0.4f, 1.2f, -0.8f}},
          {{-1.6f, 3.8f, -1.8f}, {0.8f, -1, 0.4f}, {-0.8f, 1, -0.4f}},
          {{-0.6f, 8, -2.2f}, {-1, -1.2f, 0.2f}, {1, 1.2f, -0.2f}},
          {{-3, 15, -2.5f}, {1.2f, -1.8f, 0}, {0, 0, 0}}}},
        {"flight_up_right",
         {{{0, 0, 0}, {0, 0, 0}, {0.8f, 1, -0.8f}},
          {{2, 4, -1.8f}, {-0.3f, -1.2f, 0.4f}, {0.3f, 1.2f, -0.4f}},
          {{0.5f, 8.5f, -2.2f}, {1.2f, -1, 0.2f}, {-1.2f, 1, -0.2f}},
          {{3, 15, -2.5f}, {-1, -2, 0}, {0, 0, 0}}}},
        {"flight_out_left",
         {{{0, 0, 0}, {0, 0, 0}, {0.4f, 1.2f, -0.8f}},
          {{0.8f, 4, -1.8f}, {0.3f, -1, 0.4f}, {-0.3f, 1, -0.4f}},
          {{-2.5f, 6.5f, -2.2f}, {1.2f, -0.3f, 0}, {-1.2f, 0.3f, 0}},
          {{-10, 8, -2.5f}, {1.5f, -0.6f, 0}, {0, 0, 0}}}},
        {"flight_out_right",
         {{{0, 0, 0}, {0, 0, 0}, {-0.5f, 1.2f, -0.8f}},
          {{-1, 4.2f, -1.8f}, {-0.2f, -1.1f, 0.4f}, {0.2f, 1.1f, -0.4f}},
          {{2.5f, 7, -2.2f}, {-1.3f, -0.5f, 0}, {1.3f, 0.5f, 0}},
          {{10, 8.5f, -2.5f}, {-1.5f, -0.6f, 0}, {0, 0, 0}}}},
    };
    auto point = [](const Vec3& v) { return nlohmann::ordered_json{Round4(v.x), Round4(v.y), Round4(v.z)}; };
    BeginFolder("ButterflyPaths", "Butterfly flight paths");
    for (const FlightPath& path : paths) {
        nlohmann::ordered_json t;
        t["name"] = path.name;
        t["kind"] = "path";
        auto& anchors = t["anchors"] = nlohmann::ordered_json::array();
        for (const Anchor& a : path.anchors)
            anchors.push_back({{"position", point(a.position)}, {"in", point(a.in)}, {"out", point(a.out)}});
        writer_.Json("templates/ButterflyPaths/" + std::string(path.name) + ".json", t);
        folderTemplates_.push_back(path.name);
    }
    EndFolder();
}

}  // namespace pl::content
