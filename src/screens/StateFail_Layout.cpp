// The fail card: a sad clock, then retry and home.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "screens/StateFail.h"
#include "screens/UiFactory.h"

namespace pl {

StateFail& StateFail::BuildLayout(Scene& scene, int sortingOrder) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(scene,
                                    PopupDef{.name = "Fail",
                                             .title = "LEVEL FAILED",
                                             .panelSize = {880, 900},
                                             .ribbon = "button_red",
                                             .closeButton = false},
                                    sortingOrder);
    GameObject& card = f.panel->gameObject();
    UiFactory::MakeImage(card, "Icon", UiRect::Centre({0, 170}, {230, 230}), "icon_clock", Color{0.8f, 0.8f, 0.9f, 1});
    UiFactory::Label(card, "Message", UiRect::Centre({0, -20}, {760, 110}), "So close! Try again?", 54, P::Ink(),
                     false);
    Button& restart = UiFactory::MakeButton(card, "ButtonRestart", UiRect::Centre({90, -250}, {480, 170}),
                                            ButtonStyle{.sprite = "button_green",
                                                        .icon = "icon_restart",
                                                        .iconSize = {90, 90},
                                                        .iconPosition = {-150, 6},
                                                        .label = "RETRY",
                                                        .fontSize = 72,
                                                        .labelPosition = {40, 6}});
    Button& home =
        UiFactory::MakeButton(card, "ButtonHome", UiRect::Centre({-250, -250}, {170, 170}),
                              ButtonStyle{.sprite = "button_blue", .icon = "icon_home", .iconSize = {96, 96}});

    StateFail& fail = f.root->AddComponent<StateFail>();
    fail.moveablePanel = f.panel;
    fail.background = f.background;
    fail._canvasGroup = f.group;
    restart.onClick.Subscribe(fail, [&fail] { fail.OnRestartClicked(); });
    home.onClick.Subscribe(fail, [&fail] { fail.OnHomeClicked(); });
    return fail;
}

}  // namespace pl
