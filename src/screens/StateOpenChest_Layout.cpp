// The chest card: the chest in its glow and the way back.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "screens/StateOpenChest.h"
#include "screens/UiFactory.h"

namespace pl {

StateOpenChest& StateOpenChest::BuildLayout(Scene& scene, int sortingOrder) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(
        scene, PopupDef{.name = "OpenChest", .title = "CHEST", .panelSize = {880, 900}, .ribbon = "button_orange"},
        sortingOrder);
    GameObject& card = f.panel->gameObject();
    UiFactory::MakeImage(card, "Rays", UiRect::Centre({0, 110}, {600, 600}), "rays", P::Gold().WithAlpha(0.6f));
    Image& chest =
        UiFactory::MakeImage(card, "ChestImage", UiRect::Centre({0, 110}, {340, 340}), "icon_chest_level_closed");
    UiFactory::Label(card, "Message", UiRect::Centre({0, -150}, {760, 110}), "Its rewards are on their way!", 48,
                     P::Ink(), false);
    Button& ok = UiFactory::MakeButton(card, "ButtonOk", UiRect::Centre({0, -310}, {420, 150}),
                                       ButtonStyle{.sprite = "button_green", .label = "OK", .fontSize = 70});

    StateOpenChest& popup = f.root->AddComponent<StateOpenChest>();
    popup.moveablePanel = f.panel;
    popup.background = f.background;
    popup._canvasGroup = f.group;
    popup.ChestImage = chest;
    popup.Title = f.title;
    f.close->onClick.Subscribe(popup, [&popup] { popup.OnCloseClicked(); });
    ok.onClick.Subscribe(popup, [&popup] { popup.OnCloseClicked(); });
    return popup;
}

}  // namespace pl
