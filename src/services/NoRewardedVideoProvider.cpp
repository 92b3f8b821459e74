#include "services/NoRewardedVideoProvider.h"

namespace pl {

void NoRewardedVideoProvider::Initialize(const std::string&, Sink sink) {
    sink_ = std::move(sink);
    // Says so once, as a network with an empty inventory would.
    if (sink_) sink_({RewardedVideoNotice::AvailabilityChanged, false});
}

void NoRewardedVideoProvider::ShowRewardedVideo() {
    if (sink_) sink_({RewardedVideoNotice::ShowFailed});
}

}  // namespace pl
