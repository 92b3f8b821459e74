#pragma once
// The renderer as the game sees it: one call draws a frame of a scene, and a plain 2D API
// takes the UI and particle quads that the UI model and the effects feed it each frame.
//
// A frame, in drawing order:
//   1. the camera's background (a soft vertical gradient of Camera::background)
//   2. 2D commands queued on DrawLayer::Underlay
//   3. opaque MeshRenderers from one shared mesh buffer: one indirect multi-draw on
//      OpenGL 4.3, one instanced draw per mesh otherwise (their pictures are layers of
//      one array texture)
//   4. outlines of the MeshRenderers that have one switched on
//   5. glass MeshRenderers, far to near, back faces then front faces
//   6. billboards (camera-facing particle quads, depth tested against the world)
//   7. 2D commands queued on DrawLayer::Overlay, in the order they were queued
//   8. the world again through each camera switched on with Camera::overUi, inside its
//      rectangle, on a cleared depth buffer (steps 3 to 5 only)
// Steps 3 to 6 go through the scene's main camera, the first switched on without overUi.
// Each view draws only the renderers whose bounds reach into its clip volume.
// Commands queued with the Draw* calls are drawn by the next Render and then forgotten,
// so callers queue everything again every frame.
//
// Units: 2D positions and sizes are pixels of the render target with the origin at the
// bottom-left (the convention of Input and Camera screen points); rotations are degrees,
// counter-clockwise; billboards are in world units.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/MathTypes.h"

namespace pl {

class Scene;
class Camera;
class Bitmap;

struct RenderStats {
    int drawCalls = 0;  // every draw call of the frame, all passes together
    int opaqueDrawCalls = 0;
    int outlineDrawCalls = 0;
    int glassDrawCalls = 0;
    int billboardDrawCalls = 0;
    int uiDrawCalls = 0;
    int64_t triangles = 0;  // triangles submitted, instances and passes counted
    int meshInstances = 0;  // visible MeshRenderers drawn
};

// A rectangle of the render target in pixels: lower-left corner and size.
struct DrawRect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};
    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    static DrawRect FromCenter(Vec2 center, Vec2 size) { return {center - size * 0.5f, size}; }
};

enum class BlendMode { Alpha, Additive };
enum class DrawLayer { Underlay, Overlay };

struct QuadDef {
    Vec2 center{0, 0};
    Vec2 size{0, 0};
    float rotation = 0;
    Color color = Color::White();
    // A sprite name from sprites/index.json; empty draws the plain colour.
    std::string sprite;
    BlendMode blend = BlendMode::Alpha;
    DrawLayer layer = DrawLayer::Overlay;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct SpriteDef {
    Color color = Color::White();
    float rotation = 0;
    Vec2 pivot{0.5f, 0.5f};  // rotation centre, in fractions of the rect
    // Nine-slice when the sprite has a border in the index; the corners keep their
    // picture size times borderScale while the middle stretches.
    bool sliced = true;
    float borderScale = 1;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;  // 0..1
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 top, 1 right,
    // 2 bottom, 3 left (where the filled wedge starts).
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Shrinks the rect to the picture's aspect ratio, centred.
    bool preserveAspect = false;
    BlendMode blend = BlendMode::Alpha;
    DrawLayer layer = DrawLayer::Overlay;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 32;  // font size in pixels (the em)
    Color color = Color::White();
    bool bold = true;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    float maxWidth = 0;  // wraps at spaces past this width; 0 keeps each line whole
    float lineSpacing = 1;
    float outlineWidth = 0;  // pixels around each glyph; 0 for none
    Color outlineColor{0.18f, 0.12f, 0.30f, 1};
    Vec2 shadowOffset{0, 0};  // a drop shadow when non-zero
    Color shadowColor{0, 0, 0, 0.35f};
    float rotation = 0;  // about the box centre
    DrawLayer layer = DrawLayer::Overlay;
};

struct Billboard {
    Vec3 position{0, 0, 0};
    Vec2 size{0.1f, 0.1f};
    float rotation = 0;
    Color color = Color::White();
};

struct BillboardDef {
    std::string sprite;  // empty: a soft round dot
    BlendMode blend = BlendMode::Alpha;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws the scene through its main camera (only the background, the 2D layers and the
    // views over the UI when it has none).
    virtual void Render(Scene& scene) = 0;
    virtual void Render(Scene& scene, const Camera& camera) = 0;
    const RenderStats& Stats() const { return stats_; }

    // The last drawn frame, top row first, as a PNG file / in memory. A frame drawn straight
    // into a window is readable only until the window presents it.
    virtual bool Screenshot(const std::string& path) = 0;
    virtual bool ReadPixels(Bitmap& out) = 0;

    virtual void DrawQuad(const QuadDef& quad) = 0;
    virtual void DrawSprite(std::string_view name, const DrawRect& rect, const SpriteDef& def = {}) = 0;
    // The text block is placed inside `box` by the style's alignment; it may overflow.
    virtual void DrawText(std::string_view utf8, const DrawRect& box, const TextStyle& style = {}) = 0;
    virtual void DrawBillboards(std::span<const Billboard> billboards, const BillboardDef& def = {}) = 0;

    virtual Vec2 MeasureText(std::string_view utf8, const TextStyle& style = {}) = 0;
    // Picture size of a sprite in pixels; zero for an unknown name.
    virtual Vec2 SpriteSize(std::string_view name) = 0;

protected:
    RenderStats stats_;
};

}  // namespace pl
