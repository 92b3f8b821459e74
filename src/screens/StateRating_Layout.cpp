// The rating pop-up at the 1080x1920 reference size: a question, five stars, and the rate
// and close buttons.
#include <string>

#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "screens/ScreenLayout.h"
#include "screens/StateRating.h"

namespace pl {

StateRating& StateRating::Create(Scene& scene) {
    ScreenLayout::PopupParts frame = ScreenLayout::Popup(scene, "Rating", "Panel", "RATE US", {860, 900});
    GameObject& panel = *frame.panel;

    ScreenLayout::Label(panel, "Question",
                        LabelDef{.text = "Enjoying Pebble Loft?", .fontSize = 60, .color = {0.2f, 0.26f, 0.45f, 1},
                                 .outline = false},
                        UiPlace::At({0, 200}, {760, 90}));
    GameObject& stars = ScreenLayout::Rect(panel, "Stars", UiPlace::At({0, 60}, {700, 130}));
    for (int i = 0; i < 5; ++i) {
        ScreenLayout::Sprite(stars, "Star" + std::to_string(i + 1), "icon_star",
                             UiPlace::At({float(i - 2) * 135, 0}, {120, 120}));
    }
    Button& close = ScreenLayout::SpriteButton(panel, "ButtonClose", "button_red",
                                               UiPlace{.anchorMin = {1, 1}, .anchorMax = {1, 1},
                                                       .position = {-30, -20}, .size = {120, 120}},
                                               "icon_close");
    Button& rate = ScreenLayout::SpriteButton(panel, "ButtonRate", "button_green", UiPlace::At({0, -200}, {600, 170}),
                                              "icon_star", "RATE");

    StateRating& rating = frame.root->AddComponent<StateRating>();
    rating.moveablePanel = panel.GetComponent<RectTransform>();
    rating.background = frame.dim;
    rating._canvasGroup = frame.root->GetComponent<CanvasGroup>();

    close.onClick.Subscribe(rating, [&rating] { rating.OnCloseClicked(); });
    rate.onClick.Subscribe(rating, [&rating] { rating.OnRateClicked(); });
    return rating;
}

}  // namespace pl
