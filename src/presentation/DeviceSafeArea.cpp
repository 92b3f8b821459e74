/*
 * An empty stored rectangle counts as unset, so the current screen size is read on each call.
 */
#include "presentation/DeviceSafeArea.h"

#include "platform/Scene.h"

namespace pl {

Rect DeviceSafeArea::Get(const Scene& scene) const {
    if (area_.Empty()) return Rect{0, 0, scene.ScreenSize().x, scene.ScreenSize().y};
    return area_;
}

}  // namespace pl
