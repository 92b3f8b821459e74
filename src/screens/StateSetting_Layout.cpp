// The settings pop-up at the 1080x1920 reference size: a titled panel with the two
// switches, then feedback, rating and leaderboard buttons.
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "screens/StateSetting.h"
#include "presentation/UiFactory.h"

namespace pl {

StateSetting& StateSetting::Create(Scene& scene) {
    PopupFrame frame = UiFactory::Popup(scene, {.name = "Setting",
                                                .title = "SETTINGS",
                                                .panelSize = {860, 1120},
                                                .look = PopupLook::TitleBar,
                                                .panelName = "Background",
                                                .closeButton = false});
    GameObject& panel = frame.panel->gameObject();

    Button& close = UiFactory::MakeButton(panel, "ButtonClose", UiRect::At({1, 1}, {-30, -20}, {120, 120}),
                                          {.sprite = "button_red", .icon = "icon_close"});
    Button& sound = UiFactory::MakeButton(panel, "Sound", UiRect::Centre({-130, 250}, {170, 170}),
                                          {.sprite = "icon_sound_on", .face = ButtonFace::Picture});
    Button& vibrate = UiFactory::MakeButton(panel, "Vibrate", UiRect::Centre({130, 250}, {170, 170}),
                                            {.sprite = "icon_vibrate_on", .face = ButtonFace::Picture});
    Button& mail = UiFactory::MakeButton(panel, "ButtonMailUs", UiRect::Centre({0, 30}, {600, 160}),
                                         {.caption = "FEEDBACK"});
    Button& rating = UiFactory::MakeButton(panel, "ButtonRating", UiRect::Centre({0, -160}, {600, 160}),
                                           {.sprite = "button_orange", .icon = "icon_star", .caption = "RATE US"});
    Button& board = UiFactory::MakeButton(panel, "ButtonLeaderboard", UiRect::Centre({0, -350}, {600, 160}),
                                          {.sprite = "button_blue", .icon = "icon_leaderboard", .caption = "RANKING"});

    StateSetting& setting = frame.root->AddComponent<StateSetting>();
    setting.Attach(frame);
    setting.Background = frame.panel;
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
