// The pause pop-up at the 1080x1920 reference size: a titled panel with the two switches,
// rating and leaderboard in a row, and home and restart below.
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "screens/StatePause.h"
#include "presentation/UiFactory.h"

namespace pl {

StatePause& StatePause::Create(Scene& scene) {
    PopupFrame frame = UiFactory::Popup(scene, {.name = "Pause",
                                                .title = "PAUSED",
                                                .panelSize = {860, 980},
                                                .look = PopupLook::TitleBar,
                                                .closeButton = false});
    GameObject& panel = frame.panel->gameObject();

    Button& close = UiFactory::MakeButton(panel, "ButtonClose", UiRect::At({1, 1}, {-30, -20}, {120, 120}),
                                          {.sprite = "button_red", .icon = "icon_close"});
    Button& sound = UiFactory::MakeButton(panel, "Sound", UiRect::Centre({-285, 170}, {150, 150}),
                                          {.sprite = "icon_sound_on", .face = ButtonFace::Picture});
    Button& vibrate = UiFactory::MakeButton(panel, "Vibrate", UiRect::Centre({-95, 170}, {150, 150}),
                                            {.sprite = "icon_vibrate_on", .face = ButtonFace::Picture});
    Button& rating = UiFactory::MakeButton(panel, "ButtonRating", UiRect::Centre({95, 170}, {150, 150}),
                                           {.sprite = "button_round", .icon = "icon_star"});
    Button& board = UiFactory::MakeButton(panel, "ButtonLeaderboard", UiRect::Centre({285, 170}, {150, 150}),
                                          {.sprite = "button_round", .icon = "icon_leaderboard"});
    Button& home = UiFactory::MakeButton(panel, "ButtonHome", UiRect::Centre({0, -60}, {600, 170}),
                                         {.sprite = "button_blue", .icon = "icon_home", .caption = "HOME"});
    Button& restart = UiFactory::MakeButton(panel, "ButtonRestart", UiRect::Centre({0, -260}, {600, 170}),
                                            {.sprite = "button_orange", .icon = "icon_restart", .caption = "RESTART"});

    StatePause& pause = frame.root->AddComponent<StatePause>();
    pause.Attach(frame);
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
