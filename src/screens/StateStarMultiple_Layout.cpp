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
#include "screens/StateStarMultiple.h"
#include "presentation/UiFactory.h"

namespace pl {

namespace {
const Color kInk{0.30f, 0.24f, 0.38f, 1};
const Color kGold{1, 0.82f, 0.25f, 1};
// Slot colours by multiplier: warmer toward the middle.
Color SlotColor(int m) {
    // Any multiplier without a case of its own, 2 included, gets the green of the default.
    switch (m) {
        case 5: return {0.96f, 0.33f, 0.30f, 1};
        case 4: return {0.99f, 0.60f, 0.22f, 1};
        case 3: return {0.98f, 0.83f, 0.28f, 1};
        default: return {0.45f, 0.78f, 0.40f, 1};
    }
}
}  // namespace

// Adds the component before the panel is filled, because the row is measured from its Limit and
// the needle starts at its MoveLimit.x. Each part's reference is stored as soon as the part
// exists.
StateStarMultiple& StateStarMultiple::Create(Scene& scene) {
    using F = UiFactory;
    PopupFrame parts = F::Popup(scene, PopupDef::EndOfLevel("StarMultiple", "BONUS STARS", {940, 1160}));
    GameObject& panel = parts.panel->gameObject();
    auto& state = parts.root->AddComponent<StateStarMultiple>();
    state.Attach(parts);

    F::Picture(panel, "Rays", UiRect::Centre({0, 260}, {720, 720}),
               {.sprite = "rays", .color = Color{1, 0.9f, 0.5f, 0.6f}, .keepAspect = false});
    Image& star =
        F::Picture(panel, "StarTargetl", UiRect::Centre({-110, 260}, {220, 220}), {.sprite = "icon_star", .color = kGold});
    state.StarTargetl = star.gameObject().GetComponent<RectTransform>();
    state.TextStarQuanlity =
        F::Label(panel, "TextStarQuanlity", UiRect::Centre({120, 255}, {300, 160}),
                 {.text = "0", .fontSize = 130, .color = kInk, .outline = false, .alignment = UiText::Alignment::MiddleLeft});

    // The slot row, 2 x Limit.y wide, split on the slot table's bounds.
    const float half = state.Limit.y;
    GameObject& row = F::Node(panel, "SlotRow", UiRect::Centre({0, 20}, {2 * half, 120}));
    // The frame is 12 units larger than the row on each side: 644 by 144 around 620 by 120.
    F::Picture(row, "Frame", UiRect::Centre({0, 0}, {2 * half + 24, 144}), {.sprite = "panel_dark", .sliced = true});
    // Eight bounds cut the row into seven slots, mirrored about 0.5: 0.12116317 pairs with
    // 0.8788368. They are a second copy of the slot table's bounds, so both must change together
    // or picture and payout drift apart.
    constexpr std::array<float, 8> kEdges = {0, 0.12116317f, 0.24717286f, 0.40387723f, 0.5961228f, 0.7528271f, 0.8788368f, 1};
    for (size_t i = 0; i + 1 < kEdges.size(); ++i) {
        // Turns a fraction into an x from the row's centre. With half at 310, the first slot runs
        // from -310 to about -234.9 and the middle one from about -59.6 to 59.6.
        const float left = -half + kEdges[i] * 2 * half;
        const float right = -half + kEdges[i + 1] * 2 * half;
        // Asking at the midpoint keeps clear of the bounds: a bound belongs to the slot on its
        // left, so asking at the left edge would give the neighbour's multiplier.
        const int m = MultiplierForFraction((kEdges[i] + kEdges[i + 1]) * 0.5f);
        Image& slot = F::Picture(row, "Slot" + std::to_string(i),
                                 UiRect::Centre({(left + right) * 0.5f, 0}, {right - left - 4, 108}), {.color = SlotColor(m)});
        F::Label(slot.gameObject(), "Caption", UiRect::Centre({0, 0}, {right - left, 100}),
                 {.text = "x" + std::to_string(m), .fontSize = 44, .outline = false});
    }
    // A child of the row, so its anchored x counts from the row's centre, as Limit does. It starts
    // at -267, which is 43 / 620 or about 0.07 of the row, inside the first x2 slot.
    Image& needle =
        F::Picture(row, "Indicator", UiRect::Centre({state.MoveLimit.x, 92}, {70, 70}), {.sprite = "icon_play"});
    needle.transform().SetLocalEulerAngles({0, 0, -90});
    state.Indicator = needle.gameObject().GetComponent<RectTransform>();

    state.ButtonMultiple = F::MakeButton(panel, "ButtonMultiple", UiRect::Centre({0, -220}, {640, 180}),
                                         {.sprite = "button_grey",
                                          .icon = "icon_video",
                                          .caption = "CLAIM x2",
                                          .captionName = "TextMultiple",
                                          .layout = ButtonLayout::ScaledShadowed});
    // Finds the caption by the captionName given above; the two strings must match, as the result
    // is dereferenced at once.
    state.TextMultiple = state.ButtonMultiple->gameObject().FindChild("TextMultiple")->GetComponent<UiText>();
    state.ButtonClaim = F::MakeButton(panel, "ButtonClaim", UiRect::Centre({0, -420}, {440, 130}),
                                      {.sprite = "button_blue", .caption = "COLLECT", .layout = ButtonLayout::ScaledShadowed});
    state.ButtonMultiple->onClick.Subscribe(state, [&state] { state.OnMultipleClaimClicked(); });
    state.ButtonClaim->onClick.Subscribe(state, [&state] { state.OnClaimClicked(); });

    // The component keeps a plain pointer to a prefab held by the scene's resources and does not
    // own it.
    state.StarPrefab = &scene.GetResources().AddPrefab(PrefabDef{
        .name = "FlyingStar",
        .build =
            [](GameObject& go, const Prefab&) {
                go.AddComponent<RectTransform>().sizeDelta = {90, 90};
                auto& image = go.AddComponent<Image>();
                image.sprite = "icon_star";
                image.color = kGold;
                // A star in flight must not catch presses meant for the buttons.
                image.raycastTarget = false;
            },
    });
    return state;
}

}  // namespace pl
