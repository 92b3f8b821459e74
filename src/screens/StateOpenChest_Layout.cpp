// The chest card: the chest in its glow and the way back.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "screens/StateOpenChest.h"
#include "presentation/UiFactory.h"

namespace pl {

StateOpenChest& StateOpenChest::BuildLayout(Scene& scene, int sortingOrder) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(scene, {.name = "OpenChest",
                                            .title = "CHEST",
                                            .panelSize = {880, 900},
                                            .sortingOrder = sortingOrder,
                                            .ribbon = "button_orange"});
    GameObject& card = f.panel->gameObject();
    UiFactory::Picture(card, "Rays", UiRect::Centre({0, 110}, {600, 600}),
                       {.sprite = "rays", .color = P::Gold().WithAlpha(0.6f)});
    Image& chest = UiFactory::Picture(card, "ChestImage", UiRect::Centre({0, 110}, {340, 340}),
                                      {.sprite = "icon_chest_level_closed"});
    UiFactory::Label(card, "Message", UiRect::Centre({0, -150}, {760, 110}),
                     {.text = "Its rewards are on their way!", .fontSize = 48, .color = P::Ink(), .outline = false});
    Button& ok = UiFactory::MakeButton(
        card, "ButtonOk", UiRect::Centre({0, -310}, {420, 150}),
        {.face = ButtonFace::Raised, .caption = "OK", .layout = ButtonLayout::Placed, .fontSize = 70});

    StateOpenChest& popup = f.root->AddComponent<StateOpenChest>();
    popup.Attach(f);
    popup.ChestImage = chest;
    popup.Title = f.title;
    f.close->onClick.Subscribe(popup, [&popup] { popup.OnCloseClicked(); });
    ok.onClick.Subscribe(popup, [&popup] { popup.OnCloseClicked(); });
    return popup;
}

}  // namespace pl
