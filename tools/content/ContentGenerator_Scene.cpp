#include <cmath>

#include "content/ContentGenerator.h"

namespace pl::content {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void ContentGenerator::GenerateSceneMeshes() {
    // The ball: diameter 1 around the origin; the scene scales it to twice its radius.
    // Fine enough that its silhouette stays round on a 1080-pixel-wide screen, where the
    // ball is over a thousand pixels across: the chord of a segment then sags by under a
    // pixel and a half.
    {
        MeshBuilder ball;
        std::vector<ProfilePoint> profile;
        const int rings = 48;  // even, so that the equator is a ring and the width is exact
        for (int i = 0; i <= rings; ++i) {
            const float phi = -kPi / 2 + kPi * float(i) / float(rings);
            profile.push_back({i == 0 || i == rings ? 0.0f : 0.5f * std::cos(phi), 0.5f * std::sin(phi), Rgba{}});
        }
        ball.Lathe(profile, LatheDef{.segments = 96}, Mat4(1));
        WriteMesh("meshes/ball.mesh", ball);
    }
    // One tray slot: a rounded pad one unit square, its top face at y = 0.
    {
        MeshBuilder slot;
        const Rgba face = Hex(0xE3F2FD), rim = Hex(0x90CAF9);
        slot.Extrude(poly::RoundedRect({0.46f, 0.46f}, 0.16f, 4),
                     ExtrudeDef{.depth = 0.12f, .bevel = 0.035f, .front = face, .back = face, .side = rim},
                     Place({0, -0.06f, 0}, Vec3{1}, {90, 0, 0}));
        WriteMesh("meshes/tray_slot.mesh", slot);
    }
    // The holder under the ball: seven slots one unit apart, centred on x = 0.
    {
        MeshBuilder tray;
        const Rgba top = Hex(0xFFFFFF), side = Hex(0xB0BEC5);
        tray.Extrude(poly::RoundedRect({3.75f, 0.62f}, 0.3f, 5),
                     ExtrudeDef{.depth = 0.24f, .bevel = 0.06f, .front = top, .back = top, .side = side},
                     Place({0, -0.12f, 0}, Vec3{1}, {90, 0, 0}));
        WriteMesh("meshes/tray.mesh", tray);
    }
    // The Magnet booster's horseshoe, opening up, about one unit tall.
    {
        MeshBuilder magnet;
        const Rgba red = Hex(0xE53935), steel = Hex(0xCFD8DC);
        // Half a ring from +X to -X, turned about X so that it bends down under the arms.
        magnet.Torus(0.28f, 0.11f, red, Place({0, 0, 0}, Vec3{1}, {90, 0, 0}), 12, 8, 180);
        for (float side : {-1.0f, 1.0f}) {
            magnet.Cylinder(0.11f, 0.34f, red, red, Place({side * 0.28f, 0, 0}), 10);
            magnet.Cylinder(0.115f, 0.16f, steel, steel, Place({side * 0.28f, 0.34f, 0}), 10);
        }
        WriteMesh("meshes/magnet.mesh", magnet);
    }
    // The star that flies to the counter: faceted so it glints as it turns.
    {
        MeshBuilder star;
        star.Puffy(poly::Star(5, 0.5f, 0.22f), {0, 0},
                   PuffyDef{.depth = 0.16f, .rim = 0.035f, .layers = 1, .flat = true, .front = Hex(0xFFD54F),
                            .back = Hex(0xFFC107), .side = Hex(0xFFA000)},
                   Mat4(1));
        WriteMesh("meshes/star.mesh", star);
    }
}

}  // namespace pl::content
