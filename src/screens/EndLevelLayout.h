#pragma once
// Widget builders shared by the end-of-level pop-ups (clear, fail, star multiplier, pack
// progress, new pack), so that the five panels share one look: a dimmed backdrop, a light
// panel with a ribbon title, chunky sprite buttons with a caption or an icon. Everything is
// placed in the 1080x1920 reference units of the canvas.
#include <string>

#include "platform/MathTypes.h"

namespace pl {

class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class GameState;
class Image;
class RectTransform;
class Scene;
class UiText;

class EndLevelLayout {
public:
    // Above every screen (0) and below the input shield's canvas.
    static constexpr int kSortingOrder = 100;

    struct PopupDef {
        std::string name;            // the root's name, which is also the pop-up's name
        Vec2 panelSize{900, 1100};
        std::string title;           // drawn on the ribbon over the panel's top edge
        std::string panelSprite = "panel_light";
        Color ribbon{0.98f, 0.55f, 0.20f, 1};
    };
    struct PopupParts {
        GameObject* root = nullptr;
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        Image* background = nullptr;
        RectTransform* panel = nullptr;  // the moveable panel, parent of the content
    };
    // Root, canvas, fade group, backdrop, panel and title. Wire the pop-up component with
    // Attach once it is added.
    static PopupParts MakePopup(Scene& scene, const PopupDef& def);
    static void Attach(GameState& state, const PopupParts& parts);

    static GameObject& Rect(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size);
    static Image& Picture(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 pos,
                          Vec2 size, Color color = Color::White());
    static UiText& Label(GameObject& parent, const std::string& name, const std::string& text, Vec2 pos,
                         Vec2 size, float fontSize, Color color = Color::White());
    // A sprite button with a caption; an icon sprite, when given, sits left of the caption
    // (or alone in the middle when the caption is empty).
    static Button& MakeButton(GameObject& parent, const std::string& name, const std::string& sprite,
                              const std::string& caption, Vec2 pos, Vec2 size,
                              const std::string& icon = {});
    // A horizontal bar: back sprite with a filled child named `fillName`.
    static Image& ProgressBar(GameObject& parent, const std::string& fillName, Vec2 pos, Vec2 size);
};

}  // namespace pl
