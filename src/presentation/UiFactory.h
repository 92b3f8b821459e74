#pragma once
// The building blocks every screen layout is made of: screen roots, plain rects, pictures
// and sliced panels, labels, buttons, progress bars and pop-up frames. They only build;
// wiring the buttons is each screen's business.
//
// The screens do not all share one look, and these builders keep each one's: where they
// differ (a button that stands on a shadow or is flat, how its icon and caption sit, a
// pop-up's frame), the definition struct says which, with defaults that fit most screens.
//
// Sizes and positions are canvas units of the 1080x1920 portrait reference. The builders
// live in the game's shared part, so every part linked alone with its tests has them.
#include <optional>
#include <string>
#include <utility>

#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/MathTypes.h"
#include "platform/RectTransform.h"
#include "platform/UiText.h"

namespace pl {

class Button;
class GameObject;
class Scene;

// The game's named colours.
struct UiPalette {
    static Color Ink() { return {0.20f, 0.16f, 0.38f, 1}; }
    static Color Navy() { return {0.16f, 0.20f, 0.35f, 1}; }
    static Color Ember() { return {0.55f, 0.22f, 0.05f, 1}; }
    static Color Tangerine() { return {0.98f, 0.55f, 0.20f, 1}; }
    static Color Gold() { return {1.00f, 0.84f, 0.30f, 1}; }
    static Color Night() { return {0.06f, 0.05f, 0.16f, 1}; }
    static Color Ice() { return {0.60f, 0.88f, 1.00f, 1}; }
};

// Where an element sits in its parent: anchors, the pivot, the pivot's offset from the
// anchors and the size (for stretched anchors, what is added to the parent's span).
struct UiRect {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};

    // A rect anchored at one point of its parent (anchors equal).
    static UiRect At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        return UiRect{.anchorMin = anchor, .anchorMax = anchor, .pivot = pivot, .position = position, .size = size};
    }
    // Centred in its parent.
    static UiRect Centre(Vec2 position, Vec2 size) { return At({0.5f, 0.5f}, position, size); }
    static UiRect Fill() { return UiRect{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}}; }
};

struct PictureDef {
    // Empty: a plain quad in `color` (backdrops, dimmers).
    std::string sprite;
    Color color = Color::White();
    // Nine-sliced, for panels and buttons ("panel_light", "panel_dark", "button_blue", ...),
    // so that they stretch without blurring their corners.
    bool sliced = false;
    // Fit the picture inside the rect at its own aspect. Unset: a simple picture with a
    // sprite keeps it, a sliced panel or a plain quad fills the rect.
    std::optional<bool> keepAspect;
    // Pictures decorate and let touches through to the button they sit on; backdrops and
    // cards that must swallow touches say so.
    bool touches = false;
};

struct LabelDef {
    std::string text;
    float fontSize = 56;
    Color color = Color::White();
    bool bold = true;
    // A dark outline keeps white type readable over any sprite.
    bool outline = true;
    Color outlineColor = UiPalette::Ink();
    bool shadow = false;
    UiText::Alignment alignment = UiText::Alignment::MiddleCenter;
};

struct ProgressBarDef {
    // The filled picture's object, the one returned.
    std::string fillName;
    // How far the fill stays inside the back on every side.
    float inset = 0;
};

enum class ButtonFace {
    // The button's object draws its sliced sprite and takes the touches and the tint.
    Flat,
    // As Flat, the sprite drawn whole at its own aspect: a picture that is a button.
    Picture,
    // A chunky button: a transparent touch rect carrying the Button and its GButton press
    // effect, a soft "Shadow" below and the "Graphic" face (the tinted target) that sinks
    // onto the shadow while pressed. Icon and caption ride on the face.
    Raised,
};

enum class ButtonLayout {
    // Worked out from the button's height, so that one call fits buttons of every size: a
    // 0.62 h icon near the left end and an outlined caption ("Caption") in 0.36 h type
    // beside it; either alone sits in the middle.
    Scaled,
    // As Scaled, with the end-of-level panels' bigger drop-shadowed caption (0.42 h type)
    // and the icon a fixed margin in from the end; both sit a little higher, on the face
    // above the sprite's darker lip.
    ScaledShadowed,
    // Where the definition puts them: the icon at iconPosition in iconSize, the caption
    // ("Label") over the whole face, moved by captionPosition, in fontSize type.
    Placed,
};

struct ButtonDef {
    // "button_green", "button_blue", "button_orange", "button_red", "button_grey",
    // "button_round", or any panel.
    std::string sprite = "button_green";
    ButtonFace face = ButtonFace::Flat;
    std::string icon;
    std::string caption;
    // The caption's object; empty: the layout's own name ("Caption", or "Label" when placed).
    // A screen that keeps the caption as a field names it after the field.
    std::string captionName;
    ButtonLayout layout = ButtonLayout::Scaled;
    // For ButtonLayout::Placed.
    Vec2 iconSize{110, 110};
    Vec2 iconPosition{0, 0};
    float fontSize = 64;
    Vec2 captionPosition{0, 0};
};

enum class PopupLook {
    // A card set a little below the middle under a deep ribbon, a round close button on
    // its corner (unless told otherwise); the backdrop sits in a "Dim" group.
    Card,
    // A centred panel with a slim title bar hanging from its top edge, so the bar follows
    // the edge when the panel is resized; the backdrop is itself named "Dim".
    TitleBar,
    // A centred panel under a tinted banner narrower than it, its title outlined in ember.
    Banner,
};

struct PopupDef {
    // The root's name, which is also the pop-up's name.
    std::string name;
    std::string title;
    Vec2 panelSize{900, 1000};
    // Above every screen (0) and below the input shield's canvas; the manager raises a
    // pop-up above those already open when it opens it.
    int sortingOrder = 100;
    PopupLook look = PopupLook::Card;
    std::string panelName = "Panel";
    // The ribbon's sprite and tint.
    std::string ribbon = "button_blue";
    Color ribbonColor = Color::White();
    bool closeButton = true;

    // The end-of-level pop-ups' frame: a banner in an orange ribbon, tinted, and no close
    // button, since each of them leads on by its own buttons.
    static PopupDef EndOfLevel(std::string name, std::string title, Vec2 panelSize,
                               Color ribbonColor = UiPalette::Tangerine()) {
        return PopupDef{.name = std::move(name),
                        .title = std::move(title),
                        .panelSize = panelSize,
                        .look = PopupLook::Banner,
                        .ribbon = "button_orange",
                        .ribbonColor = ribbonColor,
                        .closeButton = false};
    }
};

// The parts of a pop-up frame.
struct PopupFrame {
    GameObject* root = nullptr;
    CanvasGroup* group = nullptr;
    Image* background = nullptr;  // the full-screen backdrop behind the panel
    RectTransform* panel = nullptr;  // the moveable panel, parent of the content
    Image* ribbon = nullptr;
    UiText* title = nullptr;
    Button* close = nullptr;  // null when the pop-up has none
};

class UiFactory {
public:
    using Palette = UiPalette;

    // How much of the game every pop-up's backdrop hides: one value, so that a shop and a
    // pause darken the level alike. The backdrop is night blue at 0.98 once opened.
    static constexpr float kPopupDim = 0.74f;

    // A screen's root: a canvas at `sortingOrder` (higher on top) with a fade group, over
    // the whole screen.
    static GameObject& ScreenRoot(Scene& scene, const std::string& name, int sortingOrder);

    static GameObject& Node(GameObject& parent, const std::string& name, const UiRect& rect);
    static GameObject& Stretch(GameObject& parent, const std::string& name);
    static Image& Picture(GameObject& parent, const std::string& name, const UiRect& rect, const PictureDef& def);
    static UiText& Label(GameObject& parent, const std::string& name, const UiRect& rect, const LabelDef& def);
    // A horizontal bar named `name` (the back) with the fill over it, returned empty.
    static Image& ProgressBar(GameObject& parent, const std::string& name, const UiRect& rect,
                              const ProgressBarDef& def);

    static Button& MakeButton(GameObject& parent, const std::string& name, const UiRect& rect, const ButtonDef& def);
    // The face of a button: the "Graphic" of a raised one, the button's own picture
    // otherwise.
    static Image* FaceOf(Button& button);
    static GameObject* FaceObjectOf(Button& button);
    // The picture of the button's icon ("Icon" on its face), or null without one.
    static Image* IconOf(Button& button);

    // A pop-up: root canvas, the dimmed backdrop that swallows touches, the panel that
    // swallows the touches missing its buttons, its title on the ribbon and, if asked, a
    // close button.
    static PopupFrame Popup(Scene& scene, const PopupDef& def);
};

}  // namespace pl
