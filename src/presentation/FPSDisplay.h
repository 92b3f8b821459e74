#pragma once
// Frame-rate readout for development builds: the smoothed frame rate, white, in the
// top-left corner below three empty lines (clear of the status bar). Put it on an object
// under a canvas; it makes its own label.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace pl {

class UiText;

class FPSDisplay : public Component {
public:
    // Seconds; moves a tenth of the way toward each frame's time, so one slow frame shows
    // as a dip rather than a flicker.
    float deltaTime = 0;

    // "\n\n\n(60 fps)".
    static std::string Format(float deltaTime);
    UiText* Label() const { return label_.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    Ref<UiText> label_;
};

}  // namespace pl
