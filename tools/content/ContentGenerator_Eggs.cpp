/*
 * Builds a set of painted eggs that share one shape and differ in their picture. A table of styles
 * drives the loop: each entry is painted on a flat canvas, the shared body is turned on a lathe,
 * and the two go into a template together with a hull taken from the mesh. The pattern value both
 * picks the painting branch and seeds the random numbers, so pictures do not depend on the order
 * of the table. Templates are added between BeginFolder and EndFolder.
 */
#include <cmath>

#include "platform/Random.h"
#include "content/ContentGenerator.h"
#include "content/Hull.h"
#include "content/SdfCanvas.h"

namespace pl::content {

namespace {

constexpr float kPi = 3.14159265358979f;
// The pattern wraps around the egg: x is the angle, y runs from the top to the bottom.
// The picture's aspect matches the egg's girth to height, so a round dot stays round.
constexpr int kW = 128, kH = 96;

// The position of a value is part of the random seed in EggPicture. Inserting or moving entries
// ahead of Speckles, Golden or Night therefore scatters their marks differently.
enum class Pattern { Stripes, Zigzag, Dots, Waves, Stars, Hearts, Checks, Diamonds, TwoTone, Speckles, Flowers,
                     Spiral, Bunting, Rainbow, Golden, Night };

struct EggStyle {
    const char* name;
    Pattern pattern;
    Rgba base, ink, accent;
};

std::vector<EggStyle> Styles() {
    return {
        {"egg_stripes", Pattern::Stripes, Hex(0x81D4FA), Hex(0xFFFFFF), Hex(0x0288D1)},
        {"egg_zigzag", Pattern::Zigzag, Hex(0xFFF176), Hex(0xE53935), Hex(0xFB8C00)},
        {"egg_dots", Pattern::Dots, Hex(0xF48FB1), Hex(0xFFFFFF), Hex(0xAD1457)},
        {"egg_waves", Pattern::Waves, Hex(0xA5D6A7), Hex(0x2E7D32), Hex(0xFFFFFF)},
        {"egg_stars", Pattern::Stars, Hex(0x7E57C2), Hex(0xFFD54F), Hex(0xFFFFFF)},
        {"egg_hearts", Pattern::Hearts, Hex(0xFFFFFF), Hex(0xE91E63), Hex(0xF8BBD0)},
        {"egg_checks", Pattern::Checks, Hex(0xFFCC80), Hex(0x6D4C41), Hex(0xFFFFFF)},
        {"egg_diamonds", Pattern::Diamonds, Hex(0x4DD0E1), Hex(0xFFFFFF), Hex(0x00838F)},
        {"egg_two_tone", Pattern::TwoTone, Hex(0xFFAB91), Hex(0x5C6BC0), Hex(0xFFFFFF)},
        {"egg_speckled", Pattern::Speckles, Hex(0xD7CCC8), Hex(0x6D4C41), Hex(0xA1887F)},
        {"egg_flowers", Pattern::Flowers, Hex(0xC5E1A5), Hex(0xFFFFFF), Hex(0xFFB300)},
        {"egg_spiral", Pattern::Spiral, Hex(0xFFFFFF), Hex(0x26A69A), Hex(0xFF7043)},
        {"egg_bunting", Pattern::Bunting, Hex(0xFFF8E1), Hex(0xE53935), Hex(0x1E88E5)},
        {"egg_rainbow", Pattern::Rainbow, Hex(0xE53935), Hex(0xFFFFFF), Hex(0xFFFFFF)},
        {"egg_golden", Pattern::Golden, Hex(0xFFC107), Hex(0xFFF59D), Hex(0xFF8F00)},
        {"egg_night", Pattern::Night, Hex(0x283593), Hex(0xFFF59D), Hex(0xFFFFFF)},
    };
}

Image EggPicture(const EggStyle& style) {
    SdfCanvas c(kW, kH);
    const float w = float(kW), h = float(kH);
    // Shapes that may cross the left or right edge go through wrap so that they carry on at the
    // other side; otherwise the seam of the egg would cut them.
    auto wrap = [&](Sdf s) { return sdf::WrapX(std::move(s), w); };
    // The half-width is the full picture width, so a band reaches from x = -64 to 192 and its side
    // edges stay well outside the picture, leaving no soft edge at the seam. band(22, 28) gives
    // centre y 25 and half-height 3.
    auto band = [&](float y0, float y1) { return sdf::Box({w / 2, (y0 + y1) / 2}, {w, (y1 - y0) / 2}); };
    c.Fill(band(0, h), Paint::Vertical(Shade(style.base, 1.06f), Shade(style.base, 0.94f), 0, h));
    Random random(0xE66 + uint64_t(style.pattern));
    switch (style.pattern) {
        case Pattern::Stripes:
            for (int i = 0; i < 4; ++i) c.Fill(band(22 + 16.0f * i, 28 + 16.0f * i), i % 2 ? style.accent : style.ink);
            break;
        case Pattern::Zigzag:
            for (float y : {34.0f, 60.0f}) {
                std::vector<Sdf> parts;
                // Eight periods of 16 pixels make exactly 128, and the last stroke ends at the
                // height where the first begins, so the line closes around the egg without wrap.
                for (int i = 0; i < 8; ++i) {
                    const float x = 16.0f * i;
                    parts.push_back(sdf::Segment({x, y - 6}, {x + 8, y + 6}, 3.2f));
                    parts.push_back(sdf::Segment({x + 8, y + 6}, {x + 16, y - 6}, 3.2f));
                }
                c.Fill(sdf::Union(parts), y < 40 ? style.ink : style.accent);
            }
            break;
        case Pattern::Dots:
            for (int row = 0; row < 4; ++row)
                for (int i = 0; i < 6; ++i)
                    c.Fill(wrap(sdf::Circle({w / 6 * (float(i) + (row % 2) * 0.5f), 22.0f + 17 * row}, 5.5f)),
                           row % 3 == 1 ? style.accent : style.ink);
            break;
        case Pattern::Waves:
            for (int k = 0; k < 3; ++k) {
                std::vector<Sdf> parts;
                const float y = 28.0f + 18 * k;
                for (int i = 0; i < 16; ++i) {
                    const float x0 = 8.0f * i, x1 = x0 + 8;
                    // The sine runs through two whole periods over the width and is back at its
                    // starting height at x = 128. A fractional number of periods would leave a
                    // step at the seam.
                    const float y0 = y + 5 * std::sin(x0 / w * 4 * kPi), y1 = y + 5 * std::sin(x1 / w * 4 * kPi);
                    parts.push_back(sdf::Segment({x0, y0}, {x1, y1}, 3.0f));
                }
                c.Fill(sdf::Union(parts), k == 1 ? style.accent : style.ink);
            }
            break;
        case Pattern::Stars:
            for (int i = 0; i < 10; ++i) {
                // The integer division i / 5 picks the row, and the second row moves over by half
                // a spacing: i = 7 gives x = 51.2 + 12.8 = 64 and y = 60.
                const float x = w / 5 * float(i % 5) + (i / 5 ? w / 10 : 0), y = i / 5 ? 60.0f : 36.0f;
                c.Fill(wrap(sdf::Star({x, y}, 9, 4, 5, 1)), i % 3 ? style.ink : style.accent);
            }
            break;
        case Pattern::Hearts:
            for (int i = 0; i < 10; ++i) {
                Polygon heart = poly::Heart(20);
                const float x = w / 5 * float(i % 5) + (i / 5 ? w / 10 : 0), y = i / 5 ? 62.0f : 36.0f;
                // Picture rows run downwards, so y is subtracted to turn the heart upright.
                for (auto& p : heart) p = Vec2{x + p.x * 18, y - p.y * 18};
                c.Fill(wrap(sdf::Polygon(heart)), i % 2 ? style.ink : style.accent);
            }
            break;
        case Pattern::Checks:
            // Sixteen columns, an even number, keep the alternation intact where column 15 meets
            // column 0.
            for (int row = 0; row < 3; ++row)
                for (int i = 0; i < 16; ++i)
                    if ((i + row) % 2 == 0)
                        c.Fill(sdf::Box({8.0f * i + 4, 36.0f + 8 * row}, {4, 4}), style.ink);
            c.Fill(band(30, 32), style.accent);
            c.Fill(band(60, 62), style.accent);
            break;
        case Pattern::Diamonds:
            for (int i = 0; i < 8; ++i) {
                const float x = 16.0f * i + 8;
                c.Fill(wrap(sdf::Polygon({{x, 36}, {x + 7, 48}, {x, 60}, {x - 7, 48}})), i % 2 ? style.ink : style.accent);
            }
            c.Fill(band(26, 29), style.ink);
            c.Fill(band(67, 70), style.ink);
            break;
        case Pattern::TwoTone: {
            std::vector<Sdf> parts;
            for (int i = 0; i < 16; ++i) {
                const float x0 = 8.0f * i, x1 = x0 + 8;
                // Four periods sampled every 8 pixels give edge heights of 48, 53, 48, 43 and so
                // on, a regular zigzag. The lower corners lie 2 pixels below the picture so that
                // its last row is fully covered.
                parts.push_back(sdf::Polygon({{x0, 48 + 5 * std::sin(x0 / w * 8 * kPi)},
                                              {x1, 48 + 5 * std::sin(x1 / w * 8 * kPi)}, {x1, h + 2}, {x0, h + 2}}));
            }
            c.Fill(sdf::Union(parts), style.ink);
            // These dots reach down to y = 42.5, just clear of the edge's highest points at 43.
            for (int i = 0; i < 8; ++i) c.Fill(sdf::Circle({16.0f * i + 8, 40}, 2.5f), style.accent);
            break;
        }
        case Pattern::Speckles:
            for (int i = 0; i < 70; ++i) {
                // Braces evaluate left to right, so x is drawn before y and the radius last.
                // Changing the number or order of draws changes all later speckles.
                const Vec2 p{random.Range(0.0f, w), random.Range(10.0f, h - 10)};
                c.Fill(wrap(sdf::Circle(p, random.Range(1.2f, 3.2f))), i % 3 ? style.ink : style.accent);
            }
            break;
        case Pattern::Flowers:
            for (int i = 0; i < 8; ++i) {
                const Vec2 centre{16.0f * i + 8, i % 2 ? 58.0f : 38.0f};
                std::vector<Sdf> petals;
                for (int k = 0; k < 5; ++k) {
                    const float a = 2 * kPi * float(k) / 5;
                    petals.push_back(sdf::Circle(centre + 5.5f * Vec2{std::cos(a), std::sin(a)}, 3.8f));
                }
                c.Fill(wrap(sdf::Union(petals)), style.ink);
                // Painted after the petals so that the centre lies on top of their inner ends.
                c.Fill(wrap(sdf::Circle(centre, 2.8f)), style.accent);
            }
            break;
        case Pattern::Spiral:
            for (int i = -2; i < 10; ++i) {
                const float x = 20.0f * i;
                // Each line moves 60 of the 128 pixels sideways on its way down, a little under
                // half a turn around the egg.
                c.Fill(wrap(sdf::Segment({x, 0}, {x + 60, h}, 4.5f)), i % 2 ? style.ink : style.accent);
            }
            break;
        case Pattern::Bunting:
            c.Fill(band(34, 36), Shade(style.base, 0.6f));
            for (int i = 0; i < 8; ++i) {
                const float x = 16.0f * i;
                c.Fill(sdf::Polygon({{x + 2, 35}, {x + 14, 35}, {x + 8, 50}}), i % 2 ? style.ink : style.accent);
                c.Fill(sdf::Polygon({{x + 10, 60}, {x + 22, 60}, {x + 16, 75}}), i % 2 ? style.accent : style.ink);
            }
            // Painted after the flags, so this cord covers their top edge at y = 60; the upper
            // cord is painted first and its flags overlap it from y = 35.
            c.Fill(band(59, 61), Shade(style.base, 0.6f));
            break;
        case Pattern::Rainbow: {
            const Rgba bands[6] = {Hex(0xE53935), Hex(0xFB8C00), Hex(0xFDD835), Hex(0x43A047), Hex(0x1E88E5), Hex(0x8E24AA)};
            // Each band is 16 pixels high and the six together fill the height, so the base
            // gradient does not show, and ink and accent go unused here.
            for (int i = 0; i < 6; ++i) c.Fill(band(h / 6 * float(i), h / 6 * float(i + 1)), bands[i]);
            break;
        }
        case Pattern::Golden:
            for (int i = 0; i < 9; ++i) {
                const Vec2 p{random.Range(0.0f, w), random.Range(20.0f, h - 20)};
                c.Fill(wrap(sdf::Star(p, random.Range(5.0f, 8.0f), 1.6f, 4)), style.ink);
            }
            c.Fill(band(46, 50), style.accent);
            break;
        case Pattern::Night:
            // Cutting a smaller circle, shifted up and to the right, out of the larger one leaves
            // a crescent open on that side.
            c.Fill(wrap(sdf::Subtract(sdf::Circle({40, 46}, 12), sdf::Circle({46, 42}, 10))), style.ink);
            for (int i = 0; i < 16; ++i) {
                const Vec2 p{random.Range(0.0f, w), random.Range(16.0f, h - 16)};
                // Stars centred too near the moon are dropped, not redrawn, so there may be fewer
                // than 16. The plain distance is enough because the moon lies far from the seam.
                if (glm::length(p - Vec2{40, 46}) < 16) continue;
                c.Fill(wrap(sdf::Star(p, random.Range(2.5f, 4.5f), 1.2f, 4)), style.accent);
            }
            break;
    }
    return c.Picture();
}

void BuildEgg(MeshBuilder& m) {
    // Narrower at the top; points from the top pole down so that the picture's first
    // row sits at the top.
    std::vector<ProfilePoint> profile;
    const int points = 10;
    for (int i = 0; i < points; ++i) {
        const float t = kPi * float(i) / float(points - 1);
        const float y = std::cos(t);
        // The poles are set to exactly zero because the sine of a rounded pi is not quite zero.
        // Elsewhere the last factor shifts the girth downwards: at y = 0.5 the radius is about
        // 0.59, at y = -0.5 about 0.69.
        const float r = (i == 0 || i == points - 1) ? 0.0f : 0.74f * std::sin(t) * (1.0f - 0.16f * y);
        profile.push_back({r, y, Rgba{}});
    }
    m.Lathe(profile, LatheDef{.segments = 16}, Mat4(1));
    m.FitToExtent(1.0f);
}

}  // namespace

void ContentGenerator::GenerateEggs() {
    BeginFolder("Eggs", "Painted eggs");
    for (const EggStyle& style : Styles()) {
        const Image picture = EggPicture(style);
        TemplateDesc desc;
        desc.name = style.name;
        BuildEgg(desc.mesh);
        // The template only points at this pass's local picture, so AddTemplate has to run before
        // the loop body ends.
        desc.texture = &picture;
        // Taken after BuildEgg has scaled the mesh, so that hull and mesh agree in size.
        desc.hull = Hull::SupportPoints(desc.mesh);
        AddTemplate(std::move(desc));
    }
    EndFolder();
}

}  // namespace pl::content
