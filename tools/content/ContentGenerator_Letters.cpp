/*
 * Makes one textured tile for each letter from A to Z. A rendered glyph is cropped, scaled and
 * layered over a coloured background, and that single picture then covers both faces of an
 * extruded rounded square. Tile colours repeat in a cycle of six, so G has the colour of A.
 */
#include "content/ContentGenerator.h"
#include "content/Hull.h"
#include "content/SdfCanvas.h"

namespace pl::content {

namespace {

// Alphabet blocks: a chunky rounded tile with its letter on both faces.
constexpr Rgba kTileColours[6] = {Hex(0xE53935), Hex(0x1E88E5), Hex(0x43A047), Hex(0xFB8C00), Hex(0x8E24AA),
                                  Hex(0x00ACC1)};

Image TileFace(const Image& glyph, Rgba colour) {
    const int size = ContentGenerator::kTextureSize;
    SdfCanvas c(size, size);
    const float s = float(size);
    c.Fill(sdf::Box({s / 2, s / 2}, {s / 2, s / 2}), Paint::Vertical(Shade(colour, 1.18f), Shade(colour, 0.9f), 0, s));
    // A lighter inset panel gives the face a printed-label look.
    c.Fill(sdf::Box({s / 2, s / 2}, {s * 0.36f, s * 0.36f}, s * 0.1f), Shade(colour, 1.08f));
    int x0, y0, x1, y1;
    // A glyph with no pixels above the alpha threshold yields the plain tile, which also keeps the
    // divisions below from meeting an empty crop.
    if (!glyph.AlphaBounds(0.05f, x0, y0, x1, y1)) return c.Picture();
    const Image crop = glyph.Crop(x0, y0, x1, y1);
    // The tighter limit wins, so proportions are kept: a 50 by 60 crop gets min(1.2, 1.52) = 1.2
    // and becomes 60 by 72.
    const float fit = std::min(72.0f / float(crop.Height()), 76.0f / float(crop.Width()));
    const int w = std::max(1, int(float(crop.Width()) * fit + 0.5f)), h = std::max(1, int(float(crop.Height()) * fit + 0.5f));
    const Image letter = crop.Resized(w, h);
    const int ox = (size - w) / 2, oy = (size - h) / 2;
    // Dark outline from offset copies, then a drop shadow, then the white letter.
    Image dark(w, h), shadow(w, h);
    const Rgba outline = Shade(colour, 0.45f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float a = letter.At(x, y).w;
            // Colour is multiplied by alpha here, so the layers handed to Over are premultiplied.
            dark.At(x, y) = Vec4{Vec3{outline.r, outline.g, outline.b} / 255.0f * a, a};
            shadow.At(x, y) = Vec4{0, 0, 0, a * 0.35f};
        }
    }
    // A reference, so the layers below land in the canvas's own picture, which is then returned.
    Image& pic = c.Picture();
    pic.Over(shadow, ox + 2, oy + 5);
    // Eight copies offset by 3 pixels form the outline; the centre is left out because the letter
    // covers it.
    for (int dy = -3; dy <= 3; dy += 3)
        for (int dx = -3; dx <= 3; dx += 3)
            if (dx || dy) pic.Over(dark, ox + dx, oy + dy);
    pic.Over(letter, ox, oy);
    return c.Picture();
}

}  // namespace

void ContentGenerator::GenerateLetters() {
    BeginFolder("Pack", "Letters");
    const Polygon outline = poly::RoundedRect({0.5f, 0.5f}, 0.14f, 5);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const Rgba colour = kTileColours[(letter - 'A') % 6];
        const Image face = TileFace(letters_.Render(char32_t(letter)), colour);
        TemplateDesc desc;
        desc.name = std::string("letter_") + char(letter - 'A' + 'a');
        ExtrudeDef ex;
        ex.depth = 0.4f;
        ex.bevel = 0.07f;
        ex.side = Hex(0xE0E0E0);
        ex.textured = true;
        ex.uvOffset = {0.5f, 0.5f};
        // An x of -0.5 to 0.5 maps to 0.02 to 0.98. The negative y scale puts the picture's first
        // row at the top of the tile.
        ex.uvScale = {0.96f, -0.96f};  // the face picture spans the tile, less a texel border
        ex.mirrorBack = true;
        ex.rimUvInset = 0.02f;
        ex.creaseDegrees = 80;
        desc.mesh.Extrude(outline, ex, Mat4(1));
        desc.texture = &face;
        desc.hull = Hull::SupportPoints(desc.mesh);
        AddTemplate(std::move(desc));
    }
    EndFolder();
}

}  // namespace pl::content
