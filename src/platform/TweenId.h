#pragma once
// Handle to a tween, sequence or delayed call: a slot index plus the slot's generation
// when the tween was made. Generation 0 is the null handle. Once the tween has ended
// (completed, killed, or dropped because its target died) the handle is detectably
// invalid: TweenService::IsActive answers false, and a later tween in the same slot has
// another generation. Safe to keep, copy and compare after the end.
#include <cstdint>

namespace pl {

struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return !IsNull(); }
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

}  // namespace pl
