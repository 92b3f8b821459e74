#include "platform/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstring>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TextRasterizer.h"
#include "platform/Window.h"
#include "platform/gl/GlShaderSources.h"

namespace pl {

std::unique_ptr<GlRenderer> GlRenderer::Create(GlRendererDef def, Log& log) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(std::move(def), log));
    if (!r->Init()) return nullptr;
    return r;
}

GlRenderer::GlRenderer(GlRendererDef def, Log& log)
    : def_(std::move(def)),
      log_(log),
      meshes_(def_.assetRoot, log),
      meshTextures_(def_.assetRoot, log),
      // Mip levels down to an eighth for the pictures. The letters are drawn at the size they
      // were set at and need none, and being white they need only their alpha.
      pictures_(4, 512),
      letters_(1, 512, 4096, /*alphaOnly=*/true),
      sprites_(def_.assetRoot, pictures_, log),
      fonts_(std::move(def_.text)),
      text_(fonts_.get(), pictures_, letters_) {}

GlRenderer::~GlRenderer() {
    if (frameDone_) glDeleteSync(static_cast<GLsync>(frameDone_));
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (indirectBuffer_) glDeleteBuffers(1, &indirectBuffer_);
    if (spriteBuffer_) glDeleteBuffers(1, &spriteBuffer_);
    if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
}

bool GlRenderer::Init() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        log_.Error("renderer: no current OpenGL context");
        return false;
    }
    version_ = version;
    es_ = std::strstr(version, "OpenGL ES") != nullptr;
    const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string deviceName = device ? device : "";
    software_ = false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"}) {
        if (deviceName.find(soft) != std::string::npos) software_ = true;
    }
    samples_ = def_.msaaSamples >= 0 ? def_.msaaSamples : software_ ? 0 : 4;
    windowDepth_ = false;
    if (def_.window) {
        // Without multisampling the frame can go straight into the window, if it has a
        // depth buffer to draw with.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint type = GL_NONE, bits = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type != GL_NONE) {
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
        }
        windowDepth_ = bits >= 16;
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    const std::string header =
        es_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2DArray;\n"
            : "#version 330 core\n";
    multiDraw_ = !es_ && epoxy_gl_version() >= 43;
    struct Build {
        GlProgram& program;
        const char* name;
        const char* vertex;
        const char* fragment;
    };
    const Build builds[] = {
        {opaque_, "opaque", GlShaderSources::kMeshVertex, GlShaderSources::kOpaqueFragment},
        {glass_, "glass", GlShaderSources::kMeshVertex, GlShaderSources::kGlassFragment},
        {outline_, "outline", GlShaderSources::kOutlineVertex, GlShaderSources::kOutlineFragment},
        {sprite_, "sprite", GlShaderSources::kSpriteVertex, GlShaderSources::kSpriteFragment},
    };
    for (const Build& b : builds) {
        std::string error;
        if (!b.program.Build(header, b.vertex, b.fragment, error)) {
            log_.Error(std::string("renderer: ") + b.name + " shader: " + error);
            return false;
        }
    }

    glGenBuffers(1, &instanceBuffer_);
    if (multiDraw_) glGenBuffers(1, &indirectBuffer_);
    glGenVertexArrays(1, &spriteVao_);
    glBindVertexArray(spriteVao_);
    glGenBuffers(1, &spriteBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, additive)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, page)));
    glBindVertexArray(0);

    sprites_.LoadIndex();
    if (!fonts_) log_.Warning("renderer: no fonts given; text will not be drawn");
    log_.Info("renderer: " + version_ + " on " + deviceName + ", " +
              (samples_ > 1 ? std::to_string(samples_) + "x multisampling" : "no multisampling"));
    return glGetError() == GL_NO_ERROR;
}

void GlRenderer::Render(Scene& scene) { RenderMain(scene, false); }

void GlRenderer::RenderMain(Scene& scene, bool offscreen) {
    // The first camera switched on that is not a view over the UI: the scene's main camera.
    const std::vector<Camera*>& cameras = scene.ComponentsOf<Camera>();
    cameras_.assign(cameras.begin(), cameras.end());
    const Camera* main = nullptr;
    for (Camera* c : cameras_) {
        if (c->IsActiveAndEnabled() && !c->overUi) {
            main = c;
            break;
        }
    }
    RenderFrame(scene, main, offscreen);
}

bool GlRenderer::CaptureFrame(Scene& scene, Bitmap& out) {
    RenderMain(scene, true);
    return target_.Read(out);
}

void GlRenderer::Render(Scene& scene, const Camera& camera) {
    const std::vector<Camera*>& cameras = scene.ComponentsOf<Camera>();
    cameras_.assign(cameras.begin(), cameras.end());
    RenderFrame(scene, &camera, false);
}

bool GlRenderer::DrawsToWindow(int width, int height) const {
    if (!def_.window || !windowDepth_ || samples_ > 1) return false;
    const Vec2 px = def_.window->PixelSize();
    return int(px.x) == width && int(px.y) == height;
}

void GlRenderer::RenderFrame(Scene& scene, const Camera* camera, bool offscreen) {
    stats_ = {};
    // A software renderer's threads may still shade the last frame while the game ticks
    // the next. Nothing else waits for them when the frame goes straight to the window, and
    // llvmpipe then queues frame after frame of binned triangles (a 240-frame run peaked
    // above 370 MB): one frame in flight at a time.
    WaitForLastFrame();
    const Vec2 size = scene.ScreenSize();
    const int w = std::max(1, int(std::lround(size.x))), h = std::max(1, int(std::lround(size.y)));
    frameWidth_ = w;
    frameHeight_ = h;
    // Straight into the window there is no copy to make, and no second colour and depth
    // buffer to keep; ReadPixels reads it there until the window presents it.
    const bool direct = !offscreen && DrawsToWindow(w, h);
    drewToWindow_ = direct;
    if (direct) {
        target_.Release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
    } else if (!target_.Ensure(w, h, samples_)) {
        if (warned_.insert("target").second) {
            log_.Error("renderer: the render target cannot be made at " + std::to_string(w) + "x" + std::to_string(h));
        }
        ClearQueues();
        return;
    } else {
        target_.BindForDrawing();
    }
    // The depth buffer only clears while writing to it is allowed; the transparent
    // passes switch writing off, so switch it back on first.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color bg = camera ? camera->background : Color{0.55f, 0.78f, 0.95f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Mat4 ortho = glm::ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (def_.backgroundGradient) QueueBackground(bg);
    DrawBatch(underlay_, ortho, stats_.uiDrawCalls);
    // A software renderer (llvmpipe) bins the triangles of a frame on this thread and its
    // threads shade them only from a flush on: flushed here, the sky is shaded while the
    // objects are binned, and DrawWorld flushes again before the glass.
    if (software_) glFlush();
    if (camera) {
        SetViewport(*camera);
        DrawWorld(scene, *camera);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, w, h);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawBatch(overlay_, ortho, stats_.uiDrawCalls);
    DrawViewsOverUi(scene);
    glDepthMask(GL_TRUE);

    if (!direct) {
        target_.Resolve();
        target_.MarkDrawn();
    }
    if (def_.window && !direct && !offscreen) {
        const Vec2 px = def_.window->PixelSize();
        target_.BlitToWindow(int(px.x), int(px.y));
    }
    if (software_) frameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ClearQueues();
    text_.EndFrame();
    pictures_.EndFrame();
    letters_.EndFrame();
    if (++frames_ % 300 == 0) gpuMeshes_.Collect();
    stats_.drawCalls = stats_.opaqueDrawCalls + stats_.outlineDrawCalls + stats_.glassDrawCalls +
                       stats_.billboardDrawCalls + stats_.uiDrawCalls;
    if (const GLenum err = glGetError(); err != GL_NO_ERROR && warned_.insert("glerror").second) {
        log_.Error("renderer: GL error " + std::to_string(err) + " during a frame");
    }
}

void GlRenderer::WaitForLastFrame() {
    if (!frameDone_) return;
    GLsync done = static_cast<GLsync>(frameDone_);
    glClientWaitSync(done, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(done);
    frameDone_ = nullptr;
}

bool GlRenderer::SetViewport(const Camera& camera) {
    const Vec2 o = camera.PixelOrigin(), size = camera.PixelSize();
    const int x = int(std::lround(o.x)), y = int(std::lround(o.y));
    const int w = int(std::lround(size.x)), h = int(std::lround(size.y));
    if (w <= 0 || h <= 0) return false;
    glViewport(x, y, w, h);
    // The scissor keeps the depth clear of a small view inside its rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    return true;
}

void GlRenderer::DrawViewsOverUi(Scene& scene) {
    // The cameras Render gathered for this frame; ClearQueues forgets them with the frame.
    for (const Camera* c : cameras_) {
        if (!c->overUi || !c->IsActiveAndEnabled()) continue;
        if (!SetViewport(*c)) continue;
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawWorld(scene, *c, false);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, frameWidth_, frameHeight_);
    }
}

void GlRenderer::Finish() { glFinish(); }

void GlRenderer::ClearQueues() {
    underlay_.vertices.clear();
    overlay_.vertices.clear();
    billboards_.clear();
    cameras_.clear();
}

bool GlRenderer::ReadPixels(Bitmap& out) {
    if (!drewToWindow_) return target_.Read(out);
    GlTarget::ReadWindow(frameWidth_, frameHeight_, out);
    return true;
}

bool GlRenderer::Screenshot(const std::string& path) {
    Bitmap image;
    if (!ReadPixels(image)) {
        log_.Error("renderer: no frame drawn yet for the screenshot " + path);
        return false;
    }
    std::string error;
    if (!image.SavePng(path, &error)) {
        log_.Error("renderer: " + error);
        return false;
    }
    return true;
}

}  // namespace pl
