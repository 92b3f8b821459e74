#pragma once
// A provider that plays pretend rewarded videos, for tests and scripted runs. A video runs
// on the real frame time handed to Pump (the game's own time is stopped while it plays)
// and sends the notifications a network would, in the network's order:
//   show:    availability false, opened, started
//   watched: ended, rewarded (at the video's length)
//   closed:  closed (when the viewer closes it; before the length there is no reward)
// Main thread only: it calls the sink from ShowRewardedVideo and Pump.
#include <string>

#include "services/RewardedVideoProvider.h"

namespace pl {

struct SimulatedVideoDef {
    float lengthSeconds = 15;       // real seconds until the video ends and earns the reward
    float closeAfterSeconds = 16;   // the viewer closes it this long after it opened
    float clickAfterSeconds = -1;   // negative: never clicked
    bool failToShow = false;        // the network reports a video but cannot show it
    float reloadSeconds = -1;       // the next video is ready this long after a close; negative: never
    bool availableAtStart = false;  // loaded (and reported) when initialised
};

class SimulatedRewardedVideoProvider final : public RewardedVideoProvider {
public:
    static constexpr const char* kVersion = "simulated 1.0";

    explicit SimulatedRewardedVideoProvider(SimulatedVideoDef def = {}) : def_(def) {}

    void SetDef(const SimulatedVideoDef& def) { def_ = def; }
    const SimulatedVideoDef& Def() const { return def_; }
    // Loads or drops the video; `notify` false leaves the front uninformed, as when a
    // network holds a video it has not announced yet.
    void SetAvailable(bool available, bool notify = true);

    bool Playing() const { return playing_; }
    int ShowRequests() const { return showRequests_; }
    bool AppPaused() const { return appPaused_; }
    const std::string& AppKey() const { return appKey_; }

    void Initialize(const std::string& appKey, Sink sink) override;
    void Detach() override { sink_ = nullptr; }
    bool IsRewardedVideoAvailable() override { return available_; }
    void ShowRewardedVideo() override;
    void OnAppPaused(bool paused) override { appPaused_ = paused; }
    std::string Version() const override { return kVersion; }
    void Pump(double realSeconds) override;

private:
    void Send(RewardedVideoNotice notice, bool available = false);

    SimulatedVideoDef def_;
    Sink sink_;
    std::string appKey_;
    bool available_ = false;
    bool playing_ = false;
    bool ended_ = false;
    bool clicked_ = false;
    bool appPaused_ = false;
    double elapsed_ = 0;
    double reloadIn_ = -1;
    int showRequests_ = 0;
};

}  // namespace pl
