#pragma once
// One thing for the renderer's 2D pass to draw, already laid out in screen pixels. The UI
// system emits them back to front, so drawing them in order is all a renderer has to do.
#include <string>

#include "platform/Image.h"
#include "platform/MathTypes.h"
#include "platform/ObjectId.h"
#include "platform/Rect.h"
#include "platform/UiText.h"

namespace pl {

struct UiDrawItem {
    enum class Kind { Image, Text };

    Kind kind = Kind::Image;
    ObjectId source;  // the element's scene object
    // Screen pixels, origin bottom-left: the element's rect before rotation. Its centre and
    // size are exact, with every scale above applied.
    Rect rect;
    // Counter-clockwise, about the rect's centre.
    float rotationDegrees = 0;
    // The graphic's colour times its button tint, with the alpha of every CanvasGroup above.
    Color color = Color::White();

    // Images.
    std::string sprite;  // empty: a plain quad in `color`
    Image::Type imageType = Image::Type::Simple;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    float fillAmount = 1;  // clamped to [0, 1]
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Texts.
    std::string text;
    float fontSizePixels = 0;
    UiText::Alignment alignment = UiText::Alignment::MiddleCenter;
    bool bold = false;
    bool outline = false;
    Color outlineColor = Color::Black();
    bool shadow = false;
    Color shadowColor = Color::Black();
    std::string font;
};

}  // namespace pl
