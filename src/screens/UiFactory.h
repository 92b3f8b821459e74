#pragma once
// The building blocks every screen layout is made of, in one look: rounded sticker panels,
// chunky buttons whose face sinks onto a soft shadow when pressed, outlined white captions,
// and the pop-up frame (dimmed backdrop, card, title ribbon, close button).
//
// Sizes and positions are canvas units of the 1080x1920 portrait reference.
#include <string>
#include <vector>

#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/MathTypes.h"
#include "platform/RectTransform.h"
#include "platform/UiText.h"

namespace pl {

class Button;
class GameObject;
class Graphic;
class Scene;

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

struct ButtonStyle {
    // "button_green", "button_blue", "button_orange", "button_red", "button_grey", "button_round".
    std::string sprite = "button_green";
    std::string icon;
    Vec2 iconSize{110, 110};
    Vec2 iconPosition{0, 0};
    std::string label;
    float fontSize = 64;
    Vec2 labelPosition{0, 0};
};

// A round switch with a caption under it; `status` is the picture that shows its state.
struct SwitchParts {
    Button* button = nullptr;
    Image* status = nullptr;
};

// The parts of a pop-up frame.
struct PopupFrame {
    GameObject* root = nullptr;
    CanvasGroup* group = nullptr;
    Image* background = nullptr;
    RectTransform* panel = nullptr;
    Image* ribbon = nullptr;
    UiText* title = nullptr;
    Button* close = nullptr;  // null when the pop-up has none
};

struct PopupDef {
    std::string name;
    std::string title;
    Vec2 panelSize{900, 1000};
    // Ribbon colour: "button_blue", "button_green", "button_orange", "button_red".
    std::string ribbon = "button_blue";
    bool closeButton = true;
};

class UiFactory {
public:
    struct Palette {
        static Color Ink() { return {0.20f, 0.16f, 0.38f, 1}; }
        static Color Gold() { return {1.00f, 0.84f, 0.30f, 1}; }
        static Color Sky() { return {0.55f, 0.80f, 1.00f, 1}; }
        static Color Night() { return {0.06f, 0.05f, 0.16f, 1}; }
        static Color Ice() { return {0.60f, 0.88f, 1.00f, 1}; }
    };

    // A screen's root: a canvas at `sortingOrder` with a fade group, over the whole screen.
    static GameObject& ScreenRoot(Scene& scene, const std::string& name, int sortingOrder);

    static GameObject& Node(GameObject& parent, const std::string& name, const UiRect& rect);
    static GameObject& Stretch(GameObject& parent, const std::string& name);
    static Image& MakeImage(GameObject& parent, const std::string& name, const UiRect& rect, const std::string& sprite,
                            Color color = Color::White());
    // A nine-sliced panel ("panel_light", "panel_dark", "progress_back", ...).
    static Image& Panel(GameObject& parent, const std::string& name, const UiRect& rect,
                        const std::string& sprite = "panel_light", Color color = Color::White());
    // A horizontal bar that fills from the left.
    static Image& FillBar(GameObject& parent, const std::string& name, const UiRect& rect,
                          const std::string& sprite = "progress_fill");
    // White bold text with a dark outline unless told otherwise.
    static UiText& Label(GameObject& parent, const std::string& name, const UiRect& rect, const std::string& text,
                         float fontSize, Color color = Color::White(), bool outline = true,
                         UiText::Alignment alignment = UiText::Alignment::MiddleCenter);
    // A pressable button: a transparent touch rect carrying the Button and its GButton
    // press effect, a "Shadow" below and the "Graphic" face (the tinted target) with an
    // optional "Icon" and "Label".
    static Button& MakeButton(GameObject& parent, const std::string& name, const UiRect& rect,
                              const ButtonStyle& style);
    // The face image of a button made by MakeButton.
    static Image* FaceOf(Button& button);
    static GameObject* FaceObjectOf(Button& button);

    static SwitchParts MakeSwitch(GameObject& parent, const std::string& name, const UiRect& rect,
                                  const std::string& caption, const std::string& sprite);

    // A pop-up: root canvas, dimmed backdrop that swallows touches, the card (the moveable
    // panel) with its title ribbon and, unless told otherwise, a round close button.
    static PopupFrame Popup(Scene& scene, const PopupDef& def, int sortingOrder);
};

}  // namespace pl
