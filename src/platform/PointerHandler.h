#pragma once
// Pointer events from the UI router. Any component may implement this next to Component:
//   class PressEffect : public Component, public PointerHandler { ... };
//
// A touch goes to the nearest object at or above the touched graphic that carries an active,
// enabled component implementing this interface; every such component on that object gets
// the events. Down goes there when the finger lands; Up goes to the same object when the
// finger lifts, wherever it is; Click follows Up when the finger lifts over that same object.
#include "platform/MathTypes.h"
#include "platform/ObjectId.h"

namespace pl {

struct PointerEventData {
    Vec2 position{0, 0};       // screen pixels, origin bottom-left
    Vec2 pressPosition{0, 0};  // where the finger went down
    ObjectId hit;              // the graphic's object under the finger (null if none)
    ObjectId pressed;          // the object that received the down
};

class PointerHandler {
public:
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}

protected:
    PointerHandler() = default;
    ~PointerHandler() = default;
};

}  // namespace pl
