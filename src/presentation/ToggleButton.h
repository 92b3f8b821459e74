#pragma once
// A switch button that shows one of two pictures. The layout binds the button's click to
// OnClicked; the screen calls UpdateStatus() when it opens so the picture matches the
// setting. The base class shows a state and does nothing else.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace pl {

class Image;

class ToggleButton : public Component {
public:
    Ref<Image> status;
    std::string onSprite;
    std::string offSprite;

    virtual void UpdateStatus(bool isOn);
    virtual void OnClicked() {}
    virtual void UpdateStatus() {}
};

}  // namespace pl
