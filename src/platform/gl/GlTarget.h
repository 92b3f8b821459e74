#pragma once
// The framebuffer a frame is drawn into: multisampled when samples > 1, resolved into a
// plain one that keeps the last frame for screenshots and is copied to the window.
namespace pl {

class Bitmap;

class GlTarget {
public:
    GlTarget() = default;
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Recreates the buffers when the size or sample count changed; false if the driver
    // refuses the framebuffer.
    bool Ensure(int width, int height, int samples);
    void BindForDrawing() const;
    // Multisampled pixels into the plain framebuffer.
    void Resolve() const;
    // Copies the frame to the window's framebuffer, scaled to its size.
    void BlitToWindow(int windowWidth, int windowHeight) const;
    // Top row first; the frame is opaque, so alpha is always 255.
    bool Read(Bitmap& out) const;
    // The window's back buffer, drawn but not yet presented, read the same way.
    static void ReadWindow(int width, int height, Bitmap& out);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }
    bool HasFrame() const { return hasFrame_; }
    void MarkDrawn() { hasFrame_ = true; }
    // Frees the buffers (nothing to read until the next Ensure and frame).
    void Release();

private:
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    bool hasFrame_ = false;
    unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace pl
