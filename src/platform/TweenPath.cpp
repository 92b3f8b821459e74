/*
 * Turns a list of knots into a curve that can be walked by distance. Build keeps the distinct
 * knots and sums the chords between samples into cumulative_; PointAtDistance searches that table
 * for the segment and parameter to hand to Evaluate. Both lookups depend on the resolution_ the
 * table was built with.
 */
#include "platform/TweenPath.h"

#include <algorithm>

namespace pl {

void TweenPath::Reserve(size_t knots, int resolution) {
    knots_.reserve(knots);
    const size_t res = size_t(std::max(resolution, 1));
    // Each segment adds res samples to the leading zero: 3 knots at resolution 10 need 21 entries.
    cumulative_.reserve(knots > 1 ? (knots - 1) * res + 1 : 1);
}

void TweenPath::Build(std::span<const Vec3> knots, PathType type, int resolution) {
    type_ = type;
    resolution_ = std::max(resolution, 1);
    knots_.clear();
    for (const Vec3& k : knots) {
        if (knots_.empty() || glm::length(k - knots_.back()) > 1e-6f) knots_.push_back(k);
    }
    cumulative_.clear();
    if (knots_.empty()) return;
    cumulative_.push_back(0);
    float total = 0;
    for (size_t s = 0; s + 1 < knots_.size(); ++s) {
        Vec3 prev = knots_[s];
        for (int i = 1; i <= resolution_; ++i) {
            // The last sample takes the knot itself, so rounding in Evaluate cannot shift it.
            const Vec3 p = i == resolution_ ? knots_[s + 1] : Evaluate(s, float(i) / float(resolution_));
            total += glm::length(p - prev);
            cumulative_.push_back(total);
            prev = p;
        }
    }
}

float TweenPath::KnotDistance(size_t i) const {
    if (cumulative_.empty()) return 0;
    // Knot 2 at resolution 10 is entry 20; an index past the last knot gives the whole length.
    const size_t k = std::min(i * size_t(resolution_), cumulative_.size() - 1);
    return cumulative_[k];
}

Vec3 TweenPath::Evaluate(size_t segment, float t) const {
    const Vec3& p1 = knots_[segment];
    const Vec3& p2 = knots_[segment + 1];
    if (type_ == PathType::Linear) return p1 + (p2 - p1) * t;
    const Vec3 p0 = segment > 0 ? knots_[segment - 1] : 2.0f * p1 - p2;
    const Vec3 p3 = segment + 2 < knots_.size() ? knots_[segment + 2] : 2.0f * p2 - p1;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The cubic reduces to p1 at t = 0 and p2 at t = 1, so neighbouring segments join at their
    // knot.
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vec3 TweenPath::PointAtDistance(float distance) const {
    if (knots_.empty()) return Vec3{0, 0, 0};
    if (knots_.size() == 1 || distance <= 0) return knots_.front();
    if (distance >= Length()) return knots_.back();
    // First sample at or beyond the distance; the walk is inside the sample step before it.
    const auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
    // At least 1, because entry k - 1 is read next.
    const size_t k = size_t(std::max<std::ptrdiff_t>(it - cumulative_.begin(), 1));
    const float a = cumulative_[k - 1];
    const float b = cumulative_[k];
    const float f = b > a ? (distance - a) / (b - a) : 0;
    // With resolution 10, k = 14 and f = 0.5, step 13 lies in segment 1 and t is (3 + 0.5) / 10 =
    // 0.35.
    const size_t step = k - 1;
    const size_t segment = step / size_t(resolution_);
    const float t = (float(step % size_t(resolution_)) + f) / float(resolution_);
    return Evaluate(segment, t);
}

}  // namespace pl
