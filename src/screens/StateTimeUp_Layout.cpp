// The time-up card: the heading for the reason (the clock or a full tray), the balance, the
// panel of stars about to be lost (collapsed until the first decline) and the decline.
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "screens/StateTimeUp.h"
#include "presentation/UiFactory.h"

namespace pl {

StateTimeUp& StateTimeUp::BuildLayout(Scene& scene, int sortingOrder) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(scene, {.name = "TimeUp",
                                            .title = "",
                                            .panelSize = {880, 980},
                                            .sortingOrder = sortingOrder,
                                            .ribbon = "button_red",
                                            .closeButton = false});
    GameObject& card = f.panel->gameObject();
    // Two headings share the ribbon; the opener's reason picks one.
    GameObject& ribbonObject = f.ribbon->gameObject();
    const UiRect heading = UiRect::Centre({0, 8}, {720, 150});
    UiText& timeUp = UiFactory::Label(ribbonObject, "TimeUpPart", heading, {.text = "TIME'S UP!", .fontSize = 76});
    UiText& noMove = UiFactory::Label(ribbonObject, "NoMovePart", heading, {.text = "TRAY FULL!", .fontSize = 76});

    Image& balance = UiFactory::Picture(card, "Balance", UiRect::Centre({0, 290}, {320, 100}),
                                        {.sprite = "panel_dark", .sliced = true});
    Image& coin = UiFactory::Picture(balance.gameObject(), "Coin", UiRect::At({0, 0.5f}, {6, 0}, {100, 100}, {0, 0.5f}),
                                     {.sprite = "icon_coin"});
    UiText& coins =
        UiFactory::Label(balance.gameObject(), "CoinValue", UiRect::At({1, 0.5f}, {-26, 0}, {190, 90}, {1, 0.5f}),
                         {.text = "0", .fontSize = 56, .alignment = UiText::Alignment::MiddleRight});

    UiFactory::Picture(card, "Icon", UiRect::Centre({0, 110}, {210, 210}), {.sprite = "icon_clock"});

    // Stars about to be lost: opened by the first decline.
    Image& sad = UiFactory::Picture(card, "SadStarparent", UiRect::Centre({0, -70}, {620, 0}),
                                    {.sprite = "panel_dark", .sliced = true});
    // The content stays hidden while the panel is collapsed: nothing clips it to the panel.
    GameObject& sadContent = UiFactory::Node(sad.gameObject(), "SadStarContent", UiRect::Centre({0, 0}, {620, 150}));
    UiFactory::Picture(sadContent, "Star", UiRect::At({0, 0.5f}, {40, 0}, {110, 110}, {0, 0.5f}),
                       {.sprite = "icon_star", .color = Color{0.7f, 0.7f, 0.8f, 1}});
    UiText& sadCount =
        UiFactory::Label(sadContent, "SadStarQuantity", UiRect::At({0, 0.5f}, {160, 0}, {120, 100}, {0, 0.5f}),
                         {.text = "0", .fontSize = 60, .color = P::Gold(), .alignment = UiText::Alignment::MiddleLeft});
    UiText& lost = UiFactory::Label(sadContent, "Lost", UiRect::At({1, 0.5f}, {-30, 0}, {320, 100}, {1, 0.5f}),
                     {.text = "stars lost", .fontSize = 46, .outline = false, .alignment = UiText::Alignment::MiddleRight});

    GameObject& decline = UiFactory::Node(card, "NoThanksCanvasgroup", UiRect::Centre({0, -300}, {520, 170}));
    CanvasGroup& declineFade = decline.AddComponent<CanvasGroup>();
    Button& noThanks = UiFactory::MakeButton(decline, "ButtonNoThanks", UiRect::Fill(),
                                             {.sprite = "button_grey",
                                              .face = ButtonFace::Raised,
                                              .caption = "NO THANKS",
                                              .layout = ButtonLayout::Placed,
                                              .fontSize = 64});

    StateTimeUp& popup = f.root->AddComponent<StateTimeUp>();
    popup.Attach(f);
    popup.TimeUpPart = timeUp.gameObject();
    popup.NoMovePart = noMove.gameObject();
    popup.NoThanksCanvasgroup = declineFade;
    popup.ButtonNoThanks = noThanks;
    popup.SadStarparent = sad.gameObject().GetComponent<RectTransform>();
    popup.SadStarParentHeight = 150;
    popup.SadStarQuantity = sadCount;
    popup.SadStarLost = lost;
    popup.SadStarContent = sadContent;
    sadContent.SetActive(false);
    popup.CoinValue = coins;
    popup.Coin = coin.gameObject().GetComponent<RectTransform>();
    noThanks.onClick.Subscribe(popup, [&popup] { popup.OnNoThanksClicked(); });
    return popup;
}

}  // namespace pl
