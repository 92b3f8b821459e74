// The time-up card. Everything above the decline hangs from the card's top edge and the
// decline and the sad stars stand on its bottom edge, so the card can grow downwards for
// the one-option layout (which adds the video-coin button) without moving its heading:
//   heading (the clock or a full tray) on the ribbon, its picture, the balance
//   "CONTINUE?" and the options: FreePart (video | coins) or CoinPart (coins)
//   the daily-free note, the video-coin button (one option only)
//   the stars about to be lost, the decline
#include <string>

#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "presentation/UiFactory.h"
#include "screens/CoinPart.h"
#include "screens/StateTimeUp.h"

namespace pl {

namespace {

constexpr Vec2 kTop{0.5f, 1}, kBottom{0.5f, 0};
// The one-option card is 180 units taller; ShowLayout switches between the two.
constexpr float kFullHeight = 1140, kNotFullHeight = 1320;

// y is negative going down: FromTop(-500, ...) lies 500 below the card's top edge. FromBottom
// counts upwards from the lower edge.
UiRect FromTop(float y, Vec2 size, float x = 0) { return UiRect::At(kTop, {x, y}, size); }
UiRect FromBottom(float y, Vec2 size) { return UiRect::At(kBottom, {0, y}, size); }

// Shared look of the continue buttons. The caption name is what the price lookup further down
// searches for.
ButtonDef Offer(const char* sprite, const char* icon, const std::string& caption, const std::string& captionName) {
    return ButtonDef{.sprite = sprite,
                     .face = ButtonFace::Raised,
                     .icon = icon,
                     .caption = caption,
                     .captionName = captionName,
                     .layout = ButtonLayout::Scaled};
}

}  // namespace

// Builds the whole tree first, then adds the component, hands it the references and connects the
// buttons. StateTimeUp works through these references alone, so a part renamed or moved here needs
// no change there as long as its reference is still filled.
StateTimeUp& StateTimeUp::BuildLayout(Scene& scene, int sortingOrder) {
    using P = UiFactory::Palette;
    // There is no close button, so the card's own buttons are the two kinds of continue, the video
    // coins and the decline.
    PopupFrame f = UiFactory::Popup(scene, {.name = "TimeUp",
                                            .title = "",
                                            .panelSize = {880, kFullHeight},
                                            .sortingOrder = sortingOrder,
                                            .ribbon = "button_red",
                                            .closeButton = false});
    GameObject& card = f.panel->gameObject();
    const Vec2 restingPos = f.panel->anchoredPosition;
    // The ribbon follows the top edge too.
    if (RectTransform* ribbon = f.ribbon ? f.ribbon->gameObject().GetComponent<RectTransform>() : nullptr) {
        // Setting both anchors to one point keeps the ribbon's size and ties it to the edge. Left
        // on the card's centre, it would end up 90 units further below the top edge when the card
        // grows by 180.
        ribbon->anchorMin = ribbon->anchorMax = kTop;
        ribbon->anchoredPosition = {0, -10};
    }
    GameObject& ribbonObject = f.ribbon->gameObject();
    const UiRect heading = UiRect::Centre({0, 8}, {720, 150});
    // Both headings fill the same rectangle; OnEnter shows one and hides the other.
    UiText& timeUp = UiFactory::Label(ribbonObject, "TimeUpPart", heading, {.text = "TIME'S UP!", .fontSize = 76});
    UiText& noMove = UiFactory::Label(ribbonObject, "NoMovePart", heading, {.text = "TRAY FULL!", .fontSize = 76});
    // Each heading carries its picture, so the reason shows in both.
    UiFactory::Picture(timeUp.gameObject(), "Icon", UiRect::Centre({0, -215}, {190, 190}), {.sprite = "icon_clock"});
    // A full tray: every slot taken, none of them three of a kind.
    GameObject& tray = UiFactory::Node(noMove.gameObject(), "Icon", UiRect::Centre({0, -215}, {560, 110}));
    const char* kinds[] = {"icon_star", "icon_coin", "icon_clock", "icon_magnet", "icon_hint", "icon_freeze", "icon_star"};
    for (int i = 0; i < 7; ++i) {
        // Centres run from -240 to 240 in steps of 80, so slots 76 wide leave gaps of 4 and the
        // row takes 556 of the tray's 560. The count of 7 must match the kinds array.
        Image& slot = UiFactory::Picture(tray, "Slot" + std::to_string(i), UiRect::Centre({-240.0f + 80.0f * float(i), 0}, {76, 76}),
                                         {.sprite = "icon_tray_slot"});
        UiFactory::Picture(slot.gameObject(), "Kind", UiRect::Centre({0, 0}, {56, 56}), {.sprite = kinds[i]});
    }

    pl::CoinPart& counter = pl::CoinPart::Build(card, *f.panel, 0, 0, 330, 100);
    if (auto* rect = counter.gameObject().GetComponent<RectTransform>()) {
        // Replaces the counter's anchors and position so that it hangs from the top edge like the
        // rest of the upper half.
        rect->anchorMin = rect->anchorMax = kTop;
        rect->anchoredPosition = {0, -390};
    }

    UiFactory::Label(card, "Question", FromTop(-500, {760, 80}),
                     {.text = "CONTINUE?", .fontSize = 58, .color = P::Ink(), .outline = false});
    std::vector<Ref<UiText>> prices;
    // Takes the same place as CoinPart below, which works because ShowLayout never shows both. Its
    // two buttons, 370 wide at -200 and 200, span -385 to 385 with a gap of 30.
    GameObject& freePart = UiFactory::Node(card, "FreePart", FromTop(-640, {800, 210}));
    Button& videoContinue = UiFactory::MakeButton(freePart, "VideoContinue", UiRect::Centre({-200, 0}, {370, 190}),
                                                  Offer("button_green", "icon_video", "FREE", ""));
    Button& coinContinue = UiFactory::MakeButton(freePart, "ButtonCoinContinue", UiRect::Centre({200, 0}, {370, 190}),
                                                 Offer("button_orange", "icon_coin", "100", "TextCoinToContinue"));
    GameObject& coinPart = UiFactory::Node(card, "CoinPart", FromTop(-640, {800, 210}));
    Button& coinWide = UiFactory::MakeButton(coinPart, "ButtonCoinContinue", UiRect::Centre({0, 0}, {520, 190}),
                                             Offer("button_orange", "icon_coin", "100", "TextCoinToContinue"));
    // Gathers the price label of both coin buttons, so OnEnter can write the remote price to each.
    // The "100" in the captions is just the text until then.
    for (Button* b : {&coinContinue, &coinWide}) {
        if (Transform* t = b->transform().Find("TextCoinToContinue")) {
            // The named label is preferred; the branch below takes the first text found under the
            // button when the name is not there.
            prices.emplace_back(t->gameObject().GetComponent<UiText>());
        } else if (UiText* text = b->gameObject().GetComponentInChildren<UiText>(true)) {
            prices.emplace_back(text);
        }
    }
    UiText& dailyFree = UiFactory::Label(card, "DailyFreeLabel", FromTop(-780, {800, 60}),
                                         {.text = "Video continue: free once a day",
                                          .fontSize = 38,
                                          .color = P::Ink(),
                                          .bold = false,
                                          .outline = false});

    // The video coins: ten coins for a video, ten videos a day (shared with the shop).
    Button& videoReward = UiFactory::MakeButton(card, "VideoReward", FromTop(-920, {560, 150}),
                                                {.sprite = "button_orange", .face = ButtonFace::Raised});
    GameObject& face = *UiFactory::FaceObjectOf(videoReward);
    // ActivePart and InactivePart fill the same face and take turns: the offer while videos are
    // left today, the countdown once they are used up.
    GameObject& active = UiFactory::Node(face, "ActivePart", UiRect::Fill());
    UiFactory::Picture(active, "Video", UiRect::Centre({-150, 4}, {100, 100}), {.sprite = "icon_video"});
    UiFactory::Label(active, "Amount", UiRect::Centre({30, 4}, {180, 100}), {.text = "+10", .fontSize = 62});
    UiFactory::Picture(active, "Coin", UiRect::Centre({160, 4}, {90, 90}), {.sprite = "icon_coin"});
    GameObject& inactive = UiFactory::Node(face, "InactivePart", UiRect::Fill());
    UiFactory::Picture(inactive, "Video", UiRect::Centre({-170, 4}, {90, 90}),
                       {.sprite = "icon_video", .color = Color{1, 1, 1, 0.5f}});
    UiText& videoTime = UiFactory::Label(inactive, "VideoTimeText", UiRect::Centre({40, 4}, {330, 100}),
                                         {.text = "00:00:00", .fontSize = 54});
    // Sits on the button's upper right corner, outside ActivePart, because Update switches it
    // separately. The count label must stay its direct child, as Update finds the badge through
    // the label's parent.
    Image& badge = UiFactory::Picture(videoReward.gameObject(), "Badge", UiRect::Centre({265, 62}, {78, 78}),
                                      {.sprite = "button_red", .sliced = true});
    UiText& videoCount = UiFactory::Label(badge.gameObject(), "VideoCoinCount", UiRect::Fill(), {.text = "10", .fontSize = 40});
    // A starting state only; Update sets both parts as soon as it runs with the canvas enabled.
    inactive.SetActive(false);

    // Stars about to be lost: opened by the first decline.
    Image& sad = UiFactory::Picture(card, "SadStarparent", FromBottom(300, {620, 0}),
                                    {.sprite = "panel_dark", .sliced = true});
    // The content stays hidden while the panel is collapsed: nothing clips it to the panel.
    GameObject& sadContent = UiFactory::Node(sad.gameObject(), "SadStarContent", UiRect::Centre({0, 0}, {620, 150}));
    // Placed from the panel's left edge: the star covers 40 to 150 and the count starts at 160.
    UiFactory::Picture(sadContent, "Star", UiRect::At({0, 0.5f}, {40, 0}, {110, 110}, {0, 0.5f}),
                       {.sprite = "icon_star", .color = Color{0.7f, 0.7f, 0.8f, 1}});
    UiText& sadCount =
        UiFactory::Label(sadContent, "SadStarQuantity", UiRect::At({0, 0.5f}, {160, 0}, {120, 100}, {0, 0.5f}),
                         {.text = "0", .fontSize = 60, .color = P::Gold(), .alignment = UiText::Alignment::MiddleLeft});
    UiText& lost = UiFactory::Label(sadContent, "Lost", UiRect::At({1, 0.5f}, {-30, 0}, {320, 100}, {1, 0.5f}),
                     {.text = "stars lost", .fontSize = 46, .outline = false, .alignment = UiText::Alignment::MiddleRight});

    // The button sits inside a node with its own CanvasGroup, so fading and blocking the decline
    // leave the rest of the card alone.
    GameObject& decline = UiFactory::Node(card, "NoThanksCanvasgroup", FromBottom(115, {480, 150}));
    CanvasGroup& declineFade = decline.AddComponent<CanvasGroup>();
    Button& noThanks = UiFactory::MakeButton(decline, "ButtonNoThanks", UiRect::Fill(),
                                             {.sprite = "button_grey",
                                              .face = ButtonFace::Raised,
                                              .caption = "NO THANKS",
                                              .layout = ButtonLayout::Placed,
                                              .fontSize = 60});

    StateTimeUp& popup = f.root->AddComponent<StateTimeUp>();
    popup.Attach(f);
    popup.TimeUpPart = timeUp.gameObject();
    popup.NoMovePart = noMove.gameObject();
    popup.FreePart = freePart;
    popup.CoinPart = coinPart;
    popup.VideoContinue = videoContinue;
    popup.ButtonCoinContinue = coinContinue;
    popup.ButtonCoinContinueWide = coinWide;
    popup.TextCoinToContinues = prices;
    popup.DailyFreeLabel = dailyFree.gameObject();
    popup.NoThanksCanvasgroup = declineFade;
    popup.ButtonNoThanks = noThanks;
    popup.SadStarparent = sad.gameObject().GetComponent<RectTransform>();
    // Equal to the height of SadStarContent, so the opened panel just covers its content.
    popup.SadStarParentHeight = 150;
    popup.SadStarQuantity = sadCount;
    popup.SadStarLost = lost;
    popup.SadStarContent = sadContent;
    sadContent.SetActive(false);
    popup.BackgroundRectTransform = f.panel;
    popup.TimeUpPartSizedeltaFull = {880, kFullHeight};
    popup.FullPos = restingPos;
    // Grown downwards: the top edge stays where it was.
    popup.TimeUpPartSizedeltaNotFull = {880, kNotFullHeight};
    // A centred card that grows by 180 gains 90 at each end, so it moves down by 90. With a
    // resting y of 0 the top stays at 570 (660 - 90), while the bottom goes from -570 to -750.
    popup.NotFullPos = restingPos - Vec2{0, (kNotFullHeight - kFullHeight) / 2};
    popup.CoinCounter = counter;
    // The same label the counter uses, so UpdateCoinText and the counter's animation write to one
    // place.
    popup.CoinValue = counter.CoinValue;
    popup.Coin = counter.Coin;
    popup.VideoReward = videoReward;
    popup.VideoCoinCount = videoCount;
    popup.VideoTimeText = videoTime;
    popup.ActivePart = active;
    popup.InactivePart = inactive;
    // The handlers hold a plain reference to the component, which stays valid because it lives on
    // the pop-up's root and not in this function.
    videoContinue.onClick.Subscribe(popup, [&popup] { popup.OnVideoRewardClicked(); });
    coinContinue.onClick.Subscribe(popup, [&popup] { popup.OnCoinClicked(); });
    // Both coin buttons share one handler; since their layouts exclude each other, just one can be
    // pressed at a time.
    coinWide.onClick.Subscribe(popup, [&popup] { popup.OnCoinClicked(); });
    videoReward.onClick.Subscribe(popup, [&popup] { popup.OnVideoClicked(); });
    noThanks.onClick.Subscribe(popup, [&popup] { popup.OnNoThanksClicked(); });
    return popup;
}

}  // namespace pl
