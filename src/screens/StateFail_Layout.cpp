// The "Fail" panel: a dark panel with a broken-star badge, the level it was, and two
// buttons, Restart (the big one, since trying again is what most players want) and Home.
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "profile/GameData.h"
#include "screens/StateFail.h"
#include "presentation/UiFactory.h"

namespace pl {

// Popup makes the frame first, since everything else needs its panel as parent. The component goes
// on the frame's root, not on the panel, and the caller gets a reference to it.
StateFail& StateFail::Create(Scene& scene) {
    using F = UiFactory;
    PopupFrame parts = F::Popup(scene, PopupDef::EndOfLevel("Fail", "LEVEL FAILED", {880, 980}, Color{0.86f, 0.25f, 0.25f, 1}));
    GameObject& panel = parts.panel->gameObject();

    // Later siblings draw over earlier ones and both pictures share the centre (0, 170), so the
    // glow has to be added before the star.
    F::Picture(panel, "Glow", UiRect::Centre({0, 170}, {520, 520}),
               {.sprite = "glow", .color = Color{1, 0.45f, 0.4f, 0.55f}, .keepAspect = false});
    F::Picture(panel, "Star", UiRect::Centre({0, 170}, {300, 300}),
               {.sprite = "icon_star", .color = Color{0.55f, 0.55f, 0.6f, 1}});
    F::Label(panel, "Message", UiRect::Centre({0, -70}, {760, 160}),
             {.text = "So close!\nGive it another go?",
              .fontSize = 52,
              .color = Color{0.30f, 0.24f, 0.38f, 1},
              .bold = false,
              .outline = false});

    auto& state = parts.root->AddComponent<StateFail>();
    state.Attach(parts);
    // Heights are spaced by hand: Restart spans -335 to -165 and Home -505 to -355, a gap of 20. A
    // taller Restart needs Home moved too.
    state.ButtonRestart =
        F::MakeButton(panel, "ButtonRestart", UiRect::Centre({0, -250}, {560, 170}),
                      {.icon = "icon_restart", .caption = "RETRY", .layout = ButtonLayout::ScaledShadowed});
    state.ButtonHome = F::MakeButton(panel, "ButtonHome", UiRect::Centre({0, -430}, {150, 150}),
                                     {.sprite = "button_round", .icon = "icon_home", .layout = ButtonLayout::ScaledShadowed});
    // Both handlers capture the component by reference, so they are valid only while it lives.
    state.ButtonRestart->onClick.Subscribe(state, [&state] { state.OnRestartClicked(); });
    state.ButtonHome->onClick.Subscribe(state, [&state] { state.OnHomeClicked(); });
    return state;
}

}  // namespace pl
