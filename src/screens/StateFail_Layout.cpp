// The "Fail" panel: a dark panel with a broken-star badge, the level it was, and two
// buttons, Restart (the big one, since trying again is what most players want) and Home.
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "profile/GameData.h"
#include "screens/EndLevelLayout.h"
#include "screens/StateFail.h"

namespace pl {

StateFail& StateFail::Create(Scene& scene) {
    using L = EndLevelLayout;
    L::PopupParts parts = L::MakePopup(scene, {.name = "Fail",
                                               .panelSize = {880, 980},
                                               .title = "LEVEL FAILED",
                                               .ribbon = Color{0.86f, 0.25f, 0.25f, 1}});
    GameObject& panel = parts.panel->gameObject();

    L::Picture(panel, "Glow", "glow", {0, 170}, {520, 520}, Color{1, 0.45f, 0.4f, 0.55f});
    L::Picture(panel, "Star", "icon_star", {0, 170}, {300, 300}, Color{0.55f, 0.55f, 0.6f, 1});
    L::Label(panel, "Message", "Out of moves!\nGive it another go?", {0, -70}, {760, 160}, 52,
             Color{0.30f, 0.24f, 0.38f, 1});

    auto& state = parts.root->AddComponent<StateFail>();
    L::Attach(state, parts);
    state.ButtonRestart = L::MakeButton(panel, "ButtonRestart", "button_green", "RETRY", {0, -250}, {560, 170}, "icon_restart");
    state.ButtonHome = L::MakeButton(panel, "ButtonHome", "button_round", "", {0, -430}, {150, 150}, "icon_home");
    state.ButtonRestart->onClick.Subscribe(state, [&state] { state.OnRestartClicked(); });
    state.ButtonHome->onClick.Subscribe(state, [&state] { state.OnHomeClicked(); });
    return state;
}

}  // namespace pl
