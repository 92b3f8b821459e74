#include "services/NetworkAdsAdapter.h"

#include "platform/Assert.h"
#include "platform/Scene.h"
#include "services/TrackingManager.h"

namespace pl {

NetworkAdsAdapter::NetworkAdsAdapter(std::shared_ptr<RewardedVideoProvider> provider)
    : provider_(std::move(provider)) {
    PL_ASSERT(provider_ != nullptr && "Give the adapter a provider (NoRewardedVideoProvider when there is no network).");
}

NetworkAdsAdapter::~NetworkAdsAdapter() = default;

RewardedVideoProvider::Sink NetworkAdsAdapter::MakeSink() {
    return [inbox = inbox_](const RewardedVideoNotification& n) {
        if (n.notice == RewardedVideoNotice::AvailabilityChanged) inbox->available.store(n.available);
        // Availability changes are queued as well, only to be logged on the main thread.
        std::lock_guard lock(inbox->mutex);
        inbox->queue.push_back(n);
    };
}

void NetworkAdsAdapter::Init(const NetworkAdapterConfig& config, AdsPlatform platform) {
    BaseAdsAdapter::Init(config, platform);
    provider_->Initialize(config.AppIdFor(platform), MakeSink());
    scene().GetLog().Info("Rewarded video provider: " + provider_->Version());
}

void NetworkAdsAdapter::OnDestroy() {
    // Stops delivery; anything still on its way lands in the shared queue and is dropped.
    if (mInited) provider_->Detach();
}

bool NetworkAdsAdapter::IsRewardedVideoAvailable() const { return provider_->IsRewardedVideoAvailable(); }

void NetworkAdsAdapter::StartAdsThread(const std::array<bool, kAdsTypes>& status) {
    BaseAdsAdapter::StartAdsThread(status);
    mAdsEnable[size_t(AdsType::RewardedVideo)] = false;
}

bool NetworkAdsAdapter::LastReportedAvailability() const { return inbox_->available.load(); }

void NetworkAdsAdapter::OnApplicationPause(bool paused) { provider_->OnAppPaused(paused); }

bool NetworkAdsAdapter::ShowAdsReward(RewardCallback callback, const std::string& reason) {
    if (!mInited || inFlight_ || !provider_->IsRewardedVideoAvailable()) return false;
    BaseAdsAdapter::ShowAdsReward(std::move(callback), reason);
    // A reward that arrived after an earlier video's close must not count for this one.
    mHaveRewarded = false;
    inFlight_ = true;
    provider_->ShowRewardedVideo();
    return true;
}

void NetworkAdsAdapter::Update() {
    // Drain first, then pump: what the provider sends this frame is handled next frame,
    // as notifications from a network thread would be.
    std::vector<RewardedVideoNotification> pending;
    {
        std::lock_guard lock(inbox_->mutex);
        pending.swap(inbox_->queue);
    }
    for (const RewardedVideoNotification& n : pending) Handle(n);
    provider_->Pump(scene().Time().unscaledDeltaTime());
}

void NetworkAdsAdapter::Handle(const RewardedVideoNotification& n) {
    switch (n.notice) {
        case RewardedVideoNotice::AvailabilityChanged:
            scene().GetLog().Info(std::string("Rewarded video available: ") + (n.available ? "true" : "false"));
            break;
        case RewardedVideoNotice::Opened:
            TrackingManager::I().TrackAdsShow(TrackingManager::AdsType::RewardedVideo);
            mRewardedVideoShowing = true;
            mHaveRewarded = false;
            break;
        case RewardedVideoNotice::Started: break;
        case RewardedVideoNotice::Ended:
        case RewardedVideoNotice::Rewarded: mHaveRewarded = true; break;
        case RewardedVideoNotice::Clicked:
            TrackingManager::I().TrackAdsClick(TrackingManager::AdsType::RewardedVideo);
            break;
        case RewardedVideoNotice::Closed: OnClosed(); break;
        case RewardedVideoNotice::ShowFailed: OnShowFailed(); break;
    }
}

NetworkAdsAdapter::EndedVideo NetworkAdsAdapter::EndVideo() {
    EndedVideo ended{std::move(mVideoRewardCallback), std::move(mRewardReason), mHaveRewarded};
    mVideoRewardCallback = nullptr;
    ResetRewardReason();
    mHaveRewarded = false;
    mRewardedVideoShowing = false;
    inFlight_ = false;
    return ended;
}

void NetworkAdsAdapter::OnClosed() {
    if (!inFlight_) {
        // Not a video this game asked for: the game was never paused for it and nobody
        // waits for its result.
        scene().GetLog().Warning("Rewarded video closed while none was requested; ignored");
        mRewardedVideoShowing = false;
        return;
    }
    if (hooks_.resumeGame) hooks_.resumeGame();
    EndedVideo ended = EndVideo();
    TrackingManager::I().TrackAdsComplete(TrackingManager::AdsType::RewardedVideo, ended.reason);
    if (ended.callback) ended.callback(ended.rewarded);
}

void NetworkAdsAdapter::OnShowFailed() {
    if (!inFlight_) {
        scene().GetLog().Warning("Rewarded video show failed while none was requested; ignored");
        return;
    }
    if (hooks_.showAlert) {
        hooks_.showAlert({"Oops!", "There is no rewarded video available at this moment.", "OK"});
    }
    if (hooks_.resumeGame) hooks_.resumeGame();
    EndedVideo ended = EndVideo();
    if (ended.callback) ended.callback(false);
}

}  // namespace pl
