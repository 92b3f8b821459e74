#pragma once
// The engine clock. The main loop (or a test) feeds one real frame delta per frame; game
// time advances by that delta times the time scale, so a time scale of 0 stops everything
// that runs in game time while real-time tweens and waits go on.
#include <cstdint>

namespace pl {

class EngineClock {
public:
    void BeginFrame(float realDt);

    float time() const { return float(time_); }
    float deltaTime() const { return deltaTime_; }
    float unscaledTime() const { return float(unscaledTime_); }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double TimeExact() const { return time_; }
    double UnscaledTimeExact() const { return unscaledTime_; }
    int64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
    float fixedDeltaTime_ = 1.0f / 60.0f;
};

}  // namespace pl
