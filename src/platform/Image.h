#pragma once
// A sprite drawn over the element's rect. An empty sprite name draws a plain quad in the
// image's colour. Sprites and their nine-slice borders come from sprites/index.json; the
// renderer resolves the name.
#include <string>

#include "platform/Graphic.h"

namespace pl {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;
    Type type = Type::Simple;
    // Used when type is Filled: the visible share of the picture, from 0 to 1.
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    // Radial fills only: the direction the fill grows in.
    bool fillClockwise = true;
    // Fit the picture inside the rect at its own aspect ratio instead of stretching it (the
    // renderer knows the picture's size). Touches still use the whole rect.
    bool preserveAspect = false;
};

}  // namespace pl
