#include "gameplay/WingFlap.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace pl {

namespace {
constexpr float kTwoPi = 6.28318530718f;
// A beat shorter than this would alias with the frame rate and read as jitter.
constexpr float kShortestBeat = 0.05f;
}  // namespace

WingFlap::WingFlap(const WingFlapDef& def) : seconds_(std::max(def.seconds, kShortestBeat)) {}

void WingFlap::AddWing(GameObject& pivot, const Vec3& axis, float degrees) {
    const float length = glm::length(axis);
    wings_.push_back(Wing{pivot, length > 1e-6f ? axis / length : Vec3{0, 0, 1}, degrees});
    Pose();
}

void WingFlap::Restart() {
    phase_ = 0;
    Pose();
}

float WingFlap::Openness() const {
    // A cosine beat: the wings linger a little at both ends, as real ones seem to.
    return 0.5f * (1.0f - std::cos(kTwoPi * phase_ / seconds_));
}

void WingFlap::OnEnable() { Restart(); }

void WingFlap::Update() {
    phase_ = std::fmod(phase_ + scene().Time().deltaTime(), seconds_);
    Pose();
}

void WingFlap::Pose() {
    const float open = Openness();
    for (const Wing& wing : wings_) {
        if (GameObject* pivot = wing.pivot.Get()) {
            pivot->transform().SetLocalRotation(glm::angleAxis(wing.degrees * open * kDegToRad, wing.axis));
        }
    }
}

}  // namespace pl
