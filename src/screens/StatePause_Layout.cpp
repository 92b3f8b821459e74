// The pause card: the two switches on top, a big resume button, then home and restart.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "presentation/ButtonSound.h"
#include "presentation/ButtonVibrate.h"
#include "screens/StatePause.h"
#include "screens/UiFactory.h"

namespace pl {

StatePause& StatePause::BuildLayout(Scene& scene, int sortingOrder) {
    PopupFrame f =
        UiFactory::Popup(scene, PopupDef{.name = "Pause", .title = "PAUSED", .panelSize = {880, 1060}}, sortingOrder);
    GameObject& card = f.panel->gameObject();
    SwitchParts sound =
        UiFactory::MakeSwitch(card, "ButtonSound", UiRect::Centre({-160, 250}, {190, 190}), "SOUND", "icon_sound_on");
    SwitchParts vibrate = UiFactory::MakeSwitch(card, "ButtonVibrate", UiRect::Centre({160, 250}, {190, 190}),
                                                "VIBRATE", "icon_vibrate_on");
    Button& resume = UiFactory::MakeButton(card, "ButtonResume", UiRect::Centre({0, -40}, {560, 170}),
                                           ButtonStyle{.sprite = "button_green", .label = "RESUME", .fontSize = 76});
    Button& home =
        UiFactory::MakeButton(card, "ButtonHome", UiRect::Centre({-145, -290}, {250, 160}),
                              ButtonStyle{.sprite = "button_blue", .icon = "icon_home", .iconSize = {100, 100}});
    Button& restart =
        UiFactory::MakeButton(card, "ButtonRestart", UiRect::Centre({145, -290}, {250, 160}),
                              ButtonStyle{.sprite = "button_orange", .icon = "icon_restart", .iconSize = {100, 100}});

    StatePause& pause = f.root->AddComponent<StatePause>();
    pause.moveablePanel = f.panel;
    pause.background = f.background;
    pause._canvasGroup = f.group;
    pause.Sound = sound.status;
    pause.Vibrate = vibrate.status;
    sound.status->gameObject().SetName("Sound");
    vibrate.status->gameObject().SetName("Vibrate");
    ButtonSound& soundSwitch = sound.button->gameObject().AddComponent<ButtonSound>();
    soundSwitch.status = sound.status;
    soundSwitch.onSprite = "icon_sound_on";
    soundSwitch.offSprite = "icon_sound_off";
    ButtonVibrate& vibrateSwitch = vibrate.button->gameObject().AddComponent<ButtonVibrate>();
    vibrateSwitch.status = vibrate.status;
    vibrateSwitch.onSprite = "icon_vibrate_on";
    vibrateSwitch.offSprite = "icon_vibrate_off";
    pause.SoundSwitch = soundSwitch;
    pause.VibrateSwitch = vibrateSwitch;

    f.close->onClick.Subscribe(pause, [&pause] { pause.OnCloseClicked(); });
    resume.onClick.Subscribe(pause, [&pause] { pause.OnCloseClicked(); });
    home.onClick.Subscribe(pause, [&pause] { pause.OnHomeClicked(); });
    restart.onClick.Subscribe(pause, [&pause] { pause.OnRestartClicked(); });
    sound.button->onClick.Subscribe(pause, [&pause] { pause.OnSoundClicked(); });
    vibrate.button->onClick.Subscribe(pause, [&pause] { pause.OnVibrateClicked(); });
    return pause;
}

}  // namespace pl
