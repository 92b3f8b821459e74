#include "platform/EngineClock.h"

namespace pl {

void EngineClock::BeginFrame(float realDt) {
    if (realDt < 0) realDt = 0;
    // A frame longer than a quarter second (a stall, a breakpoint) is clamped so that
    // game-time steps stay sane; real time keeps the true delta.
    const float gameDt = (realDt > 0.25f ? 0.25f : realDt) * timeScale_;
    ++frameCount_;
    unscaledDeltaTime_ = realDt;
    unscaledTime_ += realDt;
    deltaTime_ = gameDt;
    time_ += gameDt;
}

}  // namespace pl
