// The settings pop-up at the 1080x1920 reference size: a titled panel with the two
// switches, then feedback, rating and leaderboard buttons.
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "screens/ScreenLayout.h"
#include "screens/StateSetting.h"

namespace pl {

StateSetting& StateSetting::Create(Scene& scene) {
    ScreenLayout::PopupParts frame = ScreenLayout::Popup(scene, "Setting", "Background", "SETTINGS", {860, 1120});
    GameObject& panel = *frame.panel;

    Button& close = ScreenLayout::SpriteButton(panel, "ButtonClose", "button_red",
                                               UiPlace{.anchorMin = {1, 1}, .anchorMax = {1, 1},
                                                       .position = {-30, -20}, .size = {120, 120}},
                                               "icon_close");
    Button& sound = ScreenLayout::IconButton(panel, "Sound", "icon_sound_on", UiPlace::At({-130, 250}, {170, 170}));
    Button& vibrate = ScreenLayout::IconButton(panel, "Vibrate", "icon_vibrate_on", UiPlace::At({130, 250}, {170, 170}));
    Button& mail = ScreenLayout::SpriteButton(panel, "ButtonMailUs", "button_green", UiPlace::At({0, 30}, {600, 160}),
                                              {}, "FEEDBACK");
    Button& rating = ScreenLayout::SpriteButton(panel, "ButtonRating", "button_orange",
                                                UiPlace::At({0, -160}, {600, 160}), "icon_star", "RATE US");
    Button& board = ScreenLayout::SpriteButton(panel, "ButtonLeaderboard", "button_blue",
                                               UiPlace::At({0, -350}, {600, 160}), "icon_leaderboard", "RANKING");

    StateSetting& setting = frame.root->AddComponent<StateSetting>();
    setting.Background = panel.GetComponent<RectTransform>();
    setting.moveablePanel = setting.Background;
    setting.background = frame.dim;
    setting._canvasGroup = frame.root->GetComponent<CanvasGroup>();
    setting.Sound = sound.gameObject().GetComponent<Image>();
    setting.Vibrate = vibrate.gameObject().GetComponent<Image>();
    setting.Background->sizeDelta = setting.NotFullSize;
    setting.Background->anchoredPosition = setting.NotFullPos;

    close.onClick.Subscribe(setting, [&setting] { setting.OnCloseClicked(); });
    sound.onClick.Subscribe(setting, [&setting] { setting.OnSoundClicked(); });
    vibrate.onClick.Subscribe(setting, [&setting] { setting.OnVibrateClicked(); });
    mail.onClick.Subscribe(setting, [&setting] { setting.OnMailUsClicked(); });
    rating.onClick.Subscribe(setting, [&setting] { setting.OnRatingClicked(); });
    board.onClick.Subscribe(setting, [&setting] { setting.OnLeaderboardClicked(); });
    return setting;
}

}  // namespace pl
