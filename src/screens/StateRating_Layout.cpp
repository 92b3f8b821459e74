// The rating pop-up at the 1080x1920 reference size: a question, five stars, and the rate
// and close buttons.
#include <string>

#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "screens/StateRating.h"
#include "presentation/UiFactory.h"

namespace pl {

// The component is added after the widgets and before the handlers, since both handlers call into
// it. It lives on the pop-up's root, so the returned reference stays good for as long as the root
// does.
StateRating& StateRating::Create(Scene& scene) {
    PopupFrame frame = UiFactory::Popup(scene, {.name = "Rating",
                                                .title = "RATE US",
                                                .panelSize = {860, 900},
                                                .look = PopupLook::TitleBar,
                                                .closeButton = false});
    GameObject& panel = frame.panel->gameObject();

    UiFactory::Label(panel, "Question", UiRect::Centre({0, 200}, {760, 90}),
                     {.text = "Enjoying Pebble Loft?", .fontSize = 60, .color = {0.2f, 0.26f, 0.45f, 1}, .outline = false});
    // The stars are plain pictures with no handler: tapping one picks no score, and only the RATE
    // button leads to the store page.
    GameObject& stars = UiFactory::Node(panel, "Stars", UiRect::Centre({0, 60}, {700, 130}));
    for (int i = 0; i < 5; ++i) {
        // Counting from the middle star keeps the row centred: i = 0 gives x = -270, i = 2 gives 0
        // and i = 4 gives 270. At 120 wide and 135 apart the stars leave gaps of 15.
        UiFactory::Picture(stars, "Star" + std::to_string(i + 1), UiRect::Centre({float(i - 2) * 135, 0}, {120, 120}),
                           {.sprite = "icon_star"});
    }
    Button& close = UiFactory::MakeButton(panel, "ButtonClose", UiRect::At({1, 1}, {-30, -20}, {120, 120}),
                                          {.sprite = "button_red", .icon = "icon_close"});
    Button& rate = UiFactory::MakeButton(panel, "ButtonRate", UiRect::Centre({0, -200}, {600, 170}),
                                         {.icon = "icon_star", .caption = "RATE"});

    StateRating& rating = frame.root->AddComponent<StateRating>();
    rating.Attach(frame);

    // The lambda outlives this call, but its capture refers to the component itself and not to a
    // local.
    close.onClick.Subscribe(rating, [&rating] { rating.OnCloseClicked(); });
    rate.onClick.Subscribe(rating, [&rating] { rating.OnRateClicked(); });
    return rating;
}

}  // namespace pl
