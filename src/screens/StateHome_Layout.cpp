// The home screen's widgets at the 1080x1920 reference size: title at the top, coins at the
// top left, settings and leaderboard at the top right, the two chests on either side of
// the ball's place, and the big play button at the bottom.
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "screens/ScreenLayout.h"
#include "screens/StateHome.h"

namespace pl {

namespace {

constexpr Color kSky{0.55f, 0.78f, 0.96f, 1};
constexpr Color kSkyBlur{0.42f, 0.6f, 0.86f, 1};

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
    Button& button = ScreenLayout::SpriteButton(panel, "Button" + prefix + "Chest", "panel_dark",
                                                UiPlace::At({x, 40}, {300, 330}));
    GameObject& go = button.gameObject();
    ScreenLayout::Label(go, prefix + "ChestTitle", LabelDef{.text = caption, .fontSize = 40},
                        UiPlace::At({0, 128}, {280, 50}));
    GameObject& picture = ScreenLayout::Rect(go, prefix + "ChestImage", UiPlace::At({0, 10}, {190, 190}));
    GameObject& incomplete =
        ScreenLayout::Sprite(picture, incompleteName, closedSprite, UiPlace::Fill()).gameObject();
    GameObject& complete =
        ScreenLayout::Sprite(picture, prefix + "ChestCompletePart", openSprite, UiPlace::Fill()).gameObject();
    Image& fill = ScreenLayout::ProgressBar(go, prefix + "ChestBar", "ImageProgress" + prefix,
                                            UiPlace::At({0, -120}, {250, 56}));
    UiText& label = ScreenLayout::Label(fill.gameObject(), "Text" + prefix + "ChestProgress",
                                        LabelDef{.text = "0/0", .fontSize = 36}, UiPlace::Fill());
    return {&button, picture.GetComponent<RectTransform>(), &incomplete, &complete, &fill, &label};
}

}  // namespace

StateHome& StateHome::Create(Scene& scene) {
    GameObject& root = ScreenLayout::Root(scene, "Home", 0);

    GameObject& background = ScreenLayout::Rect(root, "Background", UiPlace::Fill());
    Image& normal = ScreenLayout::Quad(background, "BackgroundNormal", kSky, UiPlace::Fill());
    Image& blur = ScreenLayout::Quad(background, "BackgroundBlur", kSkyBlur, UiPlace::Fill());
    blur.SetAlpha(0);

    GameObject& panel = ScreenLayout::Rect(root, "Panel", UiPlace::Fill());

    ScreenLayout::Label(panel, "Title", LabelDef{.text = "Pebble Loft", .fontSize = 150, .color = {1, 0.96f, 0.82f, 1}},
                        UiPlace::At({0, 450}, {1000, 200}));
    ScreenLayout::Label(panel, "Subtitle", LabelDef{.text = "tap three of a kind", .fontSize = 48, .bold = false},
                        UiPlace::At({0, 335}, {900, 70}));

    // Coins, top left.
    Image& coinPanel = ScreenLayout::Sprite(panel, "CoinPanel", "panel_dark",
                                            UiPlace{.anchorMin = {0, 1}, .anchorMax = {0, 1}, .position = {210, -100},
                                                    .size = {340, 110}},
                                            true);
    GameObject& coinBox = coinPanel.gameObject();
    ScreenLayout::Sprite(coinBox, "Coin", "icon_coin", UiPlace::At({-120, 0}, {96, 96}));
    UiText& coins = ScreenLayout::Label(coinBox, "CoinQuanlity", LabelDef{.text = "0", .fontSize = 56},
                                        UiPlace::At({10, 0}, {170, 90}));
    Button& shop = ScreenLayout::SpriteButton(coinBox, "ButtonShop", "button_green", UiPlace::At({140, 0}, {80, 80}),
                                              "icon_plus");

    // Settings and leaderboard, top right.
    GameObject& group = ScreenLayout::Rect(panel, "TRButton",
                                           UiPlace{.anchorMin = {1, 1}, .anchorMax = {1, 1}, .position = {-110, -100},
                                                   .size = {140, 300}, .pivot = {0.5f, 1}});
    Button& setting = ScreenLayout::IconButton(group, "ButtonSetting", "button_round", UiPlace::At({0, -5}, {130, 130}));
    Image& settingIcon = ScreenLayout::Sprite(setting.gameObject(), "ImageSetting", "icon_settings", UiPlace::At({0, 0}, {84, 84}));
    Button& board = ScreenLayout::IconButton(group, "ButtonLeaderboard", "button_round", UiPlace::At({0, -155}, {130, 130}));
    ScreenLayout::Sprite(board.gameObject(), "Icon", "icon_leaderboard", UiPlace::At({0, 0}, {84, 84}));
    // The round buttons hang from the group's top edge.
    for (Button* b : {&setting, &board}) {
        auto* rect = b->gameObject().GetComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 1};
    }
    setting.gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, -65};
    board.gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, -215};

    ChestParts level = MakeChest(panel, "Level", "LevelChestIncompletePart", -330, "icon_chest_level_closed",
                                 "icon_chest_level_open", "LEVEL CHEST");
    ChestParts star = MakeChest(panel, "Star", "StarChestInconpletePart", 330, "icon_chest_star_closed",
                                "icon_chest_star_open", "STAR CHEST");

    Button& play = ScreenLayout::SpriteButton(panel, "ButtonPlay", "button_green",
                                              UiPlace{.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0},
                                                      .position = {0, 300}, .size = {660, 230}});
    ScreenLayout::Sprite(play.gameObject(), "IconPlay", "icon_play", UiPlace::At({-230, 0}, {120, 120}));
    UiText& levelText = ScreenLayout::Label(play.gameObject(), "TextLevel", LabelDef{.text = "LEVEL 1", .fontSize = 96},
                                            UiPlace::At({50, 6}, {480, 200}));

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
    home.Background = background.GetComponent<RectTransform>();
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
