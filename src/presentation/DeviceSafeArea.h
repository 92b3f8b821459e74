#pragma once
// The part of the screen that no notch, rounded corner or system bar covers, in screen
// pixels (origin bottom-left). The window backend sets it when it knows it; until then, and
// on a device without cut-outs, it is the whole screen.
#include "platform/Rect.h"
#include "platform/Singleton.h"

namespace pl {

class Scene;

class DeviceSafeArea : public Singleton<DeviceSafeArea> {
public:
    void Set(const Rect& area) { area_ = area; }
    void Clear() { area_ = Rect{}; }
    // The safe area of `scene`'s screen: the area set, or the whole screen when none is.
    Rect Get(const Scene& scene) const;

private:
    Rect area_{};
};

}  // namespace pl
