#pragma once
// Marks one tray slot; slot i is where the i-th tray object rests.
#include "platform/Component.h"

namespace pl {

class ObjectHolder : public Component {};

}  // namespace pl
