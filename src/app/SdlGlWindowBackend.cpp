#include "app/SdlGlWindowBackend.h"

#include "platform/Bitmap.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlTextRasterizer.h"
#include "platform/sdl/SdlWindow.h"

namespace pl {

std::unique_ptr<SdlGlWindowBackend> SdlGlWindowBackend::Create(SdlGlWindowBackendDef def, Log& log,
                                                               std::string& error) {
    std::unique_ptr<SdlGlWindowBackend> b(new SdlGlWindowBackend());
    b->def_ = std::move(def);
    b->window_ = SdlWindow::Create(SdlWindowDef{.width = b->def_.width, .height = b->def_.height, .vsync = b->def_.paced},
                                   log);
    if (!b->window_) {
        error = "cannot open a window (see the log with --verbose); run with --headless instead";
        return nullptr;
    }
    b->window_->SetCallbacks(b->def_.callbacks);
    // The sky colour of the game's screens, at once: compiling the shaders and building the
    // scene take a good part of a second on a software renderer.
    b->window_->ShowPlainFrame(Color{0.55f, 0.78f, 0.95f, 1});
    b->splashShown_ = std::chrono::steady_clock::now();
    b->renderer_ = GlRenderer::Create(
        GlRendererDef{.window = b->window_.get(),
                      .assetRoot = b->def_.assetRoot,
                      .text = SdlTextRasterizer::Create(SdlTextRasterizerDef{.assetRoot = b->def_.assetRoot}, log),
                      .msaaSamples = b->def_.msaaSamples,
                      .lightDirection = b->def_.lightDirection},
        log);
    if (!b->renderer_) {
        error = "cannot start the OpenGL renderer (see the log with --verbose)";
        return nullptr;
    }
    return b;
}

SdlGlWindowBackend::~SdlGlWindowBackend() {
    // The renderer's GL objects die with the context the window owns.
    renderer_.reset();
    window_.reset();
}

Vec2 SdlGlWindowBackend::PixelSize() const { return window_->PixelSize(); }

bool SdlGlWindowBackend::PollEvents(Scene& scene) {
    window_->PollEvents(scene.GetInput());
    // The renderer draws at the scene's screen size; keep it equal to the drawable.
    if (scene.ScreenSize() != window_->PixelSize()) scene.SetScreenSize(window_->PixelSize());
    targetFrameRate_ = scene.Time().targetFrameRate();
    return !window_->QuitRequested();
}

float SdlGlWindowBackend::NextFrameDelta() {
    if (!def_.paced) return 1.0f / 60.0f;
    return window_->PaceFrame(targetFrameRate_);
}

void SdlGlWindowBackend::Present(Scene& scene) {
    if (window_->Paused()) return;  // minimised: nothing to show, save the work
    drawing_.Queue(scene, *renderer_);
    renderer_->Render(scene);
    window_->Present();
    drawn_ = true;
}

bool SdlGlWindowBackend::Capture(Scene& scene, Bitmap& out, std::string& error) {
    // A frame shown straight in the window is gone once presented: the same scene, not
    // ticked since, is drawn again off screen.
    bool read = false;
    if (drawn_ && renderer_->DrewToWindow()) {
        drawing_.Queue(scene, *renderer_);
        read = renderer_->CaptureFrame(scene, out);
    } else if (drawn_) {
        read = renderer_->ReadPixels(out);
    }
    if (!read) {
        error = "no frame has been drawn yet";
        return false;
    }
    return true;
}

}  // namespace pl
