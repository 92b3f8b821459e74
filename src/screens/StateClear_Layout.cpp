// The clear card: a big star in its rays with the stars earned, the chest notice in place
// of Next when a chest waits at home, then home and next.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "screens/StateClear.h"
#include "screens/UiFactory.h"

namespace pl {

StateClear& StateClear::BuildLayout(Scene& scene, int sortingOrder) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(scene,
                                    PopupDef{.name = "Clear",
                                             .title = "LEVEL CLEAR!",
                                             .panelSize = {880, 1000},
                                             .ribbon = "button_green",
                                             .closeButton = false},
                                    sortingOrder);
    GameObject& card = f.panel->gameObject();
    UiFactory::MakeImage(card, "Rays", UiRect::Centre({0, 170}, {560, 560}), "rays", P::Gold().WithAlpha(0.7f));
    UiFactory::MakeImage(card, "Star", UiRect::Centre({0, 170}, {260, 260}), "icon_star");
    UiText& stars = UiFactory::Label(card, "StarText", UiRect::Centre({0, -20}, {400, 110}), "+0", 90, P::Gold());

    GameObject& pack = UiFactory::Node(card, "NewPackPart", UiRect::Centre({0, -130}, {700, 80}));
    pack.SetActive(false);

    GameObject& ready = UiFactory::Node(card, "RewardReady", UiRect::Centre({90, -300}, {500, 170}));
    UiFactory::MakeImage(ready, "Chest", UiRect::At({0, 0.5f}, {0, 0}, {160, 160}, {0, 0.5f}), "icon_chest_level_open");
    UiFactory::Label(ready, "Notice", UiRect::At({1, 0.5f}, {0, 0}, {340, 150}, {1, 0.5f}),
                     "A chest is waiting\nat home!", 44, P::Ink(), false);
    ready.SetActive(false);

    Button& next = UiFactory::MakeButton(card, "ButtonNext", UiRect::Centre({90, -300}, {480, 170}),
                                         ButtonStyle{.sprite = "button_green", .label = "NEXT", .fontSize = 76});
    Button& home =
        UiFactory::MakeButton(card, "ButtonHome", UiRect::Centre({-250, -300}, {170, 170}),
                              ButtonStyle{.sprite = "button_blue", .icon = "icon_home", .iconSize = {96, 96}});

    StateClear& clear = f.root->AddComponent<StateClear>();
    clear.moveablePanel = f.panel;
    clear.background = f.background;
    clear._canvasGroup = f.group;
    clear.ButtonNext = next;
    clear.RewardReady = ready;
    clear.NewPackPart = pack;
    clear.StarText = stars;
    next.onClick.Subscribe(clear, [&clear] { clear.OnNextClicked(); });
    home.onClick.Subscribe(clear, [&clear] { clear.OnHomeClicked(); });
    return clear;
}

}  // namespace pl
