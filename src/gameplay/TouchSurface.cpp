/*
 * Forwards presses and lifts on this element to the GameManager, without the pointer's data.
 */
#include "gameplay/TouchSurface.h"

#include "gameplay/GameManager.h"

namespace pl {

void TouchSurface::OnPointerDown(const PointerEventData&) { GameManager::I().OnPointerDownTouchImage(); }

void TouchSurface::OnPointerUp(const PointerEventData&) { GameManager::I().OnPointerUpTouchImage(); }

}  // namespace pl
