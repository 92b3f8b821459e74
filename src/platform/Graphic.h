#pragma once
// Base of every UI element that occupies its rect on screen: a colour and whether it takes
// touches. The element's rect comes from the RectTransform on the same object (or the
// parent's whole rect without one).
#include "platform/Component.h"
#include "platform/MathTypes.h"

namespace pl {

class Graphic : public Component {
public:
    Color color = Color::White();
    // Touches that land on the rect stop here (and go to the nearest pointer handler at or
    // above this object) instead of reaching what lies below.
    bool raycastTarget = true;

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // Sets red, green and blue and keeps the alpha.
    void SetColorKeepAlpha(const Color& c) { color = c.WithAlpha(color.a); }

    // False for graphics that only take touches.
    virtual bool Draws() const { return true; }

    // Multiplied with `color` when drawn. A Button that targets this graphic writes its
    // state colour here; leave it alone otherwise.
    const Color& Tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }

private:
    Color tint_ = Color::White();
};

}  // namespace pl
