// The settings card: the sound and haptics switches.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "presentation/ButtonSound.h"
#include "presentation/ButtonVibrate.h"
#include "screens/StateSetting.h"
#include "screens/UiFactory.h"

namespace pl {

StateSetting& StateSetting::BuildLayout(Scene& scene, int sortingOrder) {
    PopupFrame f = UiFactory::Popup(scene, PopupDef{.name = "Setting", .title = "SETTINGS", .panelSize = {880, 760}},
                                    sortingOrder);
    GameObject& card = f.panel->gameObject();
    SwitchParts sound =
        UiFactory::MakeSwitch(card, "ButtonSound", UiRect::Centre({-160, 110}, {190, 190}), "SOUND", "icon_sound_on");
    SwitchParts vibrate = UiFactory::MakeSwitch(card, "ButtonVibrate", UiRect::Centre({160, 110}, {190, 190}),
                                                "VIBRATE", "icon_vibrate_on");
    UiFactory::Label(card, "Version", UiRect::Centre({0, -220}, {700, 70}), "Pebble Loft", 40,
                     UiFactory::Palette::Ink().WithAlpha(0.6f), false);

    StateSetting& setting = f.root->AddComponent<StateSetting>();
    setting.moveablePanel = f.panel;
    setting.background = f.background;
    setting._canvasGroup = f.group;
    setting.Sound = sound.status;
    setting.Vibrate = vibrate.status;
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
    setting.SoundSwitch = soundSwitch;
    setting.VibrateSwitch = vibrateSwitch;

    f.close->onClick.Subscribe(setting, [&setting] { setting.OnCloseClicked(); });
    sound.button->onClick.Subscribe(setting, [&setting] { setting.OnSoundClicked(); });
    vibrate.button->onClick.Subscribe(setting, [&setting] { setting.OnVibrateClicked(); });
    return setting;
}

}  // namespace pl
