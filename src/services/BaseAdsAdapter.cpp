/*
 * Runs one request loop per ad format and keeps the state a network's adapter builds on.
 * StartAdsThread records a format's flag and starts or stops its loop; the loop reads that same
 * flag to decide whether to go on, and reaches the network only through virtual methods that a
 * derived adapter overrides.
 */
#include "services/BaseAdsAdapter.h"

#include "platform/RoutineRunner.h"
#include "platform/Scene.h"

namespace pl {

void BaseAdsAdapter::Init(const NetworkAdapterConfig& config, AdsPlatform) {
    mConfig = config;
    mInited = true;
}

bool BaseAdsAdapter::ShowAdsReward(RewardCallback callback, const std::string& reason) {
    mVideoRewardCallback = std::move(callback);
    mRewardReason = reason;
    return false;
}

void BaseAdsAdapter::AdsRequestCallback(AdsType, bool) {}

void BaseAdsAdapter::StartAdsThread(const std::array<bool, kAdsTypes>& status) {
    for (int i = 0; i < kAdsTypes; ++i) {
        // Skipping an unchanged flag keeps a repeated call from starting a second loop for the
        // same format.
        if (status[size_t(i)] == mAdsEnable[size_t(i)]) continue;
        // Set before the loop starts, because the first pass tests this flag inside StartRoutine
        // and would end at once on false.
        mAdsEnable[size_t(i)] = status[size_t(i)];
        RoutineId& loop = mAdsThreadHolder[size_t(i)];
        if (status[size_t(i)]) {
            loop = StartRoutine(CRAutoRequestThread(AdsType(i)));
        } else {
            scene().Routines().Stop(loop);
            loop = {};
        }
    }
}

bool BaseAdsAdapter::RequestLoopRunning(AdsType type) const {
    return scene().Routines().IsRunning(mAdsThreadHolder[size_t(type)]);
}

Routine BaseAdsAdapter::CRAutoRequestThread(AdsType type) {
    // Only the rewarded format asks anything of the network here; a banner or interstitial
    // loop of this game would pass without a request.
    const bool rewarded = type == AdsType::RewardedVideo;
    while (mAdsEnable[size_t(type)]) {
        ++passes_[size_t(type)];
        while (rewarded && RewardedVideoShowing()) co_await WaitSeconds{kBusyWait};
        while (rewarded && IsRewardedVideoAvailable()) co_await WaitSeconds{kBusyWait};
        if (rewarded) RequestRewardAds();
        while (rewarded && RewardedVideoLoadState() == AdsLoadState::Downloading) co_await WaitSeconds{kBusyWait};
        // With the pass wait below, the next pass comes 6 + 2 = 8 s after an error is seen.
        if (rewarded && RewardedVideoLoadState() == AdsLoadState::Error) co_await WaitSeconds{kErrorWait};
        co_await WaitSeconds{kPassWait};
    }
}

}  // namespace pl
