/*
 * Plays a pretend video as a small state machine: a show request uses up the loaded video and
 * starts the clock, and Pump advances it through click, end and close, then counts down to the
 * next load. State is updated before most notifications, so a sink that queries the provider sees
 * the new state.
 */
#include "services/SimulatedRewardedVideoProvider.h"

namespace pl {

void SimulatedRewardedVideoProvider::Send(RewardedVideoNotice notice, bool available) {
    if (sink_) sink_({notice, available});
}

void SimulatedRewardedVideoProvider::SetAvailable(bool available, bool notify) {
    available_ = available;
    // Cancels a pending reload, so it cannot later override this setting.
    reloadIn_ = -1;
    if (notify) Send(RewardedVideoNotice::AvailabilityChanged, available);
}

void SimulatedRewardedVideoProvider::Initialize(const std::string& appKey, Sink sink) {
    appKey_ = appKey;
    sink_ = std::move(sink);
    if (def_.availableAtStart) SetAvailable(true);
}

void SimulatedRewardedVideoProvider::ShowRewardedVideo() {
    ++showRequests_;
    // A request during playback fails without disturbing the running video.
    if (playing_ || !available_ || def_.failToShow) {
        Send(RewardedVideoNotice::ShowFailed);
        return;
    }
    // The loaded video is used up by showing it.
    available_ = false;
    Send(RewardedVideoNotice::AvailabilityChanged, false);
    playing_ = true;
    ended_ = false;
    clicked_ = false;
    elapsed_ = 0;
    Send(RewardedVideoNotice::Opened);
    Send(RewardedVideoNotice::Started);
}

void SimulatedRewardedVideoProvider::Pump(double realSeconds) {
    if (playing_) {
        elapsed_ += realSeconds;
        if (!clicked_ && def_.clickAfterSeconds >= 0 && elapsed_ >= def_.clickAfterSeconds) {
            clicked_ = true;
            Send(RewardedVideoNotice::Clicked);
        }
        // The second comparison matters when one long frame passes both times: with length 15 and
        // close 10, a jump to 20 must close without a reward.
        if (!ended_ && elapsed_ >= def_.lengthSeconds && def_.closeAfterSeconds >= def_.lengthSeconds) {
            ended_ = true;
            Send(RewardedVideoNotice::Ended);
            Send(RewardedVideoNotice::Rewarded);
        }
        if (elapsed_ >= def_.closeAfterSeconds) {
            playing_ = false;
            Send(RewardedVideoNotice::Closed);
            if (def_.reloadSeconds >= 0) reloadIn_ = def_.reloadSeconds;
        }
        return;
    }
    if (reloadIn_ >= 0) {
        reloadIn_ -= realSeconds;
        if (reloadIn_ <= 0) SetAvailable(true);
    }
}

}  // namespace pl
