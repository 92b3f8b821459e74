// The coin shop card: the balance in big print under a pile of coins.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "screens/StateShop.h"
#include "screens/UiFactory.h"

namespace pl {

StateShop& StateShop::BuildLayout(Scene& scene, int sortingOrder) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(
        scene, PopupDef{.name = "Shop", .title = "SHOP", .panelSize = {880, 900}, .ribbon = "button_orange"},
        sortingOrder);
    GameObject& card = f.panel->gameObject();
    UiFactory::MakeImage(card, "Rays", UiRect::Centre({0, 150}, {520, 520}), "rays", P::Gold().WithAlpha(0.6f));
    const Vec2 pile[] = {{-70, 110}, {70, 110}, {0, 190}};
    for (int i = 0; i < 3; ++i) {
        UiFactory::MakeImage(card, "Coin" + std::to_string(i), UiRect::Centre(pile[i], {170, 170}), "icon_coin");
    }
    Image& balance = UiFactory::Panel(card, "Balance", UiRect::Centre({0, -60}, {400, 120}), "panel_dark");
    UiText& coins = UiFactory::Label(balance.gameObject(), "CoinValue", UiRect::Fill(), "0", 72, P::Gold());
    UiFactory::Label(card, "Message", UiRect::Centre({0, -195}, {760, 130}),
                     "Free coins are on their way.\nCheck back soon!", 46, P::Ink(), false);
    Button& ok = UiFactory::MakeButton(card, "ButtonOk", UiRect::Centre({0, -365}, {420, 150}),
                                       ButtonStyle{.sprite = "button_green", .label = "OK", .fontSize = 70});

    StateShop& shop = f.root->AddComponent<StateShop>();
    shop.moveablePanel = f.panel;
    shop.background = f.background;
    shop._canvasGroup = f.group;
    shop.CoinValue = coins;
    f.close->onClick.Subscribe(shop, [&shop] { shop.OnCloseClicked(); });
    ok.onClick.Subscribe(shop, [&shop] { shop.OnCloseClicked(); });
    return shop;
}

}  // namespace pl
