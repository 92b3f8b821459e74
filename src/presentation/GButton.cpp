#include "presentation/GButton.h"

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "presentation/AudioSystem.h"
#include "presentation/VibrateManager.h"

namespace pl {

void GButton::Start() {
    EnsureInit();
}

void GButton::EnsureInit() {
    if (initialised_) return;
    initialised_ = true;
    if (RectTransform* g = graphic.Get()) {
        originPos_ = g->anchoredPosition;
    } else if (isShadowLike) {
        const Transform* parent = transform().Parent();
        scene().GetLog().Error("GButton: no graphic to press on " + gameObject().Name() + " under " +
                               (parent ? parent->gameObject().Name() : std::string("the scene root")));
    }
    _button = gameObject().GetComponent<Button>();
}

bool GButton::Interactable() const {
    const Button* b = _button.Get();
    return b && b->IsInteractable();
}

void GButton::OnPointerDown(const PointerEventData&) {
    EnsureInit();
    if (!Interactable()) {
        if (canPlaySoundInActive) AudioSystem::I().playEffect("ui_decline", 1);
        return;
    }
    if (isShadowLike) {
        if (RectTransform* g = graphic.Get()) {
            // A button that is its own face may have been moved by its screen since the last
            // press (slid in, aligned to the level): it rests wherever it is now.
            if (&g->gameObject() == &gameObject()) originPos_ = g->anchoredPosition;
            g->anchoredPosition = originPos_ + Vec2{0, -yOffset};
        }
    }
    if (canPlaySoundActive) AudioSystem::I().playEffect("Button2", 1);
    if (canVibrate) VibrateManager::I().Haptic(HapticType::LightImpact);
}

void GButton::OnPointerUp(const PointerEventData&) {
    EnsureInit();
    // A button that turned non-interactable while held keeps its face down until the next
    // press and release: the release is not the button's any more.
    if (!Interactable() || !isShadowLike) return;
    if (RectTransform* g = graphic.Get()) g->anchoredPosition = originPos_;
}

}  // namespace pl
