/*
 * Turns builder calls into calls on the TweenService, which keeps the timeline under this
 * sequence's id; the builder stores nothing but the pointer and that id. Calls are forwarded at
 * once, so their order matters to Append and Join, which place parts relative to what is already
 * there. The service is not owned and must outlive the builder.
 */
#include "platform/Sequence.h"

#include <utility>

#include "platform/TweenService.h"

namespace pl {

Sequence& Sequence::Append(TweenId tween) {
    service_->SequenceAdd(id_, tween, TweenService::Placement::Append, 0);
    return *this;
}

Sequence& Sequence::Join(TweenId tween) {
    service_->SequenceAdd(id_, tween, TweenService::Placement::Join, 0);
    return *this;
}

Sequence& Sequence::Insert(float time, TweenId tween) {
    service_->SequenceAdd(id_, tween, TweenService::Placement::Insert, time);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The flag picks the side: false puts the gap at the end, true at the start.
    service_->SequenceInterval(id_, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    service_->SequenceInterval(id_, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    service_->SequenceAddCallback(id_, std::move(callback), TweenService::Placement::Append, 0);
    return *this;
}

Sequence& Sequence::InsertCallback(float time, TweenCallback callback) {
    service_->SequenceAddCallback(id_, std::move(callback), TweenService::Placement::Insert, time);
    return *this;
}

float Sequence::Duration() const { return float(service_->SequenceDuration(id_)); }

}  // namespace pl
