#pragma once
// The rewarded-video adapter: lives on the "AdsAdapter" child of the AdsManager object,
// talks to the provider and keeps the state of the video being shown.
//
// Notifications reach it on any thread. The availability is stored where it arrives (one
// atomic boolean); everything else is queued and handled on the main thread in a later
// frame's Update, each in one step. The queue is shared with the provider's sink, so a
// late notification after the adapter is gone lands in a queue nobody reads, never in a
// freed object.
//
// One video at a time: from a successful show request until its Closed or ShowFailed the
// video is "in flight" and further requests are refused by the front.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/BaseAdsAdapter.h"
#include "services/RewardedVideoProvider.h"

namespace pl {

struct NativeAlert {
    std::string title;
    std::string message;
    std::string button;
};

struct NetworkAdsAdapterHooks {
    // Called before the result is handed to the caller.
    std::function<void()> resumeGame;
    std::function<void(const NativeAlert&)> showAlert;
};

class NetworkAdsAdapter : public BaseAdsAdapter {
public:
    explicit NetworkAdsAdapter(std::shared_ptr<RewardedVideoProvider> provider);
    ~NetworkAdsAdapter() override;

    // What the adapter calls back into; set before Init.
    void SetHooks(NetworkAdsAdapterHooks hooks) { hooks_ = std::move(hooks); }
    // Starts the provider with this platform's application key.
    void Init(const NetworkAdapterConfig& config, AdsPlatform platform) override;

    // Asks the provider; on a video, keeps callback and reason, asks it to show and
    // returns true. False (nothing kept) when the provider has none.
    bool ShowAdsReward(RewardCallback callback, const std::string& reason) override;
    // What the provider says right now (the front uses the last notification instead).
    bool IsRewardedVideoAvailable() const override;
    // The base loops, then the rewarded flag off again: the network loads its videos by
    // itself, so the rewarded loop makes one pass and ends.
    void StartAdsThread(const std::array<bool, kAdsTypes>& status) override;
    // The network needs no asking.
    void RequestRewardAds() override {}
    // The availability of the last notification; false until the first one.
    bool LastReportedAvailability() const;
    // The app sent to the background or back (the scene's lifecycle): the network is told.
    void OnApplicationPause(bool paused) override;

    bool VideoInFlight() const { return inFlight_; }
    bool HaveRewarded() const { return mHaveRewarded; }
    RewardedVideoProvider& Provider() { return *provider_; }

    // The sink handed to the provider; safe from any thread.
    RewardedVideoProvider::Sink MakeSink();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Inbox {
        std::mutex mutex;
        std::vector<RewardedVideoNotification> queue;
        std::atomic<bool> available{false};
    };

    void Handle(const RewardedVideoNotification& n);
    void OnClosed();
    void OnShowFailed();
    struct EndedVideo {
        RewardCallback callback;
        std::string reason;
        bool rewarded = false;
    };
    // Takes what the caller is owed and clears the video state before anyone is called, so
    // a callback that asks for the next video keeps that video's state intact.
    EndedVideo EndVideo();

    std::shared_ptr<RewardedVideoProvider> provider_;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    NetworkAdsAdapterHooks hooks_;
    bool inFlight_ = false;
    bool mHaveRewarded = false;
};

}  // namespace pl
