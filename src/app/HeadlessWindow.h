#pragma once
// A window that is not there: a fixed screen size, no events, fixed 1/60 s frames. Present
// still builds the UI draw list, so a headless frame does the same UI work as a drawn one
// (button tints included) and a test can look at what would have been drawn.
#include <cstdint>
#include <vector>

#include "app/WindowBackend.h"
#include "platform/UiDrawItem.h"

namespace pl {

struct HeadlessWindowDef {
    Vec2 size{540, 960};
    float frameDelta = 1.0f / 60.0f;
};

class HeadlessWindow final : public WindowBackend {
public:
    explicit HeadlessWindow(HeadlessWindowDef def = {}) : def_(def) {}

    Vec2 PixelSize() const override { return def_.size; }
    bool PollEvents(Scene&) override { return true; }
    float NextFrameDelta() override { return def_.frameDelta; }
    void Present(Scene& scene) override;

    int64_t PresentedFrames() const { return presented_; }
    const std::vector<UiDrawItem>& LastDrawList() const { return drawList_; }

private:
    HeadlessWindowDef def_;
    int64_t presented_ = 0;
    std::vector<UiDrawItem> drawList_;
};

}  // namespace pl
