// The rating card: five stars, a question and the way on.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "screens/StateRating.h"
#include "screens/UiFactory.h"

namespace pl {

StateRating& StateRating::BuildLayout(Scene& scene, int sortingOrder) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(
        scene, PopupDef{.name = "Rating", .title = "ENJOYING IT?", .panelSize = {880, 820}, .ribbon = "button_orange"},
        sortingOrder);
    GameObject& card = f.panel->gameObject();
    for (int i = 0; i < 5; ++i) {
        UiFactory::MakeImage(card, "Star" + std::to_string(i), UiRect::Centre({float(i - 2) * 140, 170}, {130, 130}),
                             "icon_star");
    }
    UiFactory::Label(card, "Message", UiRect::Centre({0, -10}, {760, 160}), "Tell us how you like\nPebble Loft!", 52,
                     P::Ink(), false);
    Button& next = UiFactory::MakeButton(card, "ButtonContinue", UiRect::Centre({0, -240}, {520, 170}),
                                         ButtonStyle{.sprite = "button_green", .label = "CONTINUE", .fontSize = 70});

    StateRating& rating = f.root->AddComponent<StateRating>();
    rating.moveablePanel = f.panel;
    rating.background = f.background;
    rating._canvasGroup = f.group;
    f.close->onClick.Subscribe(rating, [&rating] { rating.OnCloseClicked(); });
    next.onClick.Subscribe(rating, [&rating] { rating.OnCloseClicked(); });
    return rating;
}

}  // namespace pl
