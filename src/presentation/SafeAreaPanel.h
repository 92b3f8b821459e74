#pragma once
// Fits a panel to the device's safe area when it starts, so that its children stay clear of
// a notch or a system bar. On a screen without cut-outs the panel keeps its anchors.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace pl {

class Canvas;
class RectTransform;

class SafeAreaPanel : public Component {
public:
    // The panel to fit; the RectTransform on this object when left empty.
    Ref<RectTransform> m_panel;
    // Found above the panel at start.
    Ref<Canvas> canvas;

    // Fits the panel now (Start does it once by itself).
    void Apply();

protected:
    void Start() override { Apply(); }
};

}  // namespace pl
