/*
 * Capture fixes the start and end alpha once; Apply writes their blend into the colour as it
 * stands at that moment.
 */
#include "platform/TweenFadeDriver.h"

#include <utility>

namespace pl {

TweenFadeDriver::TweenFadeDriver(Getter<Color> get, Setter<Color> set, float endAlpha, bool relative)
    : get_(std::move(get)), set_(std::move(set)), endAlpha_(endAlpha), relative_(relative) {}

void TweenFadeDriver::Capture() {
    from_ = get_().a;
    to_ = relative_ ? from_ + endAlpha_ : endAlpha_;
}

void TweenFadeDriver::Apply(float e) { set_(get_().WithAlpha(from_ + (to_ - from_) * e)); }

}  // namespace pl
