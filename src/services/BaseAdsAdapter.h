#pragma once
// The generic ad-network adapter: what every network's adapter shares, chiefly one request
// loop per ad format. A loop is a step routine on the adapter's object (so it dies with
// it), started and stopped by StartAdsThread; one pass asks the network for a video unless
// one is on screen, ready or on its way, and then waits:
//   2.3 s   while a video shows, is available or is downloading (then looks again),
//   6 s     after a load error, before the pass's closing wait,
//   2 s     between passes.
// The waits are game time, so the loop stands still while a video pauses the game. Before
// each pass the loop checks that its format is still enabled and ends for good if not.
//
// Only the rewarded-video format is used by this game; the network's adapter turns its
// loop's flag off again at once (the network loads rewarded videos by itself), so that
// loop makes its first pass and ends.
#include <array>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "services/NetworkAdapterConfig.h"

namespace pl {

class BaseAdsAdapter : public Component {
public:
    // The values are the formats' indices in the flag and loop arrays.
    enum class AdsType { Banner = 0, Interstitial = 1, RewardedVideo = 2, NUM = 3 };
    enum class AdsLoadState { Idle = 0, Downloading = 1, Loaded = 2, Error = 3 };
    static constexpr int kAdsTypes = int(AdsType::NUM);

    static constexpr float kBusyWait = 2.3f;
    static constexpr float kErrorWait = 6.0f;
    static constexpr float kPassWait = 2.0f;

    using RewardCallback = std::function<void(bool rewarded)>;

    // Keeps the configuration and marks the adapter ready; a network's adapter also
    // starts its network here.
    virtual void Init(const NetworkAdapterConfig& config, AdsPlatform platform);
    bool Inited() const { return mInited; }
    const NetworkAdapterConfig& Config() const { return mConfig; }

    // Keeps the caller's callback and reason and answers whether a video started: the base
    // has no network, so none does.
    virtual bool ShowAdsReward(RewardCallback callback, const std::string& reason);
    virtual void ResetRewardReason() { mRewardReason.clear(); }
    // What a network reports about a request it was given (`result`: it found an ad);
    // the base asks nothing, so it has nothing to do.
    virtual void AdsRequestCallback(AdsType type, bool result);

    // Compares each requested flag (banner, interstitial, rewarded) with the current one: a
    // flag turning on starts that format's loop, whose first pass runs inside this call; a
    // flag turning off stops the running loop.
    virtual void StartAdsThread(const std::array<bool, kAdsTypes>& status);

    virtual bool IsRewardedVideoAvailable() const { return false; }
    virtual AdsLoadState RewardedVideoLoadState() const { return AdsLoadState::Idle; }
    // Asks the network for a rewarded video; the base asks nothing.
    virtual void RequestRewardAds() {}
    // A video of this adapter is on screen.
    bool RewardedVideoShowing() const { return mRewardedVideoShowing; }
    const std::string& RewardReason() const { return mRewardReason; }

    bool AdsEnabled(AdsType type) const { return mAdsEnable[size_t(type)]; }
    bool RequestLoopRunning(AdsType type) const;
    // How many passes the format's loops have made (it never goes back), for the driver and tests.
    int RequestPasses(AdsType type) const { return passes_[size_t(type)]; }

protected:
    bool mInited = false;
    NetworkAdapterConfig mConfig;
    std::array<bool, kAdsTypes> mAdsEnable{};
    RewardCallback mVideoRewardCallback;
    std::string mRewardReason;
    bool mRewardedVideoShowing = false;

private:
    Routine CRAutoRequestThread(AdsType type);

    std::array<RoutineId, kAdsTypes> mAdsThreadHolder{};
    std::array<int, kAdsTypes> passes_{};
};

}  // namespace pl
