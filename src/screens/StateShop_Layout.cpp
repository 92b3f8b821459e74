// The coin shop card: the balance on top with its shine, then the two free offers, each a
// row with its ten coins, what it is and its button: the six-hourly gift ("GET" or the
// time until the next one) and the video coins (a video icon with today's count on a
// badge, or the time until tomorrow once the ten are used).
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "presentation/CoinFlight.h"
#include "presentation/LightEffectNoLoop.h"
#include "presentation/UiFactory.h"
#include "screens/StateShop.h"

namespace pl {

namespace {

// Plain pointers to a finished row and its button, which do not own them. BuildLayout uses them to
// add the video badge and to fill the shop's references.
struct Row {
    GameObject* row;
    Button* button;
};

// Lays out one offer and leaves the click handler to the caller. The y is the row's centre on the
// card: with a height of 250, rows at 60 and -220 span -65 to 185 and -345 to -95, which leaves a
// gap of 30.
Row OfferRow(GameObject& card, const std::string& name, float y, const std::string& title, const std::string& note,
             const ButtonDef& button) {
    using P = UiFactory::Palette;
    Image& row = UiFactory::Picture(card, name, UiRect::Centre({0, y}, {780, 250}),
                                    {.sprite = "panel_dark", .color = Color{1, 1, 1, 0.9f}, .sliced = true});
    GameObject& r = row.gameObject();
    // Two coins side by side and a third above them, halfway between at -275. The amount label
    // below uses the same x, so it sits centred under the pile.
    const Vec2 pile[] = {{-300, 20}, {-250, 20}, {-275, 60}};
    for (int i = 0; i < 3; ++i) {
        UiFactory::Picture(r, "Coin" + std::to_string(i), UiRect::Centre(pile[i], {100, 100}), {.sprite = "icon_coin"});
    }
    // Fixed text that is not tied to StateShop::kCoinsPerGift; a change to one needs a change to
    // the other.
    UiFactory::Label(r, "Amount", UiRect::Centre({-275, -72}, {200, 70}), {.text = "x10", .fontSize = 52, .color = P::Gold()});
    UiFactory::Label(r, "Title", UiRect::At({0.5f, 0.5f}, {-160, 30}, {320, 80}, {0, 0.5f}),
                     {.text = title, .fontSize = 44, .alignment = UiText::Alignment::MiddleLeft});
    UiFactory::Label(r, "Note", UiRect::At({0.5f, 0.5f}, {-160, -40}, {320, 60}, {0, 0.5f}),
                     {.text = note, .fontSize = 34, .color = P::Ice(), .bold = false, .outline = false,
                      .alignment = UiText::Alignment::MiddleLeft});
    // Dropping the first four characters turns "PackFree" into "ButtonFree". Row names need that
    // four-letter prefix, and a name shorter than four characters would make substr throw.
    Button& b = UiFactory::MakeButton(r, "Button" + name.substr(4), UiRect::Centre({240, 0}, {270, 150}), button);
    return {&r, &b};
}

}  // namespace

StateShop& StateShop::BuildLayout(Scene& scene, int sortingOrder) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(scene, {.name = "Shop",
                                            .title = "FREE COINS",
                                            .panelSize = {880, 1000},
                                            .sortingOrder = sortingOrder,
                                            .ribbon = "button_orange"});
    GameObject& card = f.panel->gameObject();
    Image& balance = UiFactory::Picture(card, "Balance", UiRect::Centre({0, 300}, {420, 130}),
                                        {.sprite = "panel_dark", .sliced = true});
    Image& coin = UiFactory::Picture(balance.gameObject(), "Coin", UiRect::At({0, 0.5f}, {4, 0}, {130, 130}, {0, 0.5f}),
                                     {.sprite = "icon_coin"});
    Image& glow = UiFactory::Picture(coin.gameObject(), "CoinShiny", UiRect::Centre({0, 0}, {200, 200}),
                                     {.sprite = "glow", .color = P::Gold()});
    // The 0 stands until the balance is written through CoinValue; the layout does not read the
    // profile.
    UiText& coins = UiFactory::Label(balance.gameObject(), "CoinValue",
                                     UiRect::At({1, 0.5f}, {-30, 0}, {250, 110}, {1, 0.5f}),
                                     {.text = "0", .fontSize = 72, .color = P::Gold(),
                                      .alignment = UiText::Alignment::MiddleRight});

    // The caption doubles as the countdown, hence its object name. The note "every 6 hours", like
    // "10 a day" below, is plain text that has to be kept in step with kFreeCoinHours and
    // kVideosPerDay.
    Row free = OfferRow(card, "PackFree", 60, "FREE GIFT", "every 6 hours",
                        {.sprite = "button_green", .face = ButtonFace::Raised, .caption = "GET",
                         .captionName = "FreeCoinTimeText", .layout = ButtonLayout::Placed, .fontSize = 46});
    Row video = OfferRow(card, "PackVideo", -220, "VIDEO", "10 a day",
                         {.sprite = "button_orange", .face = ButtonFace::Raised, .layout = ButtonLayout::Placed});
    // The icon and the time label go on the button's face at the same spot, so one of them should
    // be hidden whenever the other shows.
    GameObject& videoFace = *UiFactory::FaceObjectOf(*video.button);
    Image& videoIcon = UiFactory::Picture(videoFace, "VideoImage", UiRect::Centre({0, 4}, {110, 110}), {.sprite = "icon_video"});
    UiText& videoTime = UiFactory::Label(videoFace, "VideoTimeText", UiRect::Centre({0, 4}, {240, 100}),
                                         {.text = "", .fontSize = 42});
    // A child of the row, not of the button. It covers x 310 to 390 and y 20 to 100, across the
    // button's upper right corner at 375, 75.
    Image& badge = UiFactory::Picture(*video.row, "Badge",
                                      UiRect::Centre({350, 60}, {80, 80}),
                                      {.sprite = "button_red", .sliced = true});
    UiText& videoCount = UiFactory::Label(badge.gameObject(), "VideoCoinCount", UiRect::Fill(), {.text = "10", .fontSize = 40});

    StateShop& shop = f.root->AddComponent<StateShop>();
    shop.Attach(f);
    shop.CoinValue = coins;
    shop.Coin = coin.gameObject().GetComponent<RectTransform>();
    shop.CoinShiny = glow.gameObject().AddComponent<LightEffectNoLoop>();
    // Hidden until a flight ends; it shows itself for each shine.
    glow.gameObject().SetActive(false);
    // Kept as a bare pointer, so the prefab has to outlive the shop.
    shop.CoinPrefab = &CoinFlight::FlyingCoin(scene);
    shop.FreeReward = free.button;
    // The factory call returns the button alone, so its caption is looked up among the children.
    shop.FreeCoinTimeText = free.button->gameObject().GetComponentInChildren<UiText>(true);
    shop.VideoReward = video.button;
    shop.VideoCoinCount = videoCount;
    shop.VideoTimeText = videoTime;
    shop.VideoImage = videoIcon.gameObject();
    shop.PackFree = *free.row;
    shop.PackVideo = *video.row;
    shop.panel_ = f.panel;
    shop.flight_ = &card.AddComponent<CoinFlight>();
    // The three handlers capture the shop by reference, so they depend on the component staying
    // alive.
    f.close->onClick.Subscribe(shop, [&shop] { shop.OnCloseClicked(); });
    free.button->onClick.Subscribe(shop, [&shop] { shop.OnFreeClicked(); });
    video.button->onClick.Subscribe(shop, [&shop] { shop.OnVideoClicked(); });
    // The video button starts with its icon showing and its time label hidden.
    videoTime.gameObject().SetActive(false);
    return shop;
}

}  // namespace pl
