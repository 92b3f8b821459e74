#pragma once
// The seam between the rewarded-video front and whatever supplies the videos: an ad
// network's client library on a phone, nothing at all in this build (NoRewardedVideoProvider),
// or a simulation that plays pretend videos in real time (SimulatedRewardedVideoProvider).
//
// Contract the adapter relies on:
//   - Every ShowRewardedVideo() is followed by exactly one Closed or ShowFailed.
//   - A video that earned its reward sends Rewarded or Ended before its Closed.
//   - Notifications may be sent from any thread; the sink is safe to call from any thread
//     and hands everything but the availability over to the main thread.
// Only the rewarded-video unit is ever initialised: the game shows no other ad format.
#include <functional>
#include <string>

namespace pl {

enum class RewardedVideoNotice {
    AvailabilityChanged,
    Opened,
    Started,
    Ended,
    Rewarded,
    Clicked,
    Closed,
    ShowFailed,
};

struct RewardedVideoNotification {
    RewardedVideoNotice notice = RewardedVideoNotice::Opened;
    bool available = false;  // AvailabilityChanged only
};

class RewardedVideoProvider {
public:
    using Sink = std::function<void(const RewardedVideoNotification&)>;

    virtual ~RewardedVideoProvider() = default;

    // Starts the rewarded-video unit with the build's application key and says where the
    // notifications go.
    virtual void Initialize(const std::string& appKey, Sink sink) = 0;
    // Stops delivery to the sink; the front is going away.
    virtual void Detach() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void OnAppPaused(bool paused) = 0;
    // For the start-up log line.
    virtual std::string Version() const = 0;
    // Called once a frame on the main thread with the real (unscaled) frame time. A client
    // that runs on its own threads has nothing to do here.
    virtual void Pump(double realSeconds) { (void)realSeconds; }
};

const char* RewardedVideoNoticeName(RewardedVideoNotice notice);

}  // namespace pl
