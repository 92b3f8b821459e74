#pragma once
// Builders shared by the screens' Create functions: a screen root with its canvas, plain
// rects, sprites, labels and buttons, all placed in canvas units of the 1080x1920
// reference layout. They only build; wiring the buttons is each screen's business.
#include <string>

#include "platform/MathTypes.h"
#include "platform/UiText.h"

namespace pl {

class Button;
class GameObject;
class Image;
class Scene;

// Where an element sits in its parent: anchors, then the pivot's offset from them and the
// size (for stretched anchors, the size is what is added to the parent's span).
struct UiPlace {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    static UiPlace Fill() { return UiPlace{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}}; }
    static UiPlace At(Vec2 position, Vec2 size) { return UiPlace{.position = position, .size = size}; }
};

struct LabelDef {
    std::string text;
    float fontSize = 56;
    Color color = Color::White();
    bool bold = true;
    bool outline = true;
    Color outlineColor{0.16f, 0.2f, 0.35f, 1};
    UiText::Alignment alignment = UiText::Alignment::MiddleCenter;
};

class ScreenLayout {
public:
    // Nested, as the other layout helpers keep theirs: two pop-up structs of one name in the
    // namespace would be two definitions of one class in the same program.
    struct PopupParts {
        GameObject* root;
        Image* dim;         // the full-screen backdrop behind the panel
        GameObject* panel;  // the panel the enter and exit animations scale
    };

    static constexpr int kPopupSortingOrder = 100;
    // A pop-up root above every screen: a dimmed backdrop and a titled panel of `size`
    // (named `panelName`) centred on the screen.
    static PopupParts Popup(Scene& scene, const std::string& name, const std::string& panelName,
                            const std::string& title, Vec2 size);
    // A root object carrying the screen's canvas (drawn by `sortingOrder`, higher on top)
    // and a canvas group for the screen's fades.
    static GameObject& Root(Scene& scene, const std::string& name, int sortingOrder);
    static GameObject& Rect(GameObject& parent, const std::string& name, const UiPlace& place);
    // A sprite; sliced when the sprite has a nine-slice border in the index (panels,
    // buttons), so it stretches without blurring its corners.
    static Image& Sprite(GameObject& parent, const std::string& name, const std::string& sprite,
                         const UiPlace& place, bool sliced = false);
    // A plain coloured quad (backdrops, dimmers).
    static Image& Quad(GameObject& parent, const std::string& name, Color color, const UiPlace& place);
    static UiText& Label(GameObject& parent, const std::string& name, const LabelDef& def, const UiPlace& place);
    // A button drawn by a sliced sprite, optionally with an icon and a caption inside.
    static Button& SpriteButton(GameObject& parent, const std::string& name, const std::string& sprite,
                                const UiPlace& place, const std::string& icon = {},
                                const std::string& caption = {});
    // A button that is only its icon: the icon's image takes the touches and the tint.
    static Button& IconButton(GameObject& parent, const std::string& name, const std::string& icon,
                              const UiPlace& place);
    // A horizontal bar: a back sprite and a filled sprite over it, returned.
    static Image& ProgressBar(GameObject& parent, const std::string& name, const std::string& fillName,
                              const UiPlace& place);
};

}  // namespace pl
