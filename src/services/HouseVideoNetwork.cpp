/*
 * Simulates a rewarded-video network as a small state machine on a worker thread. Public actions
 * become commands that Run queues and waits for; Work takes them in order and Carry applies them
 * to the shared state under mutex_. Two clocks move only through Advance: the countdown to the
 * next video and the playback of the current one. Changes go out through Send to the sink given to
 * Initialize. The getters skip the queue and read the state under the same mutex.
 */
#include "services/HouseVideoNetwork.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace pl {

HouseVideoSettings HouseVideoSettings::Read(const Lookup& env, std::vector<std::string>& warnings) {
    HouseVideoSettings out;
    if (const char* network = env("PEBBLE_LOFT_ADS"); network && *network) {
        const std::string v(network);
        if (v == "none") {
            out.enabled = false;
        } else if (v != "house") {
            warnings.push_back("PEBBLE_LOFT_ADS is \"house\" or \"none\"; keeping house videos");
        }
    }
    // Reads one timing and replaces the default only if the whole text is a finite number in
    // range. "12.5" is taken; "12.5s" fails because text is left over, and "130" for the video
    // length fails the limit of 120, so 15 stays.
    const auto seconds = [&](const char* variable, float& into, float low, float high) {
        const char* text = env(variable);
        if (!text || !*text) return;
        char* end = nullptr;
        // strtod sets errno on overflow but never clears it, so an old error would otherwise
        // reject a good value.
        errno = 0;
        const double v = std::strtod(text, &end);
        if (errno != 0 || end == text || *end != '\0' || !std::isfinite(v) || v < low || v > high) {
            warnings.push_back(std::string(variable) + " must be seconds from " + std::to_string(int(low)) + " to " +
                               std::to_string(int(high)) + "; keeping " + std::to_string(into));
            return;
        }
        into = float(v);
    };
    seconds("PEBBLE_LOFT_AD_VIDEO_SECONDS", out.def.videoSeconds, 1, 120);
    seconds("PEBBLE_LOFT_AD_LOAD_SECONDS", out.def.loadSeconds, 0, 600);
    seconds("PEBBLE_LOFT_AD_RELOAD_SECONDS", out.def.reloadSeconds, 0, 600);
    // The range starts at -1 because a negative value means that the card never closes itself.
    seconds("PEBBLE_LOFT_AD_END_CARD_SECONDS", out.def.endCardSeconds, -1, 600);
    return out;
}

bool HouseVideoNetwork::ParseOutcome(const std::string& text, Outcome& out) {
    // Compares with OutcomeName so that the spellings live in one place. A new outcome must be
    // added to this list too. On no match, out is left untouched.
    for (Outcome o : {Outcome::Rewarded, Outcome::ClosedEarly, Outcome::ShowFailed}) {
        if (text == OutcomeName(o)) {
            out = o;
            return true;
        }
    }
    return false;
}

const char* HouseVideoNetwork::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Rewarded: return "rewarded";
        case Outcome::ClosedEarly: return "closed_early";
        case Outcome::ShowFailed: return "show_failed";
    }
    return "?";
}

HouseVideoNetwork::HouseVideoNetwork(HouseVideoNetworkDef def) : def_(def) {
    // Started in the body, not the initialiser list: worker_ is declared before the sink and
    // playback state, which the thread must find already initialised.
    worker_ = std::thread([this] { Work(); });
}

HouseVideoNetwork::~HouseVideoNetwork() {
    // Stop queues behind earlier commands and makes Work return, without which the join would wait
    // forever.
    Run(Command{.op = Op::Stop});
    worker_.join();
}

void HouseVideoNetwork::Run(Command command) {
    std::unique_lock lock(mutex_);
    commands_.push_back(command);
    // Commands are carried out in queue order, so a count is enough to find one's own: the fifth
    // command posted waits until carried_ reaches 5. Never call this from the sink, which runs on
    // the worker: it would wait for itself.
    const uint64_t ticket = ++posted_;
    wake_.notify_one();
    done_.wait(lock, [&] { return carried_ >= ticket; });
}

void HouseVideoNetwork::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return !commands_.empty(); });
        const Command c = commands_.front();
        commands_.pop_front();
        Carry(c, lock);
        // Counted only after Carry, so the caller wakes to a finished state change.
        ++carried_;
        done_.notify_all();
        if (c.op == Op::Stop) return;
    }
}

void HouseVideoNetwork::Send(RewardedVideoNotice notice, bool available, std::unique_lock<std::mutex>&) {
    // Without a sink, before Initialize or after Detach, the notice is dropped but the state still
    // changes.
    if (sink_) sink_({notice, available});
}

void HouseVideoNetwork::SetAvailable(bool available, std::unique_lock<std::mutex>& lock) {
    // Cancels a pending load even when availability stays the same; callers that want a new
    // countdown must set loadIn_ after this call.
    loadIn_ = -1;
    if (available_ == available) return;
    available_ = available;
    Send(RewardedVideoNotice::AvailabilityChanged, available, lock);
}

void HouseVideoNetwork::Carry(const Command& c, std::unique_lock<std::mutex>& lock) {
    switch (c.op) {
        case Op::Advance: Advance(c.seconds, lock); break;
        case Op::Show: StartShow(lock); break;
        case Op::Close:
            if (playback_.playing) EndShow(RewardedVideoNotice::Closed, lock);
            break;
        case Op::Click:
            if (playback_.playing) Send(RewardedVideoNotice::Clicked, false, lock);
            break;
        case Op::Paused: appPaused_ = c.flag; break;
        case Op::ForceAvailable:
            // Letting go during a video only lifts the hold; the usual reload countdown then
            // starts at its close.
            holdEmpty_ = !c.flag;
            // A video on screen is not taken away; the hold applies from its close on.
            if (!playback_.playing) SetAvailable(c.flag, lock);
            break;
        case Op::ForceOutcome: forced_ = c.outcome; break;
        case Op::Stop: sink_ = nullptr; break;
    }
}

void HouseVideoNetwork::StartShow(std::unique_lock<std::mutex>& lock) {
    ++showRequests_;
    const std::optional<Outcome> forced = forced_;
    // A forced outcome serves one show request and is spent even if that show fails for another
    // reason.
    forced_.reset();
    if (playback_.playing || !available_ || forced == Outcome::ShowFailed) {
        // A failed show still uses the loaded video up, as a broken one would be dropped.
        if (available_) SetAvailable(false, lock);
        Send(RewardedVideoNotice::ShowFailed, false, lock);
        // Also restarts a countdown already under way: a request made 0.5 s before the first video
        // is ready puts it off to the full 3 s by default.
        if (!holdEmpty_) loadIn_ = def_.reloadSeconds;
        return;
    }
    SetAvailable(false, lock);
    playback_ = Playback{.playing = true, .ended = false, .elapsed = 0, .length = def_.videoSeconds};
    Send(RewardedVideoNotice::Opened, false, lock);
    Send(RewardedVideoNotice::Started, false, lock);
    if (forced == Outcome::Rewarded) {
        // Puts playback in its finished state first, then sends the same notices as a video that
        // played out, all within this one command.
        playback_.ended = true;
        playback_.elapsed = playback_.length;
        Send(RewardedVideoNotice::Ended, false, lock);
        Send(RewardedVideoNotice::Rewarded, false, lock);
        EndShow(RewardedVideoNotice::Closed, lock);
    } else if (forced == Outcome::ClosedEarly) {
        EndShow(RewardedVideoNotice::Closed, lock);
    }
}

void HouseVideoNetwork::EndShow(RewardedVideoNotice last, std::unique_lock<std::mutex>& lock) {
    playback_.playing = false;
    Send(last, false, lock);
    if (!holdEmpty_) loadIn_ = def_.reloadSeconds;
}

// With the defaults, Ended and Rewarded go out once elapsed reaches 15 s and Closed at 15 + 4 = 19
// s; a single step of 20 s sends all three in that order. While the app is paused, neither
// playback nor loading moves.
void HouseVideoNetwork::Advance(double seconds, std::unique_lock<std::mutex>& lock) {
    if (appPaused_ || seconds <= 0) return;
    if (playback_.playing) {
        playback_.elapsed += seconds;
        if (!playback_.ended && playback_.elapsed >= playback_.length) {
            playback_.ended = true;
            Send(RewardedVideoNotice::Ended, false, lock);
            Send(RewardedVideoNotice::Rewarded, false, lock);
        }
        if (playback_.ended && def_.endCardSeconds >= 0 &&
            playback_.elapsed >= playback_.length + def_.endCardSeconds) {
            EndShow(RewardedVideoNotice::Closed, lock);
        }
        // Time spent on a video never counts toward loading, so the reload countdown begins with
        // the next step after the close.
        return;
    }
    // Zero still counts as loading: with a load time of 0 the video arrives on the first step with
    // positive time.
    if (loadIn_ >= 0 && !holdEmpty_) {
        loadIn_ -= seconds;
        if (loadIn_ <= 0) SetAvailable(true, lock);
    }
}

void HouseVideoNetwork::Initialize(const std::string&, Sink sink) {
    std::unique_lock lock(mutex_);
    sink_ = std::move(sink);
    // Starts the first countdown; until then loadIn_ is -1 and Advance loads nothing.
    loadIn_ = def_.loadSeconds;
}

void HouseVideoNetwork::Detach() {
    std::unique_lock lock(mutex_);
    sink_ = nullptr;
}

bool HouseVideoNetwork::IsRewardedVideoAvailable() {
    std::unique_lock lock(mutex_);
    return available_;
}

// Each of these returns only when the worker has carried the command out, including the notices it
// sends.
void HouseVideoNetwork::ShowRewardedVideo() { Run(Command{.op = Op::Show}); }
void HouseVideoNetwork::OnAppPaused(bool paused) { Run(Command{.op = Op::Paused, .flag = paused}); }
void HouseVideoNetwork::Pump(double realSeconds) { Run(Command{.op = Op::Advance, .seconds = realSeconds}); }
void HouseVideoNetwork::Close() { Run(Command{.op = Op::Close}); }
void HouseVideoNetwork::Click() { Run(Command{.op = Op::Click}); }
void HouseVideoNetwork::ForceAvailable(bool available) { Run(Command{.op = Op::ForceAvailable, .flag = available}); }
void HouseVideoNetwork::ForceNextOutcome(Outcome outcome) {
    Run(Command{.op = Op::ForceOutcome, .outcome = outcome});
}

std::optional<HouseVideoNetwork::Outcome> HouseVideoNetwork::ForcedOutcome() const {
    std::unique_lock lock(mutex_);
    return forced_;
}

bool HouseVideoNetwork::HeldEmpty() const {
    std::unique_lock lock(mutex_);
    return holdEmpty_;
}

// Returns a copy taken under the lock, so its fields belong to the same moment.
HouseVideoNetwork::Playback HouseVideoNetwork::GetPlayback() const {
    std::unique_lock lock(mutex_);
    return playback_;
}

int HouseVideoNetwork::ShowRequests() const {
    std::unique_lock lock(mutex_);
    return showRequests_;
}

}  // namespace pl
