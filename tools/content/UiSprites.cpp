/*
 * Draws the game's interface pictures in code: icons, buttons, panels, bars, light effects and the
 * home backdrop. UiSprites::All runs the drawing functions one by one and collects each picture
 * under a name, with border widths for the ones that need them. Icons are lists of coloured
 * distance shapes that pass through Icon, which gives them a common shadow, outline, gradient and
 * gloss. Panels, buttons and bars paint straight onto an SdfCanvas, while the soft effects compute
 * pixels themselves. UiSprites::Title stands apart and turns an already drawn text image into an
 * outlined, shadowed title. Nothing is cached, so a second call to All draws everything again.
 */
#include "content/UiSprites.h"

#include <algorithm>
#include <cmath>

#include "content/SdfCanvas.h"

namespace pl::content {

namespace {

constexpr float kPi = 3.14159265358979f;
// Many layouts below mix C with literal coordinates centred on 128, so their parts line up only
// while kIconSize is 256. Changing it means redrawing those icons.
constexpr float S = float(UiSprites::kIconSize);
constexpr Vec2 C{S / 2, S / 2};

constexpr Rgba kInk = Hex(0x2B2D42), kWhite = Hex(0xFFFFFF), kGlyphShade = Hex(0xDCE3EC), kGold = Hex(0xFFCA28),
               kDeepGold = Hex(0xFFA000), kRed = Hex(0xE53935), kGreen = Hex(0x43A047), kSilver = Hex(0xECEFF1),
               kBrown = Hex(0xA86A32), kPurple = Hex(0x7E57C2), kDark = Hex(0x37474F);

using namespace sdf;

// One layer of an icon. The lists are painted in order, so a later part covers an earlier one, and
// the short brace forms rely on this field order.
struct Part {
    Sdf shape;
    // The middle tone: Icon runs a gradient from 1.1 times this shade at the top of the part to
    // 0.8 times at its bottom.
    Rgba colour;
    // Adds a pale highlight along the upper edge. Flat details such as bands and symbols turn it
    // off.
    bool gloss = true;
    bool ink = true;  // an ink line around the part where it overlaps others
};

// Vertical extent of a shape, sampled coarsely; the gradient of a part spans it.
void ExtentY(const Sdf& s, int size, float& top, float& bottom) {
    // Starts inverted, so the first sample found inside sets both ends. A circle of radius 106
    // around {128, 128} really spans 22 to 234 and yields 24 to 232 on the grid of 4.
    top = float(size), bottom = 0;
    for (int y = 0; y < size; y += 4)
        for (int x = 0; x < size; x += 4)
            if (s(Vec2{float(x), float(y)}) < 0) top = std::min(top, float(y)), bottom = std::max(bottom, float(y));
    // Still inverted means no sample fell inside, as can happen with a shape thinner than the grid
    // step. The gradient then spans the whole canvas.
    if (bottom < top) top = 0, bottom = float(size);
}

// Shrinks the shape by inset, then cuts away a copy of it moved down by thickness. What remains is
// a crescent that follows the upper edge and thins out toward the sides.
Sdf Gloss(const Sdf& shape, float inset, float thickness) {
    const Sdf inner = Grow(shape, -inset);
    return Subtract(inner, Translate(inner, {0, thickness}));
}

// The sticker style shared by every icon.
Image Icon(const std::vector<Part>& parts, float outline = 10, int size = int(S)) {
    SdfCanvas c(size, size);
    std::vector<Sdf> shapes;
    for (const Part& p : parts) shapes.push_back(p.shape);
    // The outline and shadow are taken from the merged silhouette, so they wrap the icon as a
    // whole. Gaps between parts narrower than twice the outline fill up with ink.
    const Sdf all = Union(shapes);
    // Shapes need to leave room for this near the canvas edge. The coin, of radius 106, already
    // reaches 128 + 106 + 10 + 7 = 251 of 256 at the bottom before the blur.
    c.Soft(Translate(Grow(all, outline), {0, 7}), Hex(0x000000), 5, 0.28f);
    c.Fill(Grow(all, outline), kInk);
    for (const Part& p : parts) {
        float top, bottom;
        ExtentY(p.shape, size, top, bottom);
        c.Fill(p.shape, Paint::Vertical(Shade(p.colour, 1.1f), Shade(p.colour, 0.8f), top, bottom));
        // The highlight grows with the part but is at least 10 pixels thick. The coin's outer disc
        // gets 208 * 0.16 = 33, while a clock bell, sampled from 28 to 84, would get 9 and is
        // raised to 10.
        if (p.gloss) c.Fill(Gloss(p.shape, 7, std::max(10.0f, (bottom - top) * 0.16f)), kWhite, 0.38f);
        // The line is painted after the fill and gloss so that neither hides it, and the
        // intersection stops it 2.5 pixels outside the part.
        if (p.ink) c.Fill(Intersect(Outline(p.shape, 5), Grow(p.shape, 2.5f)), kInk);
    }
    return c.Picture();
}

// White glyphs for the buttons: one part, lit from the top.
Image Glyph(const Sdf& shape) { return Icon({{shape, kWhite, false, false}}); }

// Rounds a triangle while roughly keeping its size: each corner moves toward the centroid by 1.8 *
// round, then the whole shape grows by round. With round 16 a corner moves in 28.8 and the rounded
// tip ends 12.8 short of the point given. The triangle must be large enough that its corners don't
// pass the centroid.
Sdf Tri(Vec2 a, Vec2 b, Vec2 c, float round = 0) {
    if (round <= 0) return Polygon({a, b, c});
    const Vec2 m = (a + b + c) / 3.0f;
    auto in = [&](Vec2 p) { return p + glm::normalize(m - p) * round * 1.8f; };
    return Grow(Polygon({in(a), in(b), in(c)}), round);
}

// Since y grows downward, angles run clockwise on screen: 0 points right, 90 down and -90 up. The
// arcs below use the same sense.
Vec2 Polar(Vec2 centre, float radius, float degrees) {
    const float a = degrees * kPi / 180.0f;
    return centre + radius * Vec2{std::cos(a), std::sin(a)};
}

// ---- Icons ---------------------------------------------------------------------------

Image Coin() {
    // The deep gold disc of radius 80 shows only as a ring 10 pixels wide, because the gold disc
    // of radius 70 covers its middle.
    return Icon({{Circle(C, 106), kGold},
                 {Circle(C, 80), kDeepGold, false},
                 {Circle(C, 70), kGold, false, false},
                 {Star(C + Vec2{0, 3}, 44, 19, 5, 5), kDeepGold, false, false}});
}

Image StarIcon() { return Icon({{Star(C + Vec2{0, 8}, 118, 52, 5, 14), Hex(0xFFD54F)}}); }

// Both states share the body, band and straps. The star chest differs in its colours and in
// carrying a star where the other has a lock plate and keyhole.
Image Chest(bool open, bool starChest) {
    const Rgba body = starChest ? kPurple : kBrown;
    const Rgba lid = starChest ? Hex(0x9575CD) : Hex(0xC0803F);
    const Rgba band = kGold;
    std::vector<Part> parts;
    if (open) {
        // Light from inside, behind the lid.
        std::vector<Sdf> rays;
        for (int i = 0; i < 7; ++i) {
            // Seven rays fan out evenly around straight up, from -160 to about -20 degrees, each
            // 12 degrees wide.
            const float a = -160.0f + 23.3f * float(i);
            rays.push_back(Tri(Vec2{128, 118}, Polar({128, 118}, 106, a - 6), Polar({128, 118}, 106, a + 6)));
        }
        parts.push_back({Union(rays), Hex(0xFFF59D), false, false});
        parts.push_back({Box({128, 56}, {96, 24}, 14), Shade(lid, 0.85f)});
        parts.push_back({Box({128, 80}, {88, 8}, 4), Shade(lid, 0.55f), false});
    }
    // The body comes after the raised lid and the light, so it hides their lower parts. A closed
    // lid is painted after the body instead and overlaps it down to y 136, where the band, from
    // 129 to 147, covers the seam.
    parts.push_back({Box({128, 172}, {104, 60}, 16), body});
    if (!open) parts.push_back({Box({128, 98}, {104, 38}, 30), lid});
    else parts.push_back({Box({128, 122}, {96, 14}, 8), Hex(0x3E2723), false});
    if (open) {
        parts.push_back({Circle({96, 114}, 16), kGold, false});
        parts.push_back({Circle({140, 110}, 18), kGold, false});
        parts.push_back({Circle({170, 118}, 14), kGold, false});
    }
    parts.push_back({Box({128, 138}, {106, 9}, 4), band, false});
    // The straps end at y 232 with the body. Closed, they start at 68 and run over the lid; open,
    // they start at 112, the top of the body.
    for (float x : {62.0f, 194.0f})
        parts.push_back({Box({x, open ? 172.0f : 150.0f}, {12, open ? 60.0f : 82.0f}, 4), band, false});
    if (starChest) {
        parts.push_back({Star({128, 172}, 40, 18, 5, 4), kGold});
    } else {
        parts.push_back({Box({128, 150}, {22, 26}, 6), band, false});
        parts.push_back({Union(Circle({128, 146}, 6.5f), Box({128, 158}, {3.5f, 9}, 2)), kInk, false, false});
    }
    return Icon(parts);
}

Image ClockIcon() {
    const Vec2 c{128, 140};
    // Feet, bells and the top knob come before the dial, which covers their inner ends. The hands
    // point to twelve and three.
    return Icon({{Union(Segment({86, 206}, {66, 228}, 11), Segment({170, 206}, {190, 228}, 11)), kDark, false},
                 {Circle({62, 56}, 30), kRed},
                 {Circle({194, 56}, 30), kRed},
                 {Box({128, 40}, {12, 14}, 4), kDark, false},
                 {Circle(c, 96), kRed},
                 {Circle(c, 76), kWhite, false},
                 {Union({Segment(c, c + Vec2{0, -50}, 8), Segment(c, c + Vec2{36, 0}, 8), Circle(c, 12)}), kInk, false,
                  false}});
}

Image Hint() {
    std::vector<Sdf> rays;
    // The rays are mirrored around -90 degrees. They start at radius 80, clear of the glass at 66.
    for (float a : {-165.0f, -125.0f, -55.0f, -15.0f})
        rays.push_back(Segment(Polar({128, 108}, 80, a), Polar({128, 108}, 98, a), 7));
    // The triangle under the round glass narrows to a tip at y 214, which the metal base, painted
    // later from 166 to 226, hides.
    return Icon({{Union(rays), Hex(0xFFEB3B), false},
                 {Union(Circle({128, 108}, 66), Tri({84, 140}, {172, 140}, {128, 214})), Hex(0xFFEB3B)},
                 {Box({128, 196}, {34, 30}, 10), Hex(0x90A4AE)},
                 {Union(Box({128, 188}, {36, 4}, 2), Box({128, 204}, {36, 4}, 2)), Hex(0x607D8B), false, false},
                 {Arc({128, 124}, 18, 7, 200, 340), Hex(0xFF9800), false, false}});
}

Image Freeze() {
    std::vector<Sdf> arms;
    for (int i = 0; i < 6; ++i) {
        const float a = -90.0f + 60.0f * float(i);
        const Vec2 tip = Polar(C, 92, a), mid = Polar(C, 56, a);
        // The arms join into a single part, so no ink lines or separate gradients show where they
        // cross.
        arms.push_back(Segment(C, tip, 13));
        arms.push_back(Segment(mid, Polar(mid, 32, a - 50), 10));
        arms.push_back(Segment(mid, Polar(mid, 32, a + 50), 10));
    }
    arms.push_back(Circle(C, 24));
    return Icon({{Union(arms), Hex(0x81D4FA)}});
}

Image MagnetIcon() {
    // An arc from 0 to 180 degrees is the lower half, so the magnet opens upward. The straight
    // arms are as wide as the arc, 52, centred on its ends at 128 - 62 and 128 + 62, and overlap
    // it by 2 pixels so no gap shows.
    const Sdf u = Union({Arc({128, 122}, 62, 52, 0, 180), Box({66, 86}, {26, 38}), Box({190, 86}, {26, 38})});
    return Icon({{u, kRed}, {Box({66, 44}, {26, 20}, 3), kSilver, false}, {Box({190, 44}, {26, 20}, 3), kSilver, false}});
}

Image ExtraTime() {
    const Rgba glass = Hex(0xB3E5FC), sand = Hex(0xFFCA28), wood = Hex(0x8D6E63);
    // Rounding by 10 ends each bulb's tip 8 pixels short of y 132. The outline, also 10 wide,
    // closes that gap, so the neck of the hourglass appears as ink.
    return Icon({{Union(Tri({56, 40}, {184, 40}, {120, 132}, 10), Tri({56, 224}, {184, 224}, {120, 132}, 10)), glass},
                 {Tri({84, 180}, {156, 180}, {120, 140}, 2), sand, false, false},
                 {Box({120, 204}, {50, 16}, 6), sand, false, false},
                 {Box({120, 30}, {78, 14}, 6), wood, false},
                 {Box({120, 226}, {78, 14}, 6), wood, false},
                 {Circle({196, 192}, 46), kGreen},
                 {Union(Box({196, 192}, {26, 8}, 3), Box({196, 192}, {8, 26}, 3)), kWhite, false, false}});
}

Image Settings() {
    std::vector<Sdf> teeth;
    // Each tooth is turned by its own angle so that it faces outward. It spans radii 70 to 110,
    // which roots it in the disc of radius 86 and leaves 24 pixels showing.
    for (int i = 0; i < 8; ++i) teeth.push_back(Box(Polar(C, 90, 45.0f * float(i)), {20, 24}, 5, 45.0f * float(i)));
    teeth.push_back(Circle(C, 86));
    // The hole is cut after the teeth and disc are merged. The outline grows into it too, leaving
    // an opening of radius 24 out of 34.
    return Icon({{Subtract(Union(teeth), Circle(C, 34)), Hex(0x90A4AE)}});
}

Image Pause() { return Glyph(Union(Box({92, 128}, {26, 84}, 12), Box({164, 128}, {26, 84}, 12))); }

Image Home() {
    const Sdf roof = Tri({128, 30}, {236, 124}, {20, 124}, 8);
    // The door is cut down to y 238, past the wall's bottom at 232, so it stays open at the foot
    // with no sill.
    const Sdf body = Subtract(Box({128, 170}, {74, 62}, 8), Box({128, 204}, {22, 34}, 6));
    return Glyph(Union({roof, body, Box({186, 72}, {14, 30}, 3)}));
}

Image Restart() {
    const float end = 300;
    const Vec2 p = Polar(C, 74, end);
    // The direction of travel along the arc as the angle grows, at right angles to n. At 300
    // degrees it is about {0.87, 0.5}, right and down, which is where the arrowhead points.
    const Vec2 t{-std::sin(end * kPi / 180.0f), std::cos(end * kPi / 180.0f)};
    const Vec2 n = glm::normalize(p - C);
    return Glyph(Union(Arc(C, 74, 34, 20, end - 8), Tri(p + t * 46.0f, p + n * 38.0f - t * 6.0f, p - n * 38.0f - t * 6.0f, 4)));
}

Sdf Speaker() {
    return Union(Box({66, 128}, {26, 34}, 6), Polygon({{80, 96}, {136, 48}, {136, 208}, {80, 160}}));
}

Image SoundOn() {
    return Glyph(Union({Speaker(), Arc({136, 128}, 50, 18, -48, 48), Arc({136, 128}, 88, 18, -48, 48)}));
}

Image SoundOff() {
    // Calls Icon directly because Glyph takes a single shape in white, and the cross has to be
    // red.
    return Icon({{Speaker(), kWhite, false, false},
                 {Union(Segment({160, 96}, {224, 160}, 11), Segment({224, 96}, {160, 160}, 11)), kRed, false, false}});
}

// Returns the parts rather than a picture, so each caller can add its own mark on top before
// everything gets one shared outline.
std::vector<Part> Phone() {
    return {{Box(C, {48, 88}, 16), kWhite, false, false},
            {Box({128, 120}, {35, 62}, 5), Hex(0x64B5F6), false},
            {Circle({128, 200}, 7), Hex(0x90A4AE), false, false}};
}

Image VibrateOn() {
    auto parts = Phone();
    parts.push_back({Union({Arc(C, 72, 12, 150, 210), Arc(C, 96, 12, 154, 206), Arc(C, 72, 12, -30, 30),
                            Arc(C, 96, 12, -26, 26)}),
                     kWhite, false, false});
    return Icon(parts);
}

Image VibrateOff() {
    auto parts = Phone();
    parts.push_back({Segment({52, 52}, {204, 204}, 12), kRed, false, false});
    return Icon(parts);
}

Image Leaderboard() {
    // The three blocks all stand on y 240. The gold one comes last of them and overlaps its
    // neighbours by 2 pixels, so no gap opens between the steps.
    return Icon({{Box({60, 186}, {34, 54}, 6), Hex(0xB0BEC5)},
                 {Box({196, 198}, {34, 42}, 6), Hex(0xD7965A)},
                 {Box({128, 168}, {36, 72}, 6), kGold},
                 {Star({128, 58}, 40, 17, 5, 4), Hex(0xFFD54F)}});
}

Image Video() {
    return Icon({{Box({108, 128}, {80, 62}, 18), kRed},
                 {Tri({178, 128}, {238, 84}, {238, 172}, 8), Shade(kRed, 0.85f)},
                 {Tri({86, 96}, {86, 160}, {142, 128}, 6), kWhite, false, false}});
}

Image Hand() {
    // A pointing glove, index finger up.
    const Rgba glove = kWhite;
    // The fingers stay separate parts so that ink lines divide them. The palm covers the lower
    // ends of the index finger and thumb, then the curled fingers lie over the palm.
    return Icon({{Segment({112, 44}, {112, 126}, 20), glove, false},
                 {Segment({86, 166}, {58, 124}, 19), glove, false},
                 {Box({134, 160}, {54, 50}, 28), glove, false},
                 {Segment({150, 114}, {178, 114}, 17), glove, false},
                 {Segment({150, 146}, {184, 146}, 17), glove, false},
                 {Segment({146, 178}, {178, 178}, 16), glove, false},
                 {Box({140, 220}, {44, 16}, 6), Hex(0xB0BEC5), false}});
}

Image Lock() {
    const Rgba steel = Hex(0xB0BEC5);
    // The straight ends of the shackle reach down to y 146, behind the body that starts at 110, so
    // the two always look joined.
    return Icon({{Union({Arc({128, 104}, 50, 26, 180, 360), Box({78, 124}, {13, 22}), Box({178, 124}, {13, 22})}), steel},
                 {Box({128, 172}, {80, 62}, 16), kGold},
                 {Union(Circle({128, 162}, 13), Box({128, 186}, {6, 18}, 3)), Hex(0x5D4037), false, false}});
}

Image Close() { return Glyph(Union(Segment({68, 68}, {188, 188}, 24), Segment({188, 68}, {68, 188}, 24))); }
Image Play() { return Glyph(Tri({78, 40}, {78, 216}, {214, 128}, 16)); }
Image Plus() { return Glyph(Union(Box(C, {88, 26}, 10), Box(C, {26, 88}, 10))); }
Image Check() { return Glyph(Union(Segment({52, 136}, {104, 190}, 22), Segment({104, 190}, {204, 70}, 22))); }

Image TraySlot() {
    SdfCanvas c(UiSprites::kIconSize, UiSprites::kIconSize);
    const Sdf slot = Box(C, {112, 112}, 38);
    c.Fill(slot, Paint::Vertical(Hex(0xBBDEFB), Hex(0xE3F2FD), 16, 240));
    // A sunken look: the top inner edge is in shadow, the bottom one catches light.
    const Sdf inner = Grow(slot, -3);
    c.Fill(Subtract(inner, Translate(inner, {0, 14})), Hex(0x64B5F6), 0.55f);
    c.Fill(Subtract(inner, Translate(inner, {0, -8})), kWhite, 0.7f);
    c.Fill(Outline(slot, 6), Hex(0x90CAF9));
    return c.Picture();
}

// ---- Panels, buttons and bars ----------------------------------------------------------

Image Panel(bool dark) {
    SdfCanvas c(128, 128);
    const Sdf card = Box({64, 62}, {58, 56}, 36);
    // The dark panel is one flat translucent shape, without the shadow, gradient or rim of the
    // light one.
    if (dark) {
        c.Fill(card, Hex(0x000000), 0.62f);
        return c.Picture();
    }
    c.Soft(Translate(card, {0, 4}), Hex(0x000000), 3, 0.25f);
    c.Fill(card, Paint::Vertical(Hex(0xFFFDF8), Hex(0xF4E8D8), 6, 118));
    // Cutting the line with the card itself keeps only its inner part, so the rim doesn't widen
    // the card.
    c.Fill(Intersect(Outline(card, 5), Grow(card, 0)), Hex(0xE3CFB4));
    return c.Picture();
}

Image Button(Rgba colour) {
    SdfCanvas c(192, 128);
    // The lip is the face moved down 10 pixels in a darker shade. Painted first, it shows only
    // below the face, as the thickness of the button.
    const Sdf face = Box({96, 54}, {88, 46}, 40), lip = Box({96, 64}, {88, 46}, 40);
    c.Soft(Translate(lip, {0, 4}), Hex(0x000000), 3, 0.3f);
    c.Fill(lip, Shade(colour, 0.68f));
    c.Fill(face, Paint::Vertical(Shade(colour, 1.15f), Shade(colour, 0.92f), 8, 100));
    c.Fill(Gloss(face, 8, 16), kWhite, 0.35f);
    return c.Picture();
}

Image RoundButton() {
    SdfCanvas c(160, 160);
    const Rgba colour = Hex(0x29B6F6);
    const Sdf face = Circle({80, 74}, 68), lip = Circle({80, 82}, 68);
    c.Soft(Translate(lip, {0, 4}), Hex(0x000000), 3, 0.3f);
    c.Fill(lip, Shade(colour, 0.68f));
    c.Fill(face, Paint::Vertical(Shade(colour, 1.15f), Shade(colour, 0.92f), 6, 142));
    c.Fill(Gloss(face, 8, 18), kWhite, 0.35f);
    return c.Picture();
}

Image ProgressBack() {
    SdfCanvas c(128, 48);
    const Sdf track = Box({64, 24}, {60, 20}, 20);
    c.Fill(track, Hex(0x3E2F5B), 0.85f);
    c.Fill(Subtract(Grow(track, -2), Translate(Grow(track, -2), {0, 5})), Hex(0x000000), 0.3f);
    return c.Picture();
}

Image ProgressFill() {
    SdfCanvas c(128, 48);
    // Four pixels smaller than the track on each side, on a canvas of the same size, so the track
    // stays visible as a rim when the two are laid over each other.
    const Sdf fill = Box({64, 24}, {56, 16}, 16);
    c.Fill(fill, Paint::Vertical(Hex(0x9CCC65), Hex(0x558B2F), 8, 40));
    c.Fill(Gloss(fill, 4, 7), kWhite, 0.4f);
    return c.Picture();
}

Image Rays() {
    const int size = 512;
    SdfCanvas c(size, size);
    const Vec2 centre{256, 256};
    std::vector<Sdf> wedges;
    for (int i = 0; i < 16; ++i) {
        const float a = 360.0f / 16.0f * float(i);
        // Sixteen wedges of 13 degrees, one every 22.5, leave gaps of 9.5. Radius 400 puts their
        // outer ends beyond the canvas corners, which are about 362 from the centre.
        wedges.push_back(Polygon({centre, Polar(centre, 400, a - 6.5f), Polar(centre, 400, a + 6.5f)}));
    }
    c.Fill(Union(wedges), kWhite);
    // Fade the rays out toward the rim so the picture has no edge on screen.
    Image& img = c.Picture();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r = glm::length(Vec2{float(x) + 0.5f, float(y) + 0.5f} - centre) / 256.0f;
            // Full strength up to a fifth of the radius, then a smooth fall to zero at the rim. At
            // r = 0.6, t is 0.5 and the factor is 0.5 * 0.85 = 0.425. All channels are scaled
            // together, which keeps the colour premultiplied.
            const float t = std::clamp((1.0f - r) / 0.8f, 0.0f, 1.0f);
            img.At(x, y) *= t * t * (3 - 2 * t) * 0.85f;
        }
    }
    return img;
}

Image Glow() {
    Image img(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const float r = glm::length(Vec2{float(x) + 0.5f, float(y) + 0.5f} - Vec2{128, 128}) / 128.0f;
            // The square makes the light gather in the middle: halfway out it is down to 0.25. It
            // reaches zero at radius 128, so the corners stay clear.
            const float a = std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), 2.0f);
            img.At(x, y) = Vec4{a, a, a, a};
        }
    }
    return img;
}

// A four-pointed twinkle: a soft round core with two thin rays that taper to nothing, in
// white (tinted by the image colour), so a small one still reads as a glint.
Image Sparkle() {
    Image img(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const Vec2 p = (Vec2{float(x) + 0.5f, float(y) + 0.5f} - Vec2{128, 128}) / 128.0f;
            const float r = glm::length(p);
            // Brightness of one ray, from the distance along its axis and the distance away from
            // it. The half width shrinks from 0.17 at the centre to 0.03 at the tip; that floor
            // also keeps the division below from reaching zero.
            const auto ray = [](float along, float across) {
                const float reach = std::clamp(1.0f - along, 0.0f, 1.0f);
                const float width = 0.03f + 0.14f * reach * reach;
                const float edge = std::clamp(1.0f - across / width, 0.0f, 1.0f);
                return reach * edge * edge;
            };
            // Swapping the two distances gives the other ray. Taking the larger value, not the
            // sum, avoids a double-bright cross where they meet.
            const float rays = std::max(ray(std::abs(p.x), std::abs(p.y)), ray(std::abs(p.y), std::abs(p.x)));
            const float core = std::pow(std::clamp(1.0f - r / 0.5f, 0.0f, 1.0f), 1.5f);
            const float a = std::clamp(rays + core, 0.0f, 1.0f);
            img.At(x, y) = Vec4{a, a, a, a};
        }
    }
    return img;
}

// The tutorial's swipe arrows: a chunky white arrow bent along the ball's rim, so it
// reads as "turn", pointing right or (mirrored) left.
Image SwipeArrow(bool right) {
    // Mirroring the centre turns an angle a into 540 - a. The right arrow's 238 to 290 becomes 250
    // to 302 for the left one, whose head therefore sits at the low end of the range.
    const auto m = [right](Vec2 p) { return right ? p : Vec2{S - p.x, p.y}; };
    const float from = right ? 238 : 302 - 52, to = right ? 290 : 302, r = 190;
    const Vec2 centre = m({108, 300});
    const float end = right ? to : from;
    const Vec2 p = Polar(centre, r, end);
    const Vec2 n = glm::normalize(p - centre);
    const Vec2 t = right ? Vec2{-n.y, n.x} : Vec2{n.y, -n.x};
    // The shaft stops 7 degrees before the head's anchor point, so its end doesn't show past the
    // sides of the arrowhead.
    const Sdf shaft = right ? Arc(centre, r, 30, from, to - 7) : Arc(centre, r, 30, from + 7, to);
    return Glyph(Union(shaft, Tri(p + t * 50.0f, p + n * 44.0f - t * 8.0f, p - n * 44.0f - t * 8.0f, 5)));
}

// The face of a locked booster: a round slate well inside the round button, lit from
// below as a hollow is, for the padlock to sit in.
Image LockedDisc() {
    SdfCanvas c(160, 160);
    const Sdf well = Circle({80, 80}, 72);
    c.Fill(well, Paint::Vertical(Hex(0x263238), Hex(0x455A64), 8, 152));
    c.Fill(Subtract(well, Translate(well, {0, 10})), Hex(0x000000), 0.35f);
    c.Fill(Intersect(Outline(well, 3), Grow(well, 1.5f)), kInk, 0.8f);
    return c.Picture();
}

// The home screen's backdrop: a sky that deepens toward the bottom, a soft light in the
// middle, and pale pebbles out of focus at different depths. Smooth everywhere,
// so it stretches to any screen without showing its pixels.
Image HomeBackdrop() {
    const int w = 256, h = 512;
    Image img(w, h);
    const Vec3 top{0.70f, 0.87f, 1.0f}, middle{0.50f, 0.72f, 0.96f}, bottom{0.45f, 0.50f, 0.86f};
    struct Blob {
        Vec2 centre;
        float radius, softness, strength;
        Vec3 colour;
    };
    const Blob blobs[] = {
        {{128, 250}, 70, 110, 0.42f, {0.92f, 0.97f, 1.0f}},  // the light in the middle, where the ball sits
        {{26, 200}, 44, 14, 0.22f, {1, 1, 1}},
        {{236, 120}, 30, 10, 0.22f, {1, 1, 1}},
        {{226, 352}, 58, 18, 0.2f, {1, 1, 1}},
        {{52, 392}, 36, 12, 0.2f, {0.88f, 0.92f, 1}},
        {{150, 470}, 120, 60, 0.22f, {0.34f, 0.38f, 0.76f}},  // the deep ground
        {{-20, 520}, 140, 60, 0.26f, {0.34f, 0.36f, 0.72f}},
        {{290, 500}, 130, 60, 0.24f, {0.38f, 0.40f, 0.78f}},
    };
    for (int y = 0; y < h; ++y) {
        const float v = (float(y) + 0.5f) / float(h);
        // The two halves of the sky meet in the middle colour at v = 0.55, where k is 1 and l is
        // 0, so there is no visible seam.
        const float k = std::clamp(v / 0.55f, 0.0f, 1.0f), l = std::clamp((v - 0.55f) / 0.45f, 0.0f, 1.0f);
        const Vec3 sky = v < 0.55f ? glm::mix(top, middle, k * k * (3 - 2 * k)) : glm::mix(middle, bottom, l);
        for (int x = 0; x < w; ++x) {
            Vec3 colour = sky;
            const Vec2 q{float(x) + 0.5f, float(y) + 0.5f};
            for (const Blob& b : blobs) {
                const float d = glm::length(q - b.centre) - b.radius;
                // Softness is the full width of the blurred rim, centred on the radius. The middle
                // light, with radius 70 and softness 110, is at full strength up to 15 pixels out
                // and gone at 125.
                const float a = std::clamp(0.5f - d / b.softness, 0.0f, 1.0f);
                colour = glm::mix(colour, b.colour, a * a * (3 - 2 * a) * b.strength);
            }
            img.At(x, y) = Vec4{colour, 1};
        }
    }
    return img;
}

}  // namespace

std::vector<Sprite> UiSprites::All() {
    std::vector<Sprite> s;
    // Takes the image by value and moves it into the list, so the pixels of a freshly drawn
    // picture needn't be copied again.
    auto add = [&](const char* name, Image image, std::array<int, 4> border = {0, 0, 0, 0}) {
        s.push_back({name, std::move(image), border});
    };
    // The border has to contain the rounded corners, or stretching would distort them. The curves
    // end 42 pixels in from the top and sides and 46 from the bottom, within the 48 given.
    add("panel_light", Panel(false), {48, 48, 48, 48});
    add("panel_dark", Panel(true), {48, 48, 48, 48});
    add("button_green", Button(Hex(0x66BB6A)), {52, 56, 52, 48});
    add("button_blue", Button(Hex(0x42A5F5)), {52, 56, 52, 48});
    add("button_orange", Button(Hex(0xFFA726)), {52, 56, 52, 48});
    add("button_red", Button(Hex(0xEF5350)), {52, 56, 52, 48});
    add("button_grey", Button(Hex(0xB0BEC5)), {52, 56, 52, 48});
    add("button_round", RoundButton());
    // The round ends of both bars finish exactly 24 pixels in: 4 + 20 for the track and 8 + 16 for
    // the fill. A larger radius or inset needs a wider border.
    add("progress_back", ProgressBack(), {24, 22, 24, 22});
    add("progress_fill", ProgressFill(), {24, 22, 24, 22});
    add("rays", Rays());
    add("glow", Glow());
    add("sparkle", Sparkle());
    add("icon_coin", Coin());
    add("icon_star", StarIcon());
    add("icon_chest_level_closed", Chest(false, false));
    add("icon_chest_level_open", Chest(true, false));
    add("icon_chest_star_closed", Chest(false, true));
    add("icon_chest_star_open", Chest(true, true));
    add("icon_clock", ClockIcon());
    add("icon_hint", Hint());
    add("icon_freeze", Freeze());
    add("icon_magnet", MagnetIcon());
    add("icon_extra_time", ExtraTime());
    add("icon_settings", Settings());
    add("icon_pause", Pause());
    add("icon_home", Home());
    add("icon_restart", Restart());
    add("icon_sound_on", SoundOn());
    add("icon_sound_off", SoundOff());
    add("icon_vibrate_on", VibrateOn());
    add("icon_vibrate_off", VibrateOff());
    add("icon_leaderboard", Leaderboard());
    add("icon_video", Video());
    add("icon_hand", Hand());
    add("icon_lock", Lock());
    add("icon_close", Close());
    add("icon_play", Play());
    add("icon_plus", Plus());
    add("icon_check", Check());
    add("icon_tray_slot", TraySlot());
    add("icon_swipe_left", SwipeArrow(false));
    add("icon_swipe_right", SwipeArrow(true));
    add("disc_locked", LockedDisc());
    add("backdrop_home", HomeBackdrop());
    return s;
}

Image UiSprites::Title(const Image& text) {
    // Trimmed to the ink, then given room for the outline and the shadow.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Text with nothing above this faint alpha gives an empty image, which the caller has to
    // expect.
    if (!text.AlphaBounds(0.02f, x0, y0, x1, y1)) return {};
    const Image ink = text.Crop(x0, y0, x1, y1);
    // The margin of 27 holds the outline and the shadow below it, 13 + 10, and leaves 4 clear
    // pixels. The picture is thus 54 wider and taller than the ink.
    constexpr int kOutline = 13, kShadow = 10, kMargin = kOutline + kShadow + 4;
    const int w = ink.Width() + 2 * kMargin, h = ink.Height() + 2 * kMargin;
    // Coverage of the letters and of their outline, one value per pixel. Only the alpha of the
    // text is read, so its own colour has no effect.
    std::vector<float> a(size_t(w) * size_t(h), 0), ring(a.size(), 0);
    for (int y = 0; y < ink.Height(); ++y)
        for (int x = 0; x < ink.Width(); ++x) a[size_t(y + kMargin) * size_t(w) + size_t(x + kMargin)] = ink.At(x, y).w;
    // The outline: the letters grown by kOutline pixels, with a soft last pixel.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float best = 0;
            // Looks one pixel beyond the outline width for the soft edge and stops early once a
            // row has brought full coverage. The cost grows with the square of kOutline: up to 29
            // * 29 samples for each pixel.
            for (int dy = -kOutline - 1; dy <= kOutline + 1 && best < 1; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= h) continue;
                for (int dx = -kOutline - 1; dx <= kOutline + 1; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= w) continue;
                    const float v = a[size_t(yy) * size_t(w) + size_t(xx)];
                    // The reach factor is at most 1, so a sample no stronger than the best so far
                    // can't improve it, and the square root is skipped.
                    if (v <= best) continue;
                    // Full up to 13 pixels away and zero from 14. In between it fades, so a
                    // distance of 13.5 counts half.
                    const float reach = std::clamp(float(kOutline) + 1.0f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
                    best = std::max(best, v * reach);
                }
            }
            ring[size_t(y) * size_t(w) + size_t(x)] = best;
        }
    }
    const Vec3 ink3{0.17f, 0.18f, 0.34f}, top{1.0f, 0.98f, 0.90f}, bottom{1.0f, 0.84f, 0.52f};
    Image out(w, h);
    const float letterTop = float(kMargin), letterBottom = float(kMargin + ink.Height());
    for (int y = 0; y < h; ++y) {
        // The gradient runs over the letters' own height, not the margins. Squaring t below keeps
        // the upper part pale: halfway down, only a quarter of the bottom colour is mixed in.
        const float t = std::clamp((float(y) - letterTop) / std::max(1.0f, letterBottom - letterTop), 0.0f, 1.0f);
        const Vec3 fill = glm::mix(top, bottom, t * t);
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const int sy = y - kShadow;
            // Reading the outline 10 pixels higher up moves the shadow down by that much. Rows
            // with nothing above them get none.
            const float shadow = sy >= 0 ? ring[size_t(sy) * size_t(w) + size_t(x)] * 0.3f : 0.0f;
            // Premultiplied: the shadow, then the outline over it, then the letters.
            Vec4 p{0, 0, 0, shadow};
            // Each layer covers what lies beneath by its own alpha, so the order matters. Where
            // the outline is solid the shadow vanishes, and where the letters are solid both do.
            p = Vec4{ink3 * ring[i], ring[i]} + p * (1 - ring[i]);
            p = Vec4{fill * a[i], a[i]} + p * (1 - a[i]);
            out.At(x, y) = p;
        }
    }
    return out;
}

}  // namespace pl::content
