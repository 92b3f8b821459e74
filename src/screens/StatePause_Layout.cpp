// The pause pop-up at the 1080x1920 reference size: a titled panel with the two switches,
// rating and leaderboard in a row, and home and restart below.
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "screens/ScreenLayout.h"
#include "screens/StatePause.h"

namespace pl {

StatePause& StatePause::Create(Scene& scene) {
    ScreenLayout::PopupParts frame = ScreenLayout::Popup(scene, "Pause", "Panel", "PAUSED", {860, 980});
    GameObject& panel = *frame.panel;

    Button& close = ScreenLayout::SpriteButton(panel, "ButtonClose", "button_red",
                                               UiPlace{.anchorMin = {1, 1}, .anchorMax = {1, 1},
                                                       .position = {-30, -20}, .size = {120, 120}},
                                               "icon_close");
    Button& sound = ScreenLayout::IconButton(panel, "Sound", "icon_sound_on", UiPlace::At({-285, 170}, {150, 150}));
    Button& vibrate = ScreenLayout::IconButton(panel, "Vibrate", "icon_vibrate_on", UiPlace::At({-95, 170}, {150, 150}));
    Button& rating = ScreenLayout::SpriteButton(panel, "ButtonRating", "button_round", UiPlace::At({95, 170}, {150, 150}),
                                                "icon_star");
    Button& board = ScreenLayout::SpriteButton(panel, "ButtonLeaderboard", "button_round",
                                               UiPlace::At({285, 170}, {150, 150}), "icon_leaderboard");
    Button& home = ScreenLayout::SpriteButton(panel, "ButtonHome", "button_blue", UiPlace::At({0, -60}, {600, 170}),
                                              "icon_home", "HOME");
    Button& restart = ScreenLayout::SpriteButton(panel, "ButtonRestart", "button_orange",
                                                 UiPlace::At({0, -260}, {600, 170}), "icon_restart", "RESTART");

    StatePause& pause = frame.root->AddComponent<StatePause>();
    pause.moveablePanel = panel.GetComponent<RectTransform>();
    pause.background = frame.dim;
    pause._canvasGroup = frame.root->GetComponent<CanvasGroup>();
    pause.Sound = sound.gameObject().GetComponent<Image>();
    pause.Vibrate = vibrate.gameObject().GetComponent<Image>();

    close.onClick.Subscribe(pause, [&pause] { pause.OnCloseClicked(); });
    sound.onClick.Subscribe(pause, [&pause] { pause.OnSoundClicked(); });
    vibrate.onClick.Subscribe(pause, [&pause] { pause.OnVibrateClicked(); });
    rating.onClick.Subscribe(pause, [&pause] { pause.OnRatingClicked(); });
    board.onClick.Subscribe(pause, [&pause] { pause.OnLeaderboardClicked(); });
    home.onClick.Subscribe(pause, [&pause] { pause.OnHomeClicked(); });
    restart.onClick.Subscribe(pause, [&pause] { pause.OnRestartClicked(); });
    return pause;
}

}  // namespace pl
