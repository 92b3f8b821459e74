#pragma once
// The provider of a build without an ad network: it never has a video. It still keeps the
// provider's contract, so a show requested anyway ends in ShowFailed rather than leaving
// the game paused forever.
#include "services/RewardedVideoProvider.h"

namespace pl {

class NoRewardedVideoProvider final : public RewardedVideoProvider {
public:
    static constexpr const char* kVersion = "none (this build has no ad network)";

    void Initialize(const std::string& appKey, Sink sink) override;
    void Detach() override { sink_ = nullptr; }
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo() override;
    void OnAppPaused(bool) override {}
    std::string Version() const override { return kVersion; }

private:
    Sink sink_;
};

}  // namespace pl
