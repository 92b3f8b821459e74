#include "platform/TweenPathDriver.h"

#include <algorithm>
#include <utility>

namespace pl {

TweenPathDriver::TweenPathDriver(Getter<Vec3> get, Setter<Vec3> set, PathDef def, bool relative,
                                 Setter<Quat> orient)
    : get_(std::move(get)), set_(std::move(set)), orient_(std::move(orient)), def_(std::move(def)),
      relative_(relative) {
    // Pay for the path's storage now, so that starting it later in a frame does not allocate.
    knots_.reserve(def_.points.size() + 1);
    path_.Reserve(def_.points.size() + 1, def_.resolution);
}

void TweenPathDriver::Capture() {
    const Vec3 start = get_();
    knots_.clear();
    knots_.push_back(start);
    for (const Vec3& p : def_.points) knots_.push_back(relative_ ? start + p : p);
    path_.Build(knots_, def_.type, def_.resolution);
}

void TweenPathDriver::Apply(float e) {
    const float u = std::clamp(e, 0.0f, 1.0f);
    set_(path_.PointAtFraction(u));
    if (!def_.orientToPath || !orient_) return;
    const float ahead = std::clamp(def_.lookAhead, 1e-4f, 1.0f);
    const float a = std::max(0.0f, std::min(u, 1.0f - ahead));
    const Vec3 dir = path_.PointAtFraction(a + ahead) - path_.PointAtFraction(a);
    // A path that has not moved (one point) keeps whatever rotation the target has.
    if (glm::length(dir) > 1e-6f) orient_(LookRotation(dir));
}

}  // namespace pl
