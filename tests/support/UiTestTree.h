#pragma once
// Small builders for UI trees in tests: canvases, rects, images, buttons and a handler that
// records the pointer events it gets.
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/PointerHandler.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace pl::test {

struct RectDef {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
};

inline GameObject& MakeCanvas(Scene& scene, const std::string& name, int sortingOrder = 0) {
    GameObject& go = scene.CreateObject(name);
    go.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return go;
}

inline GameObject& MakeRect(GameObject& parent, const std::string& name, const RectDef& def = {}) {
    GameObject& go = parent.GetScene().CreateObject(name, &parent.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = def.anchorMin;
    rt.anchorMax = def.anchorMax;
    rt.pivot = def.pivot;
    rt.anchoredPosition = def.position;
    rt.sizeDelta = def.size;
    return go;
}

// An element covering its whole parent.
inline GameObject& MakeStretched(GameObject& parent, const std::string& name) {
    return MakeRect(parent, name, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
}

inline Image& MakeImage(GameObject& parent, const std::string& name, const RectDef& def = {}) {
    return MakeRect(parent, name, def).AddComponent<Image>();
}

inline Button& MakeButton(GameObject& parent, const std::string& name, const RectDef& def = {}) {
    GameObject& go = MakeRect(parent, name, def);
    go.AddComponent<Image>();
    return go.AddComponent<Button>();
}

// Writes "<tag>:down", "<tag>:up", "<tag>:click" into a shared log.
struct RecordingHandler : Component, PointerHandler {
    RecordingHandler(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void OnPointerDown(const PointerEventData& e) override {
        log_->push_back(tag_ + ":down");
        last = e;
    }
    void OnPointerUp(const PointerEventData& e) override {
        log_->push_back(tag_ + ":up");
        last = e;
    }
    void OnPointerClick(const PointerEventData& e) override {
        log_->push_back(tag_ + ":click");
        last = e;
    }
    PointerEventData last;

private:
    std::vector<std::string>* log_;
    std::string tag_;
};

// Taps at a screen point: down in one frame, up in the next.
inline void Tap(Scene& scene, Vec2 at) {
    scene.GetInput().FeedPointer(PointerPhase::Down, at);
    scene.Tick(1.0f / 60);
    scene.GetInput().FeedPointer(PointerPhase::Up, at);
    scene.Tick(1.0f / 60);
}

}  // namespace pl::test
