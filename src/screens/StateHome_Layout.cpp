// The home screen at the 1080x1920 reference: coins and settings on the top bar (inside the
// safe area), the title over the ball, the two chest cards above the big play button and
// the level it will start.
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "presentation/SafeAreaPanel.h"
#include "screens/StateHome.h"
#include "screens/UiFactory.h"

namespace pl {

namespace {

using P = UiFactory::Palette;

RectTransform* RectOf(GameObject& go) {
    return go.GetComponent<RectTransform>();
}

struct ChestParts {
    Button* button = nullptr;
    RectTransform* picture = nullptr;
    UiText* label = nullptr;
    Image* fill = nullptr;
    GameObject* incomplete = nullptr;
    GameObject* complete = nullptr;
};

// A chest card: the chest picture, and under it either the progress bar with its count or
// an "OPEN!" tag when the chest is full.
ChestParts MakeChest(GameObject& parent, const std::string& prefix, const std::string& sprite, Vec2 position,
                     const std::string& incompleteName) {
    ChestParts c;
    c.button = &UiFactory::MakeButton(parent, "Button" + prefix, UiRect::At({0.5f, 0}, position, {330, 330}, {0.5f, 0}),
                                      ButtonStyle{.sprite = "panel_light"});
    // A chest that is not full shows its progress, not a greyed card.
    c.button->disabledColor = Color::White();
    GameObject& face = *UiFactory::FaceObjectOf(*c.button);
    Image& picture = UiFactory::MakeImage(face, prefix + "Image", UiRect::Centre({0, 40}, {220, 220}), sprite);
    c.picture = RectOf(picture.gameObject());

    GameObject& incomplete = UiFactory::Node(face, incompleteName, UiRect::Centre({0, -110}, {280, 60}));
    Image& back = UiFactory::Panel(incomplete, "Back", UiRect::Fill(), "progress_back");
    c.fill = &UiFactory::FillBar(
        back.gameObject(), "ImageProgress" + std::string(prefix == "LevelChest" ? "Level" : "Star"), UiRect::Fill());
    c.label = &UiFactory::Label(incomplete, "Text" + prefix + "Progress", UiRect::Fill(), "0/5", 40);
    c.incomplete = &incomplete;

    Image& tag = UiFactory::Panel(face, prefix + "CompletePart", UiRect::Centre({0, -110}, {240, 80}), "button_green");
    UiFactory::Label(tag.gameObject(), "Open", UiRect::Centre({0, 6}, {240, 70}), "OPEN!", 48);
    c.complete = &tag.gameObject();
    return c;
}

}  // namespace

StateHome& StateHome::BuildLayout(Scene& scene, int sortingOrder) {
    GameObject& root = UiFactory::ScreenRoot(scene, "Home", sortingOrder);

    // Behind everything: soft rays around the title and a tint that deepens when a level
    // starts. Both stay translucent, so the ball shows through.
    GameObject& background = UiFactory::Stretch(root, "Background");
    Image& normal =
        UiFactory::MakeImage(background, "BackgroundNormal", UiRect::At({0.5f, 1}, {0, -420}, {1500, 1500}), "rays");
    GameObject& tint = UiFactory::Stretch(background, "Tint");
    tint.AddComponent<CanvasGroup>().alpha = 0.35f;
    Image& blur = UiFactory::Panel(tint, "BackgroundBlur", UiRect::Fill(), "", P::Sky().WithAlpha(0));
    normal.gameObject().AddComponent<CanvasGroup>().alpha = 0.3f;

    GameObject& panel = UiFactory::Stretch(root, "Panel");
    GameObject& safe = UiFactory::Stretch(panel, "SafeArea");
    safe.AddComponent<SafeAreaPanel>();

    // Coin balance (opens the coin shop).
    Button& shop = UiFactory::MakeButton(safe, "ButtonShop", UiRect::At({0, 1}, {36, -48}, {320, 110}, {0, 1}),
                                         ButtonStyle{.sprite = "panel_dark"});
    GameObject& shopFace = *UiFactory::FaceObjectOf(shop);
    Image& coin =
        UiFactory::MakeImage(shopFace, "Coin", UiRect::At({0, 0.5f}, {-14, 4}, {120, 120}, {0, 0.5f}), "icon_coin");
    UiText& coins = UiFactory::Label(shopFace, "CoinQuanlity", UiRect::At({1, 0.5f}, {-76, 0}, {170, 90}, {1, 0.5f}),
                                     "0", 56, Color::White(), true, UiText::Alignment::MiddleRight);
    Image& plus =
        UiFactory::Panel(shopFace, "Plus", UiRect::At({1, 0.5f}, {-6, 2}, {64, 64}, {1, 0.5f}), "button_green");
    UiFactory::MakeImage(plus.gameObject(), "Icon", UiRect::Centre({0, 3}, {38, 38}), "icon_plus");

    // Top-right group: settings.
    GameObject& trButton = UiFactory::Node(safe, "TRButton", UiRect::At({1, 1}, {-36, -40}, {150, 150}, {1, 1}));
    Button& setting =
        UiFactory::MakeButton(trButton, "ButtonSetting", UiRect::Fill(),
                              ButtonStyle{.sprite = "button_blue", .icon = "icon_settings", .iconSize = {96, 96}});

    // Title.
    UiText& title =
        UiFactory::Label(safe, "Title", UiRect::At({0.5f, 1}, {0, -250}, {1000, 150}), "PEBBLE LOFT", 118, P::Gold());
    title.shadow = true;

    // Chests.
    ChestParts level =
        MakeChest(panel, "LevelChest", "icon_chest_level_closed", {-200, 560}, "LevelChestIncompletePart");
    ChestParts star = MakeChest(panel, "StarChest", "icon_chest_star_closed", {200, 560}, "StarChestInconpletePart");

    // Play.
    UiText& levelText =
        UiFactory::Label(panel, "TextLevel", UiRect::At({0.5f, 0}, {0, 430}, {700, 110}), "LEVEL 1", 72);
    Button& play = UiFactory::MakeButton(panel, "ButtonPlay", UiRect::At({0.5f, 0}, {0, 170}, {640, 210}, {0.5f, 0}),
                                         ButtonStyle{.sprite = "button_green",
                                                     .icon = "icon_play",
                                                     .iconSize = {110, 110},
                                                     .iconPosition = {-170, 8},
                                                     .label = "PLAY",
                                                     .fontSize = 100,
                                                     .labelPosition = {50, 8}});

    StateHome& home = root.AddComponent<StateHome>();
    home.moveablePanel = RectOf(panel);
    home._canvasGroup = root.GetComponent<CanvasGroup>();
    home.ButtonPlay = play;
    home.TextLevel = levelText;
    home.CoinQuanlity = coins;
    home.Coin = RectOf(coin.gameObject());
    home.ImageSetting = UiFactory::FaceOf(setting);
    home.TRButton = trButton;
    home.ButtonLevelChest = level.button;
    home.LevelChestImage = level.picture;
    home.TextLevelChestProgress = level.label;
    home.ImageProgressLevel = level.fill;
    home.LevelChestIncompletePart = level.incomplete;
    home.LevelChestCompletePart = level.complete;
    home.ButtonStarChest = star.button;
    home.StarChestImage = star.picture;
    home.TextStarChestProgress = star.label;
    home.ImageProgressStar = star.fill;
    home.StarChestInconpletePart = star.incomplete;
    home.StarChestCompletePart = star.complete;
    home.Background = RectOf(background);
    home.BackgroundNormal = normal;
    home.BackgroundBlur = blur;

    UiFactory::FaceObjectOf(setting)->SetName("ImageSetting");
    play.onClick.Subscribe(home, [&home] { home.OnPlayClicked(); });
    shop.onClick.Subscribe(home, [&home] { home.OnShopClicked(); });
    setting.onClick.Subscribe(home, [&home] { home.OnSettingClicked(); });
    level.button->onClick.Subscribe(home, [&home] { home.OnLevelChestClicked(); });
    star.button->onClick.Subscribe(home, [&home] { home.OnStarChestClicked(); });
    return home;
}

}  // namespace pl
