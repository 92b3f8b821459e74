/*
 * Owns the offscreen framebuffers of a frame and moves their pixels to the window or into a
 * bitmap. Ensure comes first, then BindForDrawing and the drawing itself; Resolve must follow
 * before BlitToWindow or Read, because both take their pixels from the plain framebuffer. Read
 * also needs MarkDrawn to have been called since the buffers were last made. Several methods leave
 * the window's framebuffer bound, so a caller that wants to go on drawing here has to bind again.
 */
#include "platform/gl/GlTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/Bitmap.h"

namespace pl {

GlTarget::~GlTarget() { Release(); }

void GlTarget::Release() {
    // Called on every frame drawn straight into the window: nothing to hand back then.
    if (!msFbo_ && !fbo_ && !msColor_ && !msDepth_ && !color_ && !depth_) return;
    const GLuint fbos[2] = {msFbo_, fbo_};
    const GLuint rbs[4] = {msColor_, msDepth_, color_, depth_};
    // GL ignores names that are 0, so this also clears up a target that Ensure could only build in
    // part.
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(4, rbs);
    // With the names at 0 a second Release returns early and the next Ensure builds anew.
    msFbo_ = msColor_ = msDepth_ = fbo_ = color_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
    hasFrame_ = false;
}

bool GlTarget::Ensure(int width, int height, int samples) {
    width = std::max(1, width);
    height = std::max(1, height);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Stored in this reduced form so that repeated requests compare equal: 0 and 1 both become 0,
    // and 8 on a driver limited to 4 becomes 4 each time.
    samples = samples > 1 ? std::min(samples, int(maxSamples)) : 0;
    if (fbo_ && width == width_ && height == height_ && samples == samples_) return true;
    Release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    // Writes the names straight into the members, so Release can find them even when the
    // framebuffer turns out incomplete. Colour and depth get the same sample count, which
    // completeness requires.
    const auto make = [&](GLuint& fbo, GLuint& color, GLuint& depth, int n) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    // The plain framebuffer is made in either case; the multisampled one is added only when there
    // is something to resolve.
    bool ok = make(fbo_, color_, depth_, 0);
    if (ok && samples_ > 1) ok = make(msFbo_, msColor_, msDepth_, samples_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) Release();
    return ok;
}

void GlTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
    glViewport(0, 0, width_, height_);
}

void GlTarget::Resolve() const {
    if (!msFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // A multisampled blit needs equal source and target sizes, so scaling is left to BlitToWindow.
    // Depth is not carried over.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlTarget::BlitToWindow(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal size nearest copies each pixel exactly; otherwise linear smooths the scaling.
    const bool same = windowWidth == width_ && windowHeight == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

// Reads whatever framebuffer the caller has bound for reading, then binds the window's again. GL
// delivers the bottom row first, hence the flip.
void ReadBound(int width, int height, Bitmap& out) {
    out.Resize(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.Pixels().data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    out.FlipVertically();
    for (size_t i = 3; i < out.Pixels().size(); i += 4) out.Pixels()[i] = 255;
}

}  // namespace

bool GlTarget::Read(Bitmap& out) const {
    if (!fbo_ || !hasFrame_) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    ReadBound(width_, height_, out);
    return true;
}

void GlTarget::ReadWindow(int width, int height, Bitmap& out) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Sets the state of the framebuffer bound for reading, so it has to come after the bind.
    glReadBuffer(GL_BACK);
    ReadBound(width, height, out);
}

}  // namespace pl
