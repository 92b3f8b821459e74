// The time-up card: the heading for the reason (the clock or a full tray), the balance, the
// panel of stars about to be lost (collapsed until the first decline) and the decline.
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "screens/StateTimeUp.h"
#include "screens/UiFactory.h"

namespace pl {

StateTimeUp& StateTimeUp::BuildLayout(Scene& scene, int sortingOrder) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(
        scene,
        PopupDef{.name = "TimeUp", .title = "", .panelSize = {880, 980}, .ribbon = "button_red", .closeButton = false},
        sortingOrder);
    GameObject& card = f.panel->gameObject();
    // Two headings share the ribbon; the opener's reason picks one.
    GameObject& ribbonObject = f.ribbon->gameObject();
    UiText& timeUp = UiFactory::Label(ribbonObject, "TimeUpPart", UiRect::Centre({0, 8}, {720, 150}), "TIME'S UP!", 76);
    UiText& noMove = UiFactory::Label(ribbonObject, "NoMovePart", UiRect::Centre({0, 8}, {720, 150}), "TRAY FULL!", 76);

    Image& balance = UiFactory::Panel(card, "Balance", UiRect::Centre({0, 290}, {320, 100}), "panel_dark");
    Image& coin = UiFactory::MakeImage(balance.gameObject(), "Coin",
                                       UiRect::At({0, 0.5f}, {6, 0}, {100, 100}, {0, 0.5f}), "icon_coin");
    UiText& coins =
        UiFactory::Label(balance.gameObject(), "CoinValue", UiRect::At({1, 0.5f}, {-26, 0}, {190, 90}, {1, 0.5f}), "0",
                         56, Color::White(), true, UiText::Alignment::MiddleRight);

    UiFactory::MakeImage(card, "Icon", UiRect::Centre({0, 110}, {210, 210}), "icon_clock");

    // Stars about to be lost: opened by the first decline.
    Image& sad = UiFactory::Panel(card, "SadStarparent", UiRect::Centre({0, -70}, {620, 0}), "panel_dark");
    // The content stays hidden while the panel is collapsed: nothing clips it to the panel.
    GameObject& sadContent = UiFactory::Node(sad.gameObject(), "SadStarContent", UiRect::Centre({0, 0}, {620, 150}));
    UiFactory::MakeImage(sadContent, "Star", UiRect::At({0, 0.5f}, {40, 0}, {110, 110}, {0, 0.5f}), "icon_star",
                         Color{0.7f, 0.7f, 0.8f, 1});
    UiText& sadCount =
        UiFactory::Label(sadContent, "SadStarQuantity", UiRect::At({0, 0.5f}, {160, 0}, {120, 100}, {0, 0.5f}), "0", 60,
                         P::Gold(), true, UiText::Alignment::MiddleLeft);
    UiFactory::Label(sadContent, "Lost", UiRect::At({1, 0.5f}, {-30, 0}, {320, 100}, {1, 0.5f}), "stars lost", 46,
                     Color::White(), false, UiText::Alignment::MiddleRight);

    GameObject& decline = UiFactory::Node(card, "NoThanksCanvasgroup", UiRect::Centre({0, -300}, {520, 170}));
    CanvasGroup& declineFade = decline.AddComponent<CanvasGroup>();
    Button& noThanks =
        UiFactory::MakeButton(decline, "ButtonNoThanks", UiRect::Fill(),
                              ButtonStyle{.sprite = "button_grey", .label = "NO THANKS", .fontSize = 64});

    StateTimeUp& popup = f.root->AddComponent<StateTimeUp>();
    popup.moveablePanel = f.panel;
    popup.background = f.background;
    popup._canvasGroup = f.group;
    popup.TimeUpPart = timeUp.gameObject();
    popup.NoMovePart = noMove.gameObject();
    popup.NoThanksCanvasgroup = declineFade;
    popup.ButtonNoThanks = noThanks;
    popup.SadStarparent = sad.gameObject().GetComponent<RectTransform>();
    popup.SadStarParentHeight = 150;
    popup.SadStarQuantity = sadCount;
    popup.SadStarContent = sadContent;
    sadContent.SetActive(false);
    popup.CoinValue = coins;
    popup.Coin = coin.gameObject().GetComponent<RectTransform>();
    noThanks.onClick.Subscribe(popup, [&popup] { popup.OnNoThanksClicked(); });
    return popup;
}

}  // namespace pl
