// The home screen's widgets at the 1080x1920 reference size: title at the top, coins at the
// top left, settings and leaderboard at the top right, the two chests on either side of
// the ball's place, and the big play button at the bottom.
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Prefab.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "presentation/CoinFlight.h"
#include "presentation/LightEffect.h"
#include "screens/StateHome.h"
#include "presentation/UIShifter.h"
#include "presentation/UiFactory.h"

namespace pl {

namespace {

constexpr Color kSkyBlur{0.78f, 0.82f, 0.92f, 1};

constexpr Vec2 kChestCard{320, 350};

struct ChestParts {
    Button* button;
    RectTransform* picture;
    GameObject* incomplete;
    GameObject* complete;
    Image* fill;
    UiText* label;
};

ChestParts MakeChest(GameObject& panel, const std::string& prefix, const std::string& incompleteName,
                     float x, const std::string& closedSprite, const std::string& openSprite, const char* caption) {
    using F = UiFactory;
    // The card is wide enough for "LEVEL CHEST" on one line and for "1000/1000" inside its
    // bar; the open chest's rays stop short of the title.
    Button& button = F::MakeButton(panel, "Button" + prefix + "Chest", UiRect::Centre({x, 40}, {kChestCard.x, kChestCard.y}),
                                   {.sprite = "panel_dark"});
    GameObject& go = button.gameObject();
    F::Label(go, prefix + "ChestTitle", UiRect::Centre({0, 140}, {kChestCard.x - 30, 50}),
             {.text = caption, .fontSize = 34, .outlineColor = F::Palette::Navy()});
    GameObject& picture = F::Node(go, prefix + "ChestImage", UiRect::Centre({0, 4}, {170, 170}));
    GameObject& incomplete = F::Picture(picture, incompleteName, UiRect::Fill(), {.sprite = closedSprite}).gameObject();
    GameObject& complete =
        F::Picture(picture, prefix + "ChestCompletePart", UiRect::Fill(), {.sprite = openSprite}).gameObject();
    // A ready chest glints; the glints live on the open art, so a closed chest has none.
    LightEffect::Add(complete, "Sparkle0", {.position = {-50, 40}, .size = 100, .randomRange = 30});
    LightEffect::Add(complete, "Sparkle1", {.position = {54, 12}, .size = 82, .randomRange = 30});
    Image& fill = F::ProgressBar(go, prefix + "ChestBar", UiRect::Centre({0, -124}, {kChestCard.x - 40, 58}),
                                 {.fillName = "ImageProgress" + prefix});
    UiText& label = F::Label(fill.gameObject(), "Text" + prefix + "ChestProgress", UiRect::Fill(),
                             {.text = "0/0", .fontSize = 32, .outlineColor = F::Palette::Navy()});
    return {&button, picture.GetComponent<RectTransform>(), &incomplete, &complete, &fill, &label};
}

}  // namespace

StateHome& StateHome::Create(Scene& scene) {
    using F = UiFactory;
    const Color navy = F::Palette::Navy();
    GameObject& root = F::ScreenRoot(scene, "Home", 0);

    GameObject& background = F::Stretch(root, "Background");
    // The painted sky with its out-of-focus pebbles; raised behind a level it is dimmed,
    // as if seen through the glass.
    Image& normal = F::Picture(background, "BackgroundNormal", UiRect::Fill(),
                               {.sprite = "backdrop_home", .keepAspect = false});
    Image& blur = F::Picture(background, "BackgroundBlur", UiRect::Fill(),
                             {.sprite = "backdrop_home", .color = kSkyBlur, .keepAspect = false});
    blur.SetAlpha(0);

    GameObject& panel = F::Stretch(root, "Panel");

    // The title is a picture: the content tool sets it in the rounded display face.
    GameObject& header = F::Node(panel, "Header", UiRect::Centre({0, 0}, {900, 0}));
    F::Picture(header, "Title", UiRect::Centre({0, 455}, {900, 230}), {.sprite = "title_logo"});
    F::Label(header, "Subtitle", UiRect::Centre({0, 335}, {900, 70}),
             {.text = "tap three of a kind", .fontSize = 48, .bold = false, .outlineColor = navy});

    // Coins, top left.
    Image& coinPanel = F::Picture(panel, "CoinPanel", UiRect::At({0, 1}, {210, -100}, {340, 110}),
                                  {.sprite = "panel_dark", .sliced = true});
    GameObject& coinBox = coinPanel.gameObject();
    F::Picture(coinBox, "Coin", UiRect::Centre({-120, 0}, {96, 96}), {.sprite = "icon_coin"});
    UiText& coins = F::Label(coinBox, "CoinQuanlity", UiRect::Centre({10, 0}, {170, 90}),
                             {.text = "0", .fontSize = 56, .outlineColor = navy});
    Button& shop = F::MakeButton(coinBox, "ButtonShop", UiRect::Centre({140, 0}, {80, 80}), {.icon = "icon_plus"});

    // Settings and leaderboard, top right.
    GameObject& group = F::Node(panel, "TRButton", UiRect::At({1, 1}, {-110, -100}, {140, 300}, {0.5f, 1}));
    Button& setting = F::MakeButton(group, "ButtonSetting", UiRect::Centre({0, -5}, {130, 130}),
                                    {.sprite = "button_round", .face = ButtonFace::Picture});
    Image& settingIcon =
        F::Picture(setting.gameObject(), "ImageSetting", UiRect::Centre({0, 0}, {84, 84}), {.sprite = "icon_settings"});
    Button& board = F::MakeButton(group, "ButtonLeaderboard", UiRect::Centre({0, -155}, {130, 130}),
                                  {.sprite = "button_round", .face = ButtonFace::Picture});
    F::Picture(board.gameObject(), "Icon", UiRect::Centre({0, 0}, {84, 84}), {.sprite = "icon_leaderboard"});
    // The round buttons hang from the group's top edge.
    for (Button* b : {&setting, &board}) {
        auto* rect = b->gameObject().GetComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 1};
    }
    setting.gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, -65};
    board.gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, -215};

    ChestParts level = MakeChest(panel, "Level", "LevelChestIncompletePart", -300, "icon_chest_level_closed",
                                 "icon_chest_level_open", "LEVEL CHEST");
    ChestParts star = MakeChest(panel, "Star", "StarChestInconpletePart", 300, "icon_chest_star_closed",
                                "icon_chest_star_open", "STAR CHEST");

    Button& play = F::MakeButton(panel, "ButtonPlay", UiRect::At({0.5f, 0}, {0, 300}, {660, 230}), {});
    F::Picture(play.gameObject(), "IconPlay", UiRect::Centre({-230, 0}, {120, 120}), {.sprite = "icon_play"});
    UiText& levelText = F::Label(play.gameObject(), "TextLevel", UiRect::Centre({50, 6}, {480, 200}),
                                 {.text = "LEVEL 1", .fontSize = 96, .outlineColor = navy});
    // Glints on the button's rim draw the eye to where a game starts.
    const Vec2 playGlints[] = {{-285, 80}, {290, -70}, {200, 95}};
    for (int i = 0; i < 3; ++i) {
        LightEffect::Add(play.gameObject(), "Sparkle" + std::to_string(i),
                         {.position = playGlints[i], .size = i == 0 ? 150.0f : 120.0f, .randomRange = 30});
    }
    // The top bar keeps clear of the screen's edge (and of a notch).
    UIShifter& shifter = root.AddComponent<UIShifter>();
    shifter.uiNeedShift = {coinBox.GetComponent<RectTransform>(), group.GetComponent<RectTransform>()};

    StateHome& home = root.AddComponent<StateHome>();
    home.moveablePanel = panel.GetComponent<RectTransform>();
    home.background = &normal;
    home._canvasGroup = root.GetComponent<CanvasGroup>();
    home.ButtonPlay = &play;
    home.TextLevel = &levelText;
    home.CoinQuanlity = &coins;
    home.Coin = coinBox.FindChild("Coin")->GetComponent<RectTransform>();
    home.ImageSetting = &settingIcon;
    home.TRButton = &group;
    home.TextLevelChestProgress = level.label;
    home.ImageProgressLevel = level.fill;
    home.ButtonLevelChest = level.button;
    home.LevelChestImage = level.picture;
    home.LevelChestIncompletePart = level.incomplete;
    home.LevelChestCompletePart = level.complete;
    home.TextStarChestProgress = star.label;
    home.ImageProgressStar = star.fill;
    home.ButtonStarChest = star.button;
    home.StarChestImage = star.picture;
    home.StarChestInconpletePart = star.incomplete;
    home.StarChestCompletePart = star.complete;
    home.coinFlight = &panel.AddComponent<CoinFlight>();
    home.coinPrefab = &CoinFlight::FlyingCoin(scene);
    home.Background = background.GetComponent<RectTransform>();
    home.Header = header.GetComponent<RectTransform>();
    home.BackgroundNormal = &normal;
    home.BackgroundBlur = &blur;

    play.onClick.Subscribe(home, [&home] { home.OnPlayClicked(); });
    shop.onClick.Subscribe(home, [&home] { home.OnShopClicked(); });
    setting.onClick.Subscribe(home, [&home] { home.OnSettingClicked(); });
    board.onClick.Subscribe(home, [&home] { home.OnLeaderboardClicked(); });
    level.button->onClick.Subscribe(home, [&home] { home.OnLevelChestClicked(); });
    star.button->onClick.Subscribe(home, [&home] { home.OnStarChestClicked(); });
    return home;
}

}  // namespace pl
