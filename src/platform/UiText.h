#pragma once
// A UI text label drawn inside the element's rect. Takes no touches unless asked to, so a
// button's caption does not swallow the button's presses.
#include <string>

#include "platform/Graphic.h"

namespace pl {

class UiText : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    UiText() { raycastTarget = false; }

    std::string text;
    // Canvas units (one line's height); the renderer gets it in pixels.
    float fontSize = 40;
    Alignment alignment = Alignment::MiddleCenter;
    bool bold = false;
    bool outline = false;
    Color outlineColor = Color::Black();
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    // Font file under fonts/; empty: the renderer's default face.
    std::string font;
};

}  // namespace pl
