// The "NewPackProgress" panel: a closed chest over the pack bar, which grows open from a
// thin line and fills to 100 %.
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "screens/StateNewPackProgress.h"
#include "presentation/UiFactory.h"

namespace pl {

// Builds the panel once and stores in the state the four parts that OnEnter animates: frame, bar
// group, fill image and percent text. The frame and the bar are separate nodes so that one can
// change height while the other fades.
StateNewPackProgress& StateNewPackProgress::Create(Scene& scene) {
    using F = UiFactory;
    PopupFrame parts = F::Popup(scene, PopupDef::EndOfLevel("NewPackProgress", "NEW OBJECTS", {900, 900}));
    GameObject& panel = parts.panel->gameObject();
    auto& state = parts.root->AddComponent<StateNewPackProgress>();
    state.Attach(parts);

    // The rays share the chest's centre and are 640 wide against its 300, so they show 170 beyond
    // it on each side.
    F::Picture(panel, "Rays", UiRect::Centre({0, 150}, {640, 640}),
               {.sprite = "rays", .color = Color{1, 0.9f, 0.5f, 0.6f}, .keepAspect = false});
    F::Picture(panel, "Chest", UiRect::Centre({0, 150}, {300, 300}), {.sprite = "icon_chest_star_closed"});
    F::Label(panel, "Message", UiRect::Centre({0, -60}, {780, 90}),
             {.text = "A new pack is on its way!",
              .fontSize = 50,
              .color = Color{0.30f, 0.24f, 0.38f, 1},
              .bold = false,
              .outline = false});

    // The holder gives only a width and a centre line. Opened to 150, the frame reaches from -295
    // to -145, clear of the message, whose lower edge is at -105.
    GameObject& holder = F::Node(panel, "ProgressHolder", UiRect::Centre({0, -220}, {720, 0}));
    // Across the whole holder, a thin line until the pop-up grows it open.
    Image& frameImage = F::Picture(holder, "ProgressParent",
                                   UiRect{.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .size = {0, 10}},
                                   {.sprite = "panel_dark", .sliced = true});
    GameObject& frameGo = frameImage.gameObject();
    auto* frame = frameGo.GetComponent<RectTransform>();
    GameObject& barGo = F::Stretch(frameGo, "ProgressCvg");
    state.ProgressCvg = barGo.AddComponent<CanvasGroup>();
    // Inside the opened frame of 720 by 150, the 660 by 90 bar leaves a margin of 30 on every
    // side.
    state.ProgressImage = F::ProgressBar(barGo, "ProgressImageBack", UiRect::Centre({0, 0}, {660, 90}),
                                         {.fillName = "ProgressImage", .inset = 8});
    // The text is a placeholder; OnEnter overwrites it with the real start value.
    state.ProgressText = F::Label(barGo, "ProgressText", UiRect::Centre({0, 0}, {300, 80}),
                                  {.text = "%0", .fontSize = 56, .outlineColor = Color::Black()});
    state.ProgressParent = frame;
    return state;
}

}  // namespace pl
