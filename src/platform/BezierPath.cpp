/*
 * Places points on a chain of cubic segments by fraction of its measured length. A local query
 * brings the table of running lengths up to date, finds the segment whose share contains t and
 * evaluates that segment's cubic; the world query then passes the result through the object's
 * transform. The table is a cache filled from const methods, so replacing the anchors has to mark
 * it stale. Anchors can also be read from JSON by a static function that works on the caller's
 * list, not on a path.
 */
#include "platform/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/Json.h"
#include "platform/Transform.h"

namespace pl {

namespace {

// De Casteljau's steps rather than the Bernstein sum: a segment whose points coincide
// then stays exactly on them, so a chain with no length measures exactly zero.
Vec3 Lerp(const Vec3& a, const Vec3& b, float u) { return a + (b - a) * u; }

Vec3 Cubic(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    const Vec3 a = Lerp(p0, p1, u), b = Lerp(p1, p2, u), c = Lerp(p2, p3, u);
    return Lerp(Lerp(a, b, u), Lerp(b, c, u), u);
}

std::optional<Vec3> ReadPoint(const Json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        const Json& c = v[size_t(i)];
        if (!c.is_number()) return std::nullopt;
        out[i] = c.get<float>();
        // Tested after the conversion because a number such as 1e60 is finite in JSON but does not
        // fit a float. One infinite coordinate would spoil the total length and with it every
        // share.
        if (!std::isfinite(out[i])) return std::nullopt;
    }
    return out;
}

}  // namespace

BezierPath::BezierPath(std::vector<BezierAnchor> anchors) : anchors_(std::move(anchors)) {}

void BezierPath::SetAnchors(std::vector<BezierAnchor> anchors) {
    anchors_ = std::move(anchors);
    measured_ = false;
}

// The caller must keep segment + 1 below the number of anchors; nothing here checks it. Handles
// are offsets, so each is added to its own anchor to get a control point: an anchor at (4, 6, 0)
// with handleIn (-1, -1, 0) gives (3, 5, 0).
Vec3 BezierPath::SegmentPoint(size_t segment, float u) const {
    const BezierAnchor& a = anchors_[segment];
    const BezierAnchor& b = anchors_[segment + 1];
    return Cubic(a.position, a.position + a.handleOut, b.position + b.handleIn, b.position, u);
}

void BezierPath::Measure() const {
    if (measured_) return;
    cumulative_.clear();
    float sum = 0;
    // Written as s + 1 < size because size - 1 would wrap around on an empty list. With no anchors
    // or just one, the table stays empty and the length is zero.
    for (size_t s = 0; s + 1 < anchors_.size(); ++s) {
        Vec3 prev = anchors_[s].position;
        for (int i = 1; i <= kLengthSamples; ++i) {
            const Vec3 p = SegmentPoint(s, float(i) / float(kLengthSamples));
            sum += glm::length(p - prev);
            prev = p;
        }
        cumulative_.push_back(sum);
    }
    measured_ = true;
}

float BezierPath::Length() const {
    Measure();
    return cumulative_.empty() ? 0 : cumulative_.back();
}

Vec3 BezierPath::GetLocalPointAt(float t) const {
    if (anchors_.empty()) return Vec3{0, 0, 0};
    // NaN lands on the first anchor with the fractions below zero.
    if (!(t > 0)) return anchors_.front().position;
    if (t >= 1) return anchors_.back().position;
    const float total = Length();
    // Guards the divisions below: with a zero total the shares would be NaN. The negated test also
    // catches a total that is itself NaN.
    if (!(total > 0)) return anchors_.front().position;
    float before = 0;  // share of the length up to the segment's start
    for (size_t s = 0; s < cumulative_.size(); ++s) {
        // With segment lengths 2 and 6 the table holds 2 and 8, so the shares end at 0.25 and 1.
        // For t = 0.625 the second segment is taken at (0.625 - 0.25) / 0.75 = 0.5. A t of exactly
        // 0.25 also goes to the second segment, at parameter 0, which is the shared anchor.
        const float after = cumulative_[s] / total;
        // A segment of no length never takes a fraction: its share is empty.
        if (after > t) return SegmentPoint(s, (t - before) / (after - before));
        before = after;
    }
    // Rounding can leave the last share a hair below a t just under 1.
    return anchors_.back().position;
}

Vec3 BezierPath::GetPointAt(float t) const { return transform().TransformPoint(GetLocalPointAt(t)); }

bool BezierPath::ReadAnchors(const Json& data, std::vector<BezierAnchor>& out, std::string& why) {
    if (!data.is_array()) {
        why = "\"anchors\" must be a list";
        return false;
    }
    // Collected in a local list and moved out at the end, so a bad entry halfway through leaves
    // the caller's list as it was.
    std::vector<BezierAnchor> read;
    for (size_t i = 0; i < data.size(); ++i) {
        const Json& entry = data[i];
        const std::string where = "anchor " + std::to_string(i);
        if (!entry.is_object()) {
            why = where + " must be an object";
            return false;
        }
        BezierAnchor anchor;
        const auto position = entry.find("position");
        if (position == entry.end() || !ReadPoint(*position)) {
            why = where + ": \"position\" must be [x, y, z]";
            return false;
        }
        anchor.position = *ReadPoint(*position);
        for (auto [key, field] : {std::pair{"in", &anchor.handleIn}, std::pair{"out", &anchor.handleOut}}) {
            const auto it = entry.find(key);
            // An absent handle keeps its zero offset, but a key that is present must hold a valid
            // point: null is an error, not a default.
            if (it == entry.end()) continue;
            const auto p = ReadPoint(*it);
            if (!p) {
                why = where + ": \"" + std::string(key) + "\" must be [x, y, z]";
                return false;
            }
            *field = *p;
        }
        read.push_back(anchor);
    }
    out = std::move(read);
    return true;
}

}  // namespace pl
