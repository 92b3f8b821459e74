// The "NewPackProgress" panel: a closed chest over the pack bar, which grows open from a
// thin line and fills to 100 %.
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "screens/EndLevelLayout.h"
#include "screens/StateNewPackProgress.h"

namespace pl {

StateNewPackProgress& StateNewPackProgress::Create(Scene& scene) {
    using L = EndLevelLayout;
    L::PopupParts parts = L::MakePopup(scene, {.name = "NewPackProgress", .panelSize = {900, 900}, .title = "NEW OBJECTS"});
    GameObject& panel = parts.panel->gameObject();
    auto& state = parts.root->AddComponent<StateNewPackProgress>();
    L::Attach(state, parts);

    L::Picture(panel, "Rays", "rays", {0, 150}, {640, 640}, Color{1, 0.9f, 0.5f, 0.6f});
    L::Picture(panel, "Chest", "icon_chest_star_closed", {0, 150}, {300, 300});
    L::Label(panel, "Message", "A new pack is on its way!", {0, -60}, {780, 90}, 50, Color{0.30f, 0.24f, 0.38f, 1});

    GameObject& holder = L::Rect(panel, "ProgressHolder", {0, -220}, {720, 0});
    GameObject& frameGo = L::Rect(holder, "ProgressParent", {0, 0}, {0, 10});
    auto* frame = frameGo.GetComponent<RectTransform>();
    frame->anchorMin = {0, 0.5f};
    frame->anchorMax = {1, 0.5f};
    auto& frameImage = frameGo.AddComponent<Image>();
    frameImage.sprite = "panel_dark";
    frameImage.type = Image::Type::Sliced;
    frameImage.raycastTarget = false;
    GameObject& barGo = L::Rect(frameGo, "Bar", {0, 0}, {0, 0});
    barGo.GetComponent<RectTransform>()->Stretch();
    state.ProgressCvg = barGo.AddComponent<CanvasGroup>();
    state.ProgressImage = L::ProgressBar(barGo, "ProgressImage", {0, 0}, {660, 90});
    UiText& text = L::Label(barGo, "ProgressText", "%0", {0, 0}, {300, 80}, 56);
    text.bold = true;
    text.outline = true;
    state.ProgressText = text;
    // Closed until the pop-up grows it open.
    frame->sizeDelta = {0, 10};
    state.ProgressParent = frame;
    return state;
}

}  // namespace pl
