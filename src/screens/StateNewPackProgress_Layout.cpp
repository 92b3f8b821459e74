// The pack card: a gift of rays and stars, a line about the pack and OK.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "screens/StateNewPackProgress.h"
#include "screens/UiFactory.h"

namespace pl {

StateNewPackProgress& StateNewPackProgress::BuildLayout(Scene& scene, int sortingOrder) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(scene,
                                    PopupDef{.name = "NewPackProgress",
                                             .title = "NEW PACK",
                                             .panelSize = {880, 860},
                                             .ribbon = "button_green",
                                             .closeButton = false},
                                    sortingOrder);
    GameObject& card = f.panel->gameObject();
    UiFactory::MakeImage(card, "Rays", UiRect::Centre({0, 110}, {560, 560}), "rays", P::Sky().WithAlpha(0.7f));
    UiFactory::MakeImage(card, "Star", UiRect::Centre({0, 110}, {240, 240}), "icon_star");
    UiFactory::Label(card, "Message", UiRect::Centre({0, -110}, {760, 100}), "A new pack is on its way!", 48, P::Ink(),
                     false);
    Button& ok = UiFactory::MakeButton(card, "ButtonOk", UiRect::Centre({0, -280}, {420, 150}),
                                       ButtonStyle{.sprite = "button_green", .label = "OK", .fontSize = 70});

    StateNewPackProgress& popup = f.root->AddComponent<StateNewPackProgress>();
    popup.moveablePanel = f.panel;
    popup.background = f.background;
    popup._canvasGroup = f.group;
    ok.onClick.Subscribe(popup, [&popup] { popup.OnOkClicked(); });
    return popup;
}

}  // namespace pl
