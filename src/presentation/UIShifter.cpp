/*
 * Lowers the listed elements once at start, by a distance chosen from the safe area's height.
 */
#include "presentation/UIShifter.h"

#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "presentation/DeviceSafeArea.h"

namespace pl {

void UIShifter::Start() {
    // With no area set, Get returns the screen's own height, so the exact comparison holds.
    const float shift = DeviceSafeArea::I().Get(scene()).height != scene().ScreenSize().y ? kNotchShift : kPlainShift;
    for (const Ref<RectTransform>& ref : uiNeedShift) {
        if (RectTransform* r = ref.Get()) r->anchoredPosition.y -= shift;
    }
}

}  // namespace pl
