#pragma once
// The OpenGL 3.3 core / OpenGL ES 3.0 renderer (see Renderer.h for the frame order).
//
// Implementation by duty:
//   GlRenderer.cpp        creation, the frame, the render target, screenshots
//   GlRenderer_World.cpp  meshes: the opaque pass (one multi-draw on GL 4.3, one instanced
//                         call per mesh otherwise), outlines, glass, billboards
//   GlRenderer_2D.cpp     the 2D batch: quads, sprites, nine-slice, fills, text; every
//                         picture comes from one of two atlases, so a layer is one draw
// With multisampling, or without a window, the frame is drawn into an off-screen
// framebuffer at the scene's screen size (keep Scene::ScreenSize equal to the window's
// pixel size), copied to the window, and stays readable for screenshots. Without
// multisampling (a software renderer's default) it goes straight into the window, where
// ReadPixels finds it until the window presents it; CaptureFrame draws the frame again off
// screen to read it after that.
#include <array>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/MeshCache.h"
#include "platform/Renderer.h"
#include "platform/SpriteGeometry.h"
#include "platform/gl/GlAtlas.h"
#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlTarget.h"
#include "platform/gl/GlTextCache.h"
#include "platform/gl/GlTextureArray.h"
#include "platform/gl/GlSpriteAtlas.h"

namespace pl {

class Log;
class Window;
class TextRasterizer;
class MeshRenderer;

struct GlRendererDef {
    // Where frames are shown; null draws off screen only (screenshots still work).
    // Borrowed: the window owns the GL context, so it outlives the renderer anyway.
    Window* window = nullptr;
    std::string assetRoot;
    // Fonts for DrawText; without them text is skipped (logged once).
    std::unique_ptr<TextRasterizer> text;
    // -1 chooses by what the renderer can afford: 4 on a GPU, none on a software renderer
    // (llvmpipe spends milliseconds a frame and tens of megabytes on 4x). 0, 2, 4 or 8 force it.
    int msaaSamples = -1;
    bool backgroundGradient = true;
    // Towards the key light, world space: above, to the left and in front of the ball.
    Vec3 lightDirection{-0.45f, 0.8f, -0.6f};
    Color lightColor{1.0f, 0.97f, 0.92f, 1};
    Color skyColor{0.86f, 0.92f, 1.0f, 1};
    Color groundColor{0.66f, 0.56f, 0.62f, 1};
};

class GlRenderer : public Renderer {
public:
    // Needs a current GL context (the window's) and must be destroyed before it. Null
    // when the shaders cannot be built; the reason is logged.
    static std::unique_ptr<GlRenderer> Create(GlRendererDef def, Log& log);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(Scene& scene) override;
    void Render(Scene& scene, const Camera& camera) override;
    bool Screenshot(const std::string& path) override;
    bool ReadPixels(Bitmap& out) override;

    void DrawQuad(const QuadDef& quad) override;
    void DrawSprite(std::string_view name, const DrawRect& rect, const SpriteDef& def = {}) override;
    void DrawText(std::string_view utf8, const DrawRect& box, const TextStyle& style = {}) override;
    void DrawBillboards(std::span<const Billboard> billboards, const BillboardDef& def = {}) override;
    Vec2 MeasureText(std::string_view utf8, const TextStyle& style = {}) override;
    Vec2 SpriteSize(std::string_view name) override;

    // Draws the scene's frame (queued again) into the off-screen target and reads it back:
    // a screenshot when frames go straight to the window.
    bool CaptureFrame(Scene& scene, Bitmap& out);
    // The last frame went straight into the window: once presented, it cannot be read.
    bool DrewToWindow() const { return drewToWindow_; }
    // Waits until the GPU has finished everything issued so far (for timing a frame).
    void Finish();
    bool IsEs() const { return es_; }
    // Passes of many meshes go out as one indirect multi-draw (OpenGL 4.3 and later).
    bool MultiDraws() const { return multiDraw_; }
    // The context draws on the CPU (llvmpipe, softpipe, swrast).
    bool IsSoftware() const { return software_; }
    const std::string& GlVersion() const { return version_; }
    int Samples() const { return target_.Samples(); }
    const GlTextCache& TextCache() const { return text_; }
    // The sprites and emoji, and the letters.
    const GlAtlas& PictureAtlas() const { return pictures_; }
    const GlAtlas& TextAtlas() const { return letters_; }
    const GlSpriteAtlas& Sprites() const { return sprites_; }
    const GlTextureArray& MeshTextures() const { return meshTextures_; }

private:
    // As glMultiDrawElementsIndirect reads it.
    struct DrawCommand {
        unsigned count;
        unsigned instanceCount;
        unsigned firstIndex;
        int baseVertex;
        unsigned baseInstance;
    };
    // Everything queued on a layer, drawn in one call: the pictures are all in the two
    // atlases, bound together, and additive blending is done in the shader.
    struct Batch {
        std::vector<Vertex2D> vertices;
    };
    struct BillboardBatch {
        BillboardDef def;
        std::vector<Billboard> items;
    };

    GlRenderer(GlRendererDef def, Log& log);
    bool Init();
    void RenderMain(Scene& scene, bool offscreen);
    void RenderFrame(Scene& scene, const Camera* camera, bool offscreen);
    bool DrawsToWindow(int width, int height) const;
    void WaitForLastFrame();
    void ClearQueues();
    // GlRenderer_World.cpp
    // Billboards belong to the main view; a view over the UI leaves them out.
    void DrawWorld(Scene& scene, const Camera& camera, bool billboards = true);
    void DrawViewsOverUi(Scene& scene);
    // Viewport and scissor of the camera's rectangle; false when it covers no pixel.
    bool SetViewport(const Camera& camera);
    void DrawBillboardBatches(const Camera& camera, const Mat4& viewProj);
    // GlRenderer_2D.cpp
    Batch& LayerBatch(DrawLayer layer) { return layer == DrawLayer::Underlay ? underlay_ : overlay_; }
    // Turns the picture uvs (0..1) of the vertices from `first` on into texels of `region`,
    // in the text atlas when `letters`, else in the picture atlas.
    static void MapToRegion(std::vector<Vertex2D>& vertices, size_t first, const GlAtlas::Region& region,
                            bool letters = false);
    void DrawBatch(const Batch& batch, const Mat4& matrix, int& counter);
    void QueueBackground(const Color& background);
    // The sprite stored for drawing at `scale` screen pixels per picture pixel (0: not
    // known), or at the scale `rect` and `def` draw it at; null for an empty or unknown name
    // (warned once) or an unreadable picture.
    const GlSpriteAtlas::Picture* FindSprite(std::string_view name, float scale);
    const GlSpriteAtlas::Picture* FindSprite(std::string_view name, const DrawRect& rect, const SpriteDef& def);

    GlRendererDef def_;
    Log& log_;
    bool es_ = false;
    bool software_ = false;
    int samples_ = 0;
    // The window's framebuffer has a depth buffer, so frames can be drawn straight into it.
    bool windowDepth_ = false;
    bool drewToWindow_ = false;
    // Signalled when the last frame is drawn (software renderers only; a GLsync).
    void* frameDone_ = nullptr;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::string version_;
    MeshCache meshes_;
    GlMeshCache gpuMeshes_;
    GlTextureArray meshTextures_;
    GlAtlas pictures_;
    GlAtlas letters_;
    GlSpriteAtlas sprites_;
    std::unique_ptr<TextRasterizer> fonts_;
    GlTextCache text_;
    GlTarget target_;

    GlProgram opaque_;
    GlProgram glass_;
    GlProgram outline_;
    GlProgram sprite_;
    unsigned instanceBuffer_ = 0;
    unsigned indirectBuffer_ = 0;
    bool multiDraw_ = false;
    std::vector<DrawCommand> indirect_;
    unsigned spriteVao_ = 0;
    unsigned spriteBuffer_ = 0;

    Batch underlay_;
    Batch overlay_;
    Batch world_;
    std::vector<BillboardBatch> billboards_;
    std::vector<GlInstance> instances_;
    std::vector<Camera*> cameras_;
    std::unordered_set<std::string> warned_;
    int64_t frames_ = 0;
};

}  // namespace pl
