/*
 * Shows a one-time banner when the preference store reports a failure. Create builds the canvas
 * with a hidden banner and hands the component its references. Update then works in two stages: it
 * polls the store until there is a failure text, and after that it only times the banner, fades it
 * and hides it.
 */
#include "presentation/SaveProblemNotice.h"

#include <algorithm>

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "presentation/UiFactory.h"

namespace pl {

SaveProblemNotice& SaveProblemNotice::Create(Scene& scene) {
    GameObject& root = UiFactory::ScreenRoot(scene, "SaveNotice", kSortingOrder);
    CanvasGroup* group = root.GetComponent<CanvasGroup>();
    // Set on the root's group, so the whole notice canvas lets touches through to the screens
    // below.
    group->blocksRaycasts = false;
    group->interactable = false;
    // A light card over the top bar, wide enough for two lines: it covers the coin counter
    // for the few seconds it shows rather than the ball or the tray.
    Image& band = UiFactory::Picture(root, "Banner", UiRect::At({0.5f, 1}, {0, -150}, {1000, 190}),
                                     {.sprite = "panel_light", .sliced = true});
    band.raycastTarget = false;
    UiText& label = UiFactory::Label(band.gameObject(), "Text", UiRect::Centre({0, 0}, {920, 160}),
                                     {.text = "", .fontSize = 44, .color = UiPalette::Ink(), .outline = false});
    label.raycastTarget = false;
    // Only the banner is hidden; the root stays active because the component on it has to keep
    // polling.
    band.gameObject().SetActive(false);

    SaveProblemNotice& notice = root.AddComponent<SaveProblemNotice>();
    notice.group_ = *group;
    notice.label_ = label;
    notice.banner_ = band;
    return notice;
}

bool SaveProblemNotice::Showing() const {
    const Image* banner = banner_.Get();
    return banner && banner->gameObject().ActiveSelf();
}

void SaveProblemNotice::Update() {
    if (!told_) {
        const PreferenceStore* store = scene().Store();
        // told_ is still false here, so a store that becomes available later is still noticed.
        if (!store) return;
        const std::string failure = store->Failure();
        if (failure.empty()) return;
        told_ = true;
        text_ = kPrefix + failure;
        scene().GetLog().Warning("Told the player: " + text_);
        if (UiText* label = label_.Get()) label->text = text_;
        if (Image* banner = banner_.Get()) banner->gameObject().SetActive(true);
        shownFor_ = 0;
        // Timing starts with the next frame, so the frame that raised the banner does not count
        // towards its display time.
        return;
    }
    if (!Showing()) return;
    shownFor_ += scene().Time().unscaledDeltaTime();
    // Negative until kShowSeconds has passed, hence the clamp: 3 s gives 0, 5.25 s gives 0.5 and
    // 5.5 s gives 1.
    const float fade = std::clamp((shownFor_ - kShowSeconds) / kFadeSeconds, 0.0f, 1.0f);
    if (CanvasGroup* group = group_.Get()) group->alpha = 1 - fade;
    // Showing() has just found the banner, so the reference resolves; once hidden, later updates
    // stop at that check.
    if (fade >= 1) banner_.Get()->gameObject().SetActive(false);
}

}  // namespace pl
