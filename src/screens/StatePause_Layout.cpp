// The pause pop-up at the 1080x1920 reference size: a titled panel with the two switches,
// rating and leaderboard in a row of round buttons under a large resume button, and home
// and restart below.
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
    // The way back into the level comes first and biggest; the switches and links share one
    // row of round buttons; leaving the level comes last.
    Button& resume = UiFactory::MakeButton(panel, "ButtonResume", UiRect::Centre({0, 250}, {660, 200}),
                                           {.sprite = "button_green", .icon = "icon_play", .caption = "RESUME"});
    auto round = [&panel](const char* name, float x, const char* icon) -> Button& {
        return UiFactory::MakeButton(panel, name, UiRect::Centre({x, 30}, {150, 150}),
                                     {.sprite = "button_round", .icon = icon});
    };
    Button& sound = round("Sound", -285, "icon_sound_on");
    Button& vibrate = round("Vibrate", -95, "icon_vibrate_on");
    Button& rating = round("ButtonRating", 95, "icon_star");
    Button& board = round("ButtonLeaderboard", 285, "icon_leaderboard");
    Button& home = UiFactory::MakeButton(panel, "ButtonHome", UiRect::Centre({0, -180}, {600, 150}),
                                         {.sprite = "button_blue", .icon = "icon_home", .caption = "HOME"});
    Button& restart = UiFactory::MakeButton(panel, "ButtonRestart", UiRect::Centre({0, -355}, {600, 150}),
                                            {.sprite = "button_orange", .icon = "icon_restart", .caption = "RESTART"});

    StatePause& pause = frame.root->AddComponent<StatePause>();
    pause.Attach(frame);
    // The switches' pictures are the icons on their round faces.
    pause.Sound = UiFactory::IconOf(sound);
    pause.Vibrate = UiFactory::IconOf(vibrate);

    close.onClick.Subscribe(pause, [&pause] { pause.OnCloseClicked(); });
    resume.onClick.Subscribe(pause, [&pause] { pause.OnCloseClicked(); });
    sound.onClick.Subscribe(pause, [&pause] { pause.OnSoundClicked(); });
    vibrate.onClick.Subscribe(pause, [&pause] { pause.OnVibrateClicked(); });
    rating.onClick.Subscribe(pause, [&pause] { pause.OnRatingClicked(); });
    board.onClick.Subscribe(pause, [&pause] { pause.OnLeaderboardClicked(); });
    home.onClick.Subscribe(pause, [&pause] { pause.OnHomeClicked(); });
    restart.onClick.Subscribe(pause, [&pause] { pause.OnRestartClicked(); });
    return pause;
}

}  // namespace pl
