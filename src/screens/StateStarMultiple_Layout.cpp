// The "StarMultiple" panel: the stars earned with their icon (the flying stars' target),
// the slot row with the sweeping indicator, the video button with its live caption, and the
// plain claim below it. The slots are drawn on the same bounds as the slot table, so what
// the player sees under the needle is what the claim pays.
#include <array>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Prefab.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "screens/EndLevelLayout.h"
#include "screens/StateStarMultiple.h"

namespace pl {

namespace {
const Color kInk{0.30f, 0.24f, 0.38f, 1};
const Color kGold{1, 0.82f, 0.25f, 1};
// Slot colours by multiplier: warmer toward the middle.
Color SlotColor(int m) {
    switch (m) {
        case 5: return {0.96f, 0.33f, 0.30f, 1};
        case 4: return {0.99f, 0.60f, 0.22f, 1};
        case 3: return {0.98f, 0.83f, 0.28f, 1};
        default: return {0.45f, 0.78f, 0.40f, 1};
    }
}
}  // namespace

StateStarMultiple& StateStarMultiple::Create(Scene& scene) {
    using L = EndLevelLayout;
    L::PopupParts parts = L::MakePopup(scene, {.name = "StarMultiple", .panelSize = {940, 1160}, .title = "BONUS STARS"});
    GameObject& panel = parts.panel->gameObject();
    auto& state = parts.root->AddComponent<StateStarMultiple>();
    L::Attach(state, parts);

    L::Picture(panel, "Rays", "rays", {0, 260}, {720, 720}, Color{1, 0.9f, 0.5f, 0.6f});
    Image& star = L::Picture(panel, "StarIcon", "icon_star", {-110, 260}, {220, 220}, kGold);
    state.StarTargetl = star.gameObject().GetComponent<RectTransform>();
    UiText& count = L::Label(panel, "TextStarQuanlity", "0", {120, 255}, {300, 160}, 130, kInk);
    count.bold = true;
    count.alignment = UiText::Alignment::MiddleLeft;
    state.TextStarQuanlity = count;

    // The slot row, 2 x Limit.y wide, split on the slot table's bounds.
    const float half = state.Limit.y;
    GameObject& row = L::Rect(panel, "SlotRow", {0, 20}, {2 * half, 120});
    L::Picture(row, "Frame", "panel_dark", {0, 0}, {2 * half + 24, 144}).type = Image::Type::Sliced;
    constexpr std::array<float, 8> kEdges = {0, 0.12116317f, 0.24717286f, 0.40387723f, 0.5961228f, 0.7528271f, 0.8788368f, 1};
    for (size_t i = 0; i + 1 < kEdges.size(); ++i) {
        const float left = -half + kEdges[i] * 2 * half;
        const float right = -half + kEdges[i + 1] * 2 * half;
        const int m = MultiplierForFraction((kEdges[i] + kEdges[i + 1]) * 0.5f);
        GameObject& slot = L::Rect(row, "Slot" + std::to_string(i), {(left + right) * 0.5f, 0}, {right - left - 4, 108});
        auto& image = slot.AddComponent<Image>();
        image.color = SlotColor(m);
        image.raycastTarget = false;
        L::Label(slot, "Caption", "x" + std::to_string(m), {0, 0}, {right - left, 100}, 44).bold = true;
    }
    Image& needle = L::Picture(row, "Indicator", "icon_play", {state.MoveLimit.x, 92}, {70, 70});
    needle.transform().SetLocalEulerAngles({0, 0, -90});
    state.Indicator = needle.gameObject().GetComponent<RectTransform>();

    const Vec2 multipleSize{640, 180};
    state.ButtonMultiple = L::MakeButton(panel, "ButtonMultiple", "button_grey", "", {0, -220}, multipleSize, "icon_video");
    // The caption is a field of its own, so the button is made without one; its video icon
    // then sits at the left end instead of under the caption.
    if (GameObject* icon = state.ButtonMultiple->gameObject().FindChild("Icon")) {
        const float iconHalf = multipleSize.y * 0.31f;  // MakeButton's icon is 0.62 of the height
        icon->GetComponent<RectTransform>()->anchoredPosition.x = -multipleSize.x * 0.5f + iconHalf + 36;
    }
    UiText& caption = L::Label(state.ButtonMultiple->gameObject(), "TextMultiple", "CLAIM x2", {50, 6}, {460, 120}, 70);
    caption.bold = true;
    caption.shadow = true;
    state.TextMultiple = caption;
    state.ButtonClaim = L::MakeButton(panel, "ButtonClaim", "button_blue", "NO, THANKS", {0, -420}, {440, 130});
    state.ButtonMultiple->onClick.Subscribe(state, [&state] { state.OnMultipleClaimClicked(); });
    state.ButtonClaim->onClick.Subscribe(state, [&state] { state.OnClaimClicked(); });

    state.StarPrefab = &scene.GetResources().AddPrefab(PrefabDef{
        .name = "FlyingStar",
        .build =
            [](GameObject& go, const Prefab&) {
                go.AddComponent<RectTransform>().sizeDelta = {90, 90};
                auto& image = go.AddComponent<Image>();
                image.sprite = "icon_star";
                image.color = kGold;
                image.raycastTarget = false;
            },
    });
    return state;
}

}  // namespace pl
