#pragma once
// Drives only the alpha of a colour. The colour is read again on every write, so a tint
// changed by other code while the fade runs is kept.
#include "platform/TweenDef.h"
#include "platform/TweenDriver.h"

namespace pl {

class TweenFadeDriver final : public TweenDriver {
public:
    TweenFadeDriver(Getter<Color> get, Setter<Color> set, float endAlpha, bool relative);

    void Capture() override;
    void Apply(float e) override;

private:
    Getter<Color> get_;
    Setter<Color> set_;
    float endAlpha_;
    bool relative_;
    float from_ = 0;
    float to_ = 0;
};

}  // namespace pl
