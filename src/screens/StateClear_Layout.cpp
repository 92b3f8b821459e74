// The "Clear" panel: rays and a big star behind the title, the pack progress area (a bar
// with its percentage and a chest, or a notice once every pack is open), the chest notice
// that replaces Next, and the Next and Home buttons.
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "screens/StateClear.h"
#include "presentation/LightEffect.h"
#include "presentation/UiFactory.h"

namespace pl {

namespace {
const Color kInk{0.30f, 0.24f, 0.38f, 1};
const Color kGold{1, 0.82f, 0.25f, 1};
}  // namespace

StateClear& StateClear::Create(Scene& scene) {
    using F = UiFactory;
    PopupFrame parts = F::Popup(scene, PopupDef::EndOfLevel("Clear", "LEVEL CLEAR!", {900, StateClear::kPanelHeight}));
    GameObject& panel = parts.panel->gameObject();

    // Above the pack area and below it: two groups that close up when the area is left out
    // (StateClear::LayOut), so the panel never shows a hole where it was.
    GameObject& header = F::Node(panel, "Header", UiRect::Fill());
    GameObject& footer = F::Node(panel, "Footer", UiRect::Fill());
    if (GameObject* ribbon = panel.FindChild("Ribbon")) ribbon->transform().SetParent(&header.transform(), false);
    F::Picture(header, "Rays", UiRect::Centre({0, 300}, {760, 760}),
               {.sprite = "rays", .color = Color{1, 0.9f, 0.5f, 0.7f}, .keepAspect = false});
    F::Picture(header, "Glow", UiRect::Centre({0, 300}, {520, 520}),
               {.sprite = "glow", .color = Color{1, 0.95f, 0.6f, 0.9f}, .keepAspect = false});
    F::Picture(header, "StarLeft", UiRect::Centre({-210, 250}, {170, 170}), {.sprite = "icon_star", .color = kGold});
    F::Picture(header, "StarRight", UiRect::Centre({210, 250}, {170, 170}), {.sprite = "icon_star", .color = kGold});
    F::Picture(header, "StarMiddle", UiRect::Centre({0, 300}, {260, 260}), {.sprite = "icon_star", .color = kGold});
    // Glints on the stars' tips: white shows on gold where it would vanish in the rays.
    const Vec2 starGlints[] = {{-12, 410}, {-262, 312}, {272, 266}, {96, 338}};
    for (int i = 0; i < 4; ++i) {
        LightEffect::Add(header, "Sparkle" + std::to_string(i),
                         {.position = starGlints[i], .size = i == 0 ? 170.0f : 130.0f, .randomRange = 18});
    }
    F::Label(header, "Praise", UiRect::Centre({0, 110}, {760, 100}),
             {.text = "Well done!", .fontSize = 64, .color = kInk, .outline = false});

    auto& state = parts.root->AddComponent<StateClear>();
    state.Attach(parts);

    // Pack progress area.
    GameObject& packPart = F::Node(panel, "NewPackPart", UiRect::Centre({0, -120}, {800, StateClear::kPackPartHeight}));
    F::Picture(packPart, "Frame", UiRect::Centre({0, 0}, {800, 300}),
               {.sprite = "panel_dark", .color = Color{1, 1, 1, 0.9f}, .sliced = true});
    GameObject& hasPack = F::Node(packPart, "HasPackToUnlockPart", UiRect::Centre({0, 0}, {800, 300}));
    F::Label(hasPack, "Caption", UiRect::Centre({-40, 80}, {560, 70}),
             {.text = "NEW OBJECTS", .fontSize = 46, .outline = false});
    state.ProgressImage = F::ProgressBar(hasPack, "ProgressImageBack", UiRect::Centre({-60, -30}, {560, 70}),
                                         {.fillName = "ProgressImage", .inset = 8});
    state.ProgressText = F::Label(hasPack, "ProgressText", UiRect::Centre({-60, -30}, {300, 60}),
                                  {.text = "%0", .fontSize = 44, .outlineColor = Color::Black()});
    F::Picture(hasPack, "Chest", UiRect::Centre({300, -10}, {190, 190}), {.sprite = "icon_chest_star_closed"});
    GameObject& noPack = F::Node(packPart, "NoPackToUnlockPart", UiRect::Centre({0, 0}, {800, 300}));
    F::Picture(noPack, "Check", UiRect::Centre({-290, 0}, {140, 140}), {.sprite = "icon_check"});
    F::Label(noPack, "Caption", UiRect::Centre({70, 0}, {560, 160}),
             {.text = "You own every object pack!", .fontSize = 46, .bold = false, .outline = false});
    state.NewPackPart = packPart;
    state.HasPackToUnlockPart = hasPack;
    state.NoPackToUnlockPart = noPack;

    // A chest waits on the home screen: the notice takes Next's place.
    GameObject& ready = F::Node(footer, "RewardReady", UiRect::Centre({0, -370}, {760, 170}));
    F::Picture(ready, "Glow", UiRect::Centre({-250, 0}, {260, 260}),
               {.sprite = "glow", .color = Color{1, 0.9f, 0.4f, 0.8f}, .keepAspect = false});
    F::Picture(ready, "Chest", UiRect::Centre({-250, 0}, {170, 170}), {.sprite = "icon_chest_level_open"});
    F::Label(ready, "Caption", UiRect::Centre({90, 0}, {520, 160}),
             {.text = "A chest is ready!\nOpen it at home", .fontSize = 44, .color = kInk, .outline = false});
    state.RewardReady = ready;
    state.Header = header.GetComponent<RectTransform>();
    state.Footer = footer.GetComponent<RectTransform>();

    state.ButtonNext = F::MakeButton(footer, "ButtonNext", UiRect::Centre({0, -370}, {560, 170}),
                                     {.icon = "icon_play", .caption = "NEXT", .layout = ButtonLayout::ScaledShadowed});
    state.ButtonHome = F::MakeButton(footer, "ButtonHome", UiRect::Centre({0, -530}, {150, 150}),
                                     {.sprite = "button_round", .icon = "icon_home", .layout = ButtonLayout::ScaledShadowed});
    state.ButtonNext->onClick.Subscribe(state, [&state] { state.OnNextClicked(); });
    state.ButtonHome->onClick.Subscribe(state, [&state] { state.OnHomeClicked(); });
    return state;
}

}  // namespace pl
