#pragma once
// The house video network: the game's own rewarded videos, served locally. It behaves as
// an ad network's client does toward the adapter: a video loads a while after start-up,
// is used up by showing it and the next one loads a while after it closed; a shown video
// plays for its length, earns its reward at the end and waits on its end card until the
// viewer closes it (or closes itself after a while). Closing it before the end is the
// only way to skip it, and earns nothing.
//
// Threads: the network runs on a worker thread of its own and raises every notification
// there, as a network's client library does; the adapter's sink queues them for the main
// thread. Time is the engine's: each frame's Pump hands the worker the real frame time
// and waits until it has been taken in, so a test that steps frames sees the same
// notifications on the same frames every run, and nothing ever sleeps.
//
// Notifications in the order the adapter relies on:
//   show:      availability false, opened, started
//   the end:   ended, rewarded
//   close:     closed (exactly one of closed or show failed follows every show)
//   failure:   show failed
//
// For scripts and tests the next video's result can be forced (ForceNextOutcome): it then
// ends at once, without playing its length. ForceAvailable(false) holds the network empty
// until ForceAvailable(true) loads a video at once.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/RewardedVideoProvider.h"

namespace pl {

struct HouseVideoNetworkDef {
    float videoSeconds = 15;   // the clip's length: the reward is earned at its end
    float loadSeconds = 2;     // from start-up to the first video
    float reloadSeconds = 3;   // from a close or a failure to the next video
    float endCardSeconds = 4;  // the end card closes itself this long after the end; < 0: never
};

// The build's choice of video network and its timings, from the environment:
//   PEBBLE_LOFT_ADS                 "house" (default) or "none"
//   PEBBLE_LOFT_AD_VIDEO_SECONDS    length of a video (1 to 120)
//   PEBBLE_LOFT_AD_LOAD_SECONDS     start-up to the first video (0 to 600)
//   PEBBLE_LOFT_AD_RELOAD_SECONDS   a close to the next video (0 to 600)
//   PEBBLE_LOFT_AD_END_CARD_SECONDS the end card closes itself (-1: never, up to 600)
// A value that does not parse or is out of range keeps its default, with a warning.
struct HouseVideoSettings {
    bool enabled = true;
    HouseVideoNetworkDef def;

    using Lookup = std::function<const char*(const char* variable)>;
    static HouseVideoSettings Read(const Lookup& env, std::vector<std::string>& warnings);
};

class HouseVideoNetwork final : public RewardedVideoProvider {
public:
    static constexpr const char* kVersion = "house videos 1.0";

    enum class Outcome { Rewarded, ClosedEarly, ShowFailed };
    // "rewarded", "closed_early", "show_failed"; false for anything else.
    static bool ParseOutcome(const std::string& text, Outcome& out);
    static const char* OutcomeName(Outcome outcome);

    // What the viewer sees, for the player that draws the clip.
    struct Playback {
        bool playing = false;
        bool ended = false;  // the reward is earned; the end card shows
        double elapsed = 0;  // real seconds since it opened
        double length = 0;
    };

    explicit HouseVideoNetwork(HouseVideoNetworkDef def = {});
    ~HouseVideoNetwork() override;
    HouseVideoNetwork(const HouseVideoNetwork&) = delete;
    HouseVideoNetwork& operator=(const HouseVideoNetwork&) = delete;

    void Initialize(const std::string& appKey, Sink sink) override;
    void Detach() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;
    void OnAppPaused(bool paused) override;
    std::string Version() const override { return kVersion; }
    void Pump(double realSeconds) override;

    // The viewer's buttons.
    void Close();
    void Click();

    void ForceAvailable(bool available);
    void ForceNextOutcome(Outcome outcome);
    std::optional<Outcome> ForcedOutcome() const;
    // Held empty by ForceAvailable(false).
    bool HeldEmpty() const;

    Playback GetPlayback() const;
    const HouseVideoNetworkDef& Def() const { return def_; }
    int ShowRequests() const;

private:
    enum class Op { Advance, Show, Close, Click, Paused, ForceAvailable, ForceOutcome, Stop };
    struct Command {
        Op op = Op::Advance;
        double seconds = 0;
        bool flag = false;
        Outcome outcome = Outcome::Rewarded;
    };

    // Hands a command to the worker and waits until it has been carried out.
    void Run(Command command);
    void Work();
    // Worker side, called with the lock held; the sink is called with it released.
    void Carry(const Command& c, std::unique_lock<std::mutex>& lock);
    void Advance(double seconds, std::unique_lock<std::mutex>& lock);
    void StartShow(std::unique_lock<std::mutex>& lock);
    void EndShow(RewardedVideoNotice last, std::unique_lock<std::mutex>& lock);
    void SetAvailable(bool available, std::unique_lock<std::mutex>& lock);
    void Send(RewardedVideoNotice notice, bool available, std::unique_lock<std::mutex>& lock);

    const HouseVideoNetworkDef def_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Command> commands_;
    uint64_t posted_ = 0, carried_ = 0;
    std::thread worker_;

    Sink sink_;
    bool available_ = false;
    bool holdEmpty_ = false;
    double loadIn_ = -1;  // < 0: nothing loading
    bool appPaused_ = false;
    Playback playback_;
    std::optional<Outcome> forced_;
    int showRequests_ = 0;
};

}  // namespace pl
