#pragma once
// A real window and GL renderer on SDL's offscreen video driver, which gives an OpenGL
// context without any display. No context is a failure, not a skip: CI has the driver.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlTextRasterizer.h"
#include "platform/sdl/SdlWindow.h"

namespace pl::test {

// The texel at (x, y) of a layer of an array texture at a mip level, read back through a
// framebuffer (needs the GL context current).
inline std::array<uint8_t, 4> LayerTexel(unsigned texture, int layer, int level, int x, int y) {
    unsigned fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, level, layer);
    std::array<uint8_t, 4> out{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return out;
}

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        capture = std::make_unique<LogCapture>(log);
        // The process id keeps two suites run at once (two checkouts, say) out of each other's
        // pictures.
        assetRoot = (std::filesystem::path(::testing::TempDir()) /
                     ("pl_render_" + std::to_string(getpid()) + "_" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                        .string();
        std::filesystem::create_directories(assetRoot + "/sprites");
        WriteAssets();
        SdlWindowDef wdef;
        wdef.vsync = false;
        wdef.api = api;
        window = SdlWindow::Create(wdef, log);
        ASSERT_NE(window, nullptr) << "no OpenGL window on the offscreen driver";
        GlRendererDef def;
        def.window = window.get();
        def.assetRoot = assetRoot;
        def.text = SdlTextRasterizer::Create({}, log);
        ASSERT_NE(def.text, nullptr) << "no UI font found";
        renderer = GlRenderer::Create(std::move(def), log);
        ASSERT_NE(renderer, nullptr) << "the GL renderer could not start";
    }

    void TearDown() override {
        renderer.reset();
        window.reset();
        std::error_code ec;
        std::filesystem::remove_all(assetRoot, ec);
    }

    // Tests that need pictures on disk add them here (the sprites index among them).
    virtual void WriteAssets() {}

    // Colour at a screen point (pixels, bottom-left origin) of a frame read back.
    static Color At(const Bitmap& img, Vec2 p) {
        const int x = std::clamp(int(p.x), 0, img.Width() - 1);
        const int y = std::clamp(img.Height() - 1 - int(p.y), 0, img.Height() - 1);
        return img.ColorAt(x, y);
    }

    Bitmap Frame() {
        Bitmap img;
        EXPECT_TRUE(renderer->ReadPixels(img));
        return img;
    }

    GlApi api = GlApi::Core33;
    Log log;
    std::unique_ptr<LogCapture> capture;
    std::string assetRoot;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
};

}  // namespace pl::test
