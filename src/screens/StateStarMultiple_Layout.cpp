// The star reward card: the stars of the level in their rays and the claim.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "screens/StateStarMultiple.h"
#include "screens/UiFactory.h"

namespace pl {

StateStarMultiple& StateStarMultiple::BuildLayout(Scene& scene, int sortingOrder) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(scene,
                                    PopupDef{.name = "StarMultiple",
                                             .title = "WELL DONE!",
                                             .panelSize = {880, 900},
                                             .ribbon = "button_orange",
                                             .closeButton = false},
                                    sortingOrder);
    GameObject& card = f.panel->gameObject();
    UiFactory::MakeImage(card, "Rays", UiRect::Centre({0, 130}, {560, 560}), "rays", P::Gold().WithAlpha(0.7f));
    UiFactory::MakeImage(card, "Star", UiRect::Centre({-90, 130}, {220, 220}), "icon_star");
    UiText& stars = UiFactory::Label(card, "StarText", UiRect::Centre({110, 120}, {220, 140}), "0", 110, P::Gold());
    UiFactory::Label(card, "Message", UiRect::Centre({0, -80}, {760, 90}), "Stars for your star chest", 48, P::Ink(),
                     false);
    Button& claim = UiFactory::MakeButton(card, "ButtonClaim", UiRect::Centre({0, -260}, {500, 170}),
                                          ButtonStyle{.sprite = "button_green", .label = "CLAIM", .fontSize = 76});

    StateStarMultiple& popup = f.root->AddComponent<StateStarMultiple>();
    popup.moveablePanel = f.panel;
    popup.background = f.background;
    popup._canvasGroup = f.group;
    popup.StarText = stars;
    popup.ButtonClaim = claim;
    claim.onClick.Subscribe(popup, [&popup] { popup.OnClaimClicked(); });
    return popup;
}

}  // namespace pl
