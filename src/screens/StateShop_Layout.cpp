// The coin shop card: the balance in big print under a pile of coins.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "screens/StateShop.h"
#include "presentation/UiFactory.h"

namespace pl {

StateShop& StateShop::BuildLayout(Scene& scene, int sortingOrder) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(scene, {.name = "Shop",
                                            .title = "SHOP",
                                            .panelSize = {880, 900},
                                            .sortingOrder = sortingOrder,
                                            .ribbon = "button_orange"});
    GameObject& card = f.panel->gameObject();
    UiFactory::Picture(card, "Rays", UiRect::Centre({0, 150}, {520, 520}),
                       {.sprite = "rays", .color = P::Gold().WithAlpha(0.6f)});
    const Vec2 pile[] = {{-70, 110}, {70, 110}, {0, 190}};
    for (int i = 0; i < 3; ++i) {
        UiFactory::Picture(card, "Coin" + std::to_string(i), UiRect::Centre(pile[i], {170, 170}),
                           {.sprite = "icon_coin"});
    }
    Image& balance = UiFactory::Picture(card, "Balance", UiRect::Centre({0, -60}, {400, 120}),
                                        {.sprite = "panel_dark", .sliced = true});
    UiText& coins = UiFactory::Label(balance.gameObject(), "CoinValue", UiRect::Fill(),
                                     {.text = "0", .fontSize = 72, .color = P::Gold()});
    UiFactory::Label(card, "Message", UiRect::Centre({0, -195}, {760, 130}),
                     {.text = "Free coins are on their way.\nCheck back soon!",
                      .fontSize = 46,
                      .color = P::Ink(),
                      .outline = false});
    Button& ok = UiFactory::MakeButton(
        card, "ButtonOk", UiRect::Centre({0, -365}, {420, 150}),
        {.face = ButtonFace::Raised, .caption = "OK", .layout = ButtonLayout::Placed, .fontSize = 70});

    StateShop& shop = f.root->AddComponent<StateShop>();
    shop.Attach(f);
    shop.CoinValue = coins;
    f.close->onClick.Subscribe(shop, [&shop] { shop.OnCloseClicked(); });
    ok.onClick.Subscribe(shop, [&shop] { shop.OnCloseClicked(); });
    return shop;
}

}  // namespace pl
