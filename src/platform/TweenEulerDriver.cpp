/*
 * Capture reads the start rotation and works out the end as a quaternion or as Euler angles,
 * whichever mode_ calls for; Apply blends that same pair.
 */
#include "platform/TweenEulerDriver.h"

#include <utility>

namespace pl {

TweenEulerDriver::TweenEulerDriver(Getter<Quat> get, Setter<Quat> set, Vec3 endDegrees, RotateMode mode,
                                   bool relative)
    : get_(std::move(get)), set_(std::move(set)), endDegrees_(endDegrees), mode_(mode), relative_(relative) {}

void TweenEulerDriver::Capture() {
    fromQ_ = get_();
    if (mode_ == RotateMode::Shortest) {
        const Quat end = EulerDegrees(endDegrees_);
        toQ_ = relative_ ? fromQ_ * end : end;
    } else {
        fromE_ = ToEulerDegrees(fromQ_);
        toE_ = relative_ ? fromE_ + endDegrees_ : endDegrees_;
    }
}

void TweenEulerDriver::Apply(float e) {
    if (mode_ == RotateMode::Shortest) {
        set_(glm::slerp(fromQ_, toQ_, e));
    } else {
        // From 0 to 360 about Y, e = 0.5 gives 180 degrees, where a slerp would see equal ends.
        set_(EulerDegrees(fromE_ + (toE_ - fromE_) * e));
    }
}

}  // namespace pl
