// The house video network on its own (the notifications it raises, from which thread, on
// which frame) and behind the video front (the result contract a caller sees).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Scene.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "services/AdsManager.h"
#include "services/HouseVideoNetwork.h"

using namespace pl;

namespace {

using N = RewardedVideoNotice;

// Every notification with the thread it came from.
struct Recorder {
    // Guards both lists, which the sink fills from the network's own thread. They run in parallel:
    // threads[i] is the thread that raised got[i].
    std::mutex mutex;
    std::vector<RewardedVideoNotification> got;
    std::vector<std::thread::id> threads;
    RewardedVideoProvider::Sink Sink() {
        // The sink keeps a pointer to this recorder, so the recorder has to outlive the network.
        // The tests declare it first for that reason.
        return [this](const RewardedVideoNotification& n) {
            std::lock_guard lock(mutex);
            got.push_back(n);
            threads.push_back(std::this_thread::get_id());
        };
    }
    // Copies the notices out under the lock. Callers compare them straight after a call on the
    // network, so they depend on that call's notices having been delivered by the time it returns.
    std::vector<N> Notices() {
        std::lock_guard lock(mutex);
        std::vector<N> out;
        for (const auto& n : got) out.push_back(n.notice);
        return out;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        got.clear();
        threads.clear();
    }
};

// Short timings that fix the numbers used below: a video closes itself 3 + 1 = 4 s after it
// starts, and the next one is ready 2 s after that.
constexpr HouseVideoNetworkDef kQuick{.videoSeconds = 3, .loadSeconds = 1, .reloadSeconds = 2, .endCardSeconds = 1};

// Runs the network in whole steps of dt, so a length between steps is rounded up: 3.05 s takes 31
// steps, which is 3.1 s. The 1e-9 absorbs rounding in the sum; ten additions of 0.1 fall just
// short of 1, and without it Pump(network, 1) would take an eleventh step.
void Pump(HouseVideoNetwork& network, double seconds, double dt = 0.1) {
    for (double t = 0; t < seconds - 1e-9; t += dt) network.Pump(dt);
}

}  // namespace

TEST(HouseVideoNetwork, LoadsAfterItsDelayIsUsedUpByShowingAndReloadsAfterTheClose) {
    Recorder rec;
    HouseVideoNetwork network(kQuick);
    network.Initialize("key", rec.Sink());
    // Nine steps stop at 0.9 s, short of the 1 s load; two more reach 1.1 s and pass it.
    Pump(network, 0.9);
    EXPECT_FALSE(network.IsRewardedVideoAvailable()) << "still loading";
    Pump(network, 0.2);
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
    ASSERT_EQ(rec.got.size(), 1u);
    EXPECT_EQ(rec.got[0].notice, N::AvailabilityChanged);
    EXPECT_TRUE(rec.got[0].available);
    EXPECT_NE(rec.threads[0], std::this_thread::get_id()) << "raised on the network's own thread";

    rec.Clear();
    // Showing uses the video up, so the loss of availability is reported before Opened and
    // Started, with no pumping in between.
    network.ShowRewardedVideo();
    EXPECT_EQ(rec.Notices(), (std::vector<N>{N::AvailabilityChanged, N::Opened, N::Started}));
    EXPECT_FALSE(rec.got[0].available) << "gone while it shows";
    rec.Clear();
    // Goes just past the 3 s video but stays within the 1 s end card, so the reward is already
    // given while Closed is still to come.
    Pump(network, 3.05);
    EXPECT_EQ(rec.Notices(), (std::vector<N>{N::Ended, N::Rewarded})) << "the reward comes at the end";
    EXPECT_TRUE(network.GetPlayback().ended);
    rec.Clear();
    Pump(network, 1.0);
    EXPECT_EQ(rec.Notices(), std::vector<N>{N::Closed}) << "the end card closes itself";
    rec.Clear();
    // The reload delay counts from the close, about 4 s after the show, so the next video is due
    // near 6 s. The steps so far come to 4.1 s; 1.6 s more stops at 5.7 s, still empty, and the
    // last 0.6 s reaches 6.3 s.
    Pump(network, 1.6);
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    Pump(network, 0.6);
    EXPECT_EQ(rec.Notices(), std::vector<N>{N::AvailabilityChanged}) << "the next video after the reload delay";
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
}

TEST(HouseVideoNetwork, ClosingBeforeTheEndSkipsTheRewardAndAClickIsReported) {
    Recorder rec;
    HouseVideoNetwork network(kQuick);
    network.Initialize("key", rec.Sink());
    // Makes a video ready without waiting out the load delay. The recorder is cleared afterwards
    // so that the list below begins with the show request.
    network.ForceAvailable(true);
    rec.Clear();
    network.ShowRewardedVideo();
    Pump(network, 1);
    network.Click();
    network.Close();
    // Closed after 1 s of 3, so neither Ended nor Rewarded appears. The click is reported in its
    // place and does not stop the video.
    EXPECT_EQ(rec.Notices(), (std::vector<N>{N::AvailabilityChanged, N::Opened, N::Started, N::Clicked, N::Closed}));
    EXPECT_FALSE(network.GetPlayback().playing);
    rec.Clear();
    network.Close();
    network.Click();
    EXPECT_TRUE(rec.Notices().empty()) << "nothing to close or click once it is gone";
}

// A forced outcome replaces the playing time of one show: its whole sequence of notices is raised
// inside ShowRewardedVideo, without a single pump.
TEST(HouseVideoNetwork, ForcedOutcomesEndTheNextVideoAtOnceAndOnlyThatOne) {
    struct Case {
        HouseVideoNetwork::Outcome outcome;
        std::vector<N> after;  // what follows the show request
    };
    // A failed show still uses up the available video, but it has neither Opened nor Closed:
    // ShowFailed alone ends it.
    const Case cases[] = {
        {HouseVideoNetwork::Outcome::Rewarded,
         {N::AvailabilityChanged, N::Opened, N::Started, N::Ended, N::Rewarded, N::Closed}},
        {HouseVideoNetwork::Outcome::ClosedEarly, {N::AvailabilityChanged, N::Opened, N::Started, N::Closed}},
        {HouseVideoNetwork::Outcome::ShowFailed, {N::AvailabilityChanged, N::ShowFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HouseVideoNetwork::OutcomeName(c.outcome));
        Recorder rec;
        HouseVideoNetwork network(kQuick);
        network.Initialize("key", rec.Sink());
        network.ForceAvailable(true);
        network.ForceNextOutcome(c.outcome);
        rec.Clear();
        network.ShowRewardedVideo();
        EXPECT_EQ(rec.Notices(), c.after);
        EXPECT_FALSE(network.GetPlayback().playing);
        EXPECT_FALSE(network.ForcedOutcome().has_value()) << "used up by this video";

        // The one after plays its real length again.
        network.ForceAvailable(true);
        rec.Clear();
        network.ShowRewardedVideo();
        EXPECT_TRUE(network.GetPlayback().playing);
        // At 2.5 s of a 3 s video it is still playing, which it could not be if the forced outcome
        // had carried over to this show.
        Pump(network, 2.5);
        EXPECT_TRUE(network.GetPlayback().playing);
    }
}

TEST(HouseVideoNetwork, HeldEmptyItNeverReloadsAndAShowFails) {
    Recorder rec;
    HouseVideoNetwork network(kQuick);
    network.Initialize("key", rec.Sink());
    // Forcing false holds the network empty until it is forced true again; it is more than a
    // momentary state. Ten seconds is well past both the 1 s load and the 2 s reload, and still
    // nothing arrives.
    network.ForceAvailable(false);
    Pump(network, 10);
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    EXPECT_TRUE(rec.got.empty()) << "nothing was ever loaded";
    network.ShowRewardedVideo();
    EXPECT_EQ(rec.Notices(), std::vector<N>{N::ShowFailed}) << "every show is followed by closed or show failed";
    network.ForceAvailable(true);
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
    EXPECT_FALSE(network.HeldEmpty());
}

TEST(HouseVideoNetwork, AnAppInTheBackgroundHoldsTheVideoStill) {
    Recorder rec;
    HouseVideoNetwork network(kQuick);
    network.Initialize("key", rec.Sink());
    network.ForceAvailable(true);
    network.ShowRewardedVideo();
    network.OnAppPaused(true);
    // Pumping goes on while the app is paused, for over three times the video's length, and the
    // playback must not advance. After the resume the full 3 s are still needed to reach the end.
    Pump(network, 10);
    EXPECT_TRUE(network.GetPlayback().playing);
    EXPECT_LT(network.GetPlayback().elapsed, 0.01);
    network.OnAppPaused(false);
    Pump(network, 3.05);
    EXPECT_TRUE(network.GetPlayback().ended);
}

TEST(HouseVideoSettings, ReadsTheNetworkAndItsTimingsAndKeepsDefaultsForBadValues) {
    struct Case {
        std::map<std::string, std::string> env;
        bool enabled;
        float video, load, reload, endCard;
        size_t warnings;
    };
    const HouseVideoNetworkDef d;
    // The limits differ by setting: 0 is refused as a video length but accepted as a load delay,
    // and -1 is accepted for the end card. Trailing text as in 5s, nan and 1e9 are refused too.
    // Each refused value keeps its default and adds one warning, hence 4 in the last row. An
    // unknown network name warns once and leaves the ads on, while none turns them off without a
    // warning.
    const Case cases[] = {
        {{}, true, d.videoSeconds, d.loadSeconds, d.reloadSeconds, d.endCardSeconds, 0},
        {{{"PEBBLE_LOFT_ADS", "none"}}, false, d.videoSeconds, d.loadSeconds, d.reloadSeconds, d.endCardSeconds, 0},
        {{{"PEBBLE_LOFT_ADS", "house"}, {"PEBBLE_LOFT_AD_VIDEO_SECONDS", "6.5"}, {"PEBBLE_LOFT_AD_LOAD_SECONDS", "0"},
          {"PEBBLE_LOFT_AD_RELOAD_SECONDS", "10"}, {"PEBBLE_LOFT_AD_END_CARD_SECONDS", "-1"}},
         true, 6.5f, 0, 10, -1, 0},
        {{{"PEBBLE_LOFT_ADS", "other"}}, true, d.videoSeconds, d.loadSeconds, d.reloadSeconds, d.endCardSeconds, 1},
        {{{"PEBBLE_LOFT_AD_VIDEO_SECONDS", "0"}, {"PEBBLE_LOFT_AD_LOAD_SECONDS", "5s"},
          {"PEBBLE_LOFT_AD_RELOAD_SECONDS", "nan"}, {"PEBBLE_LOFT_AD_END_CARD_SECONDS", "1e9"}},
         true, d.videoSeconds, d.loadSeconds, d.reloadSeconds, d.endCardSeconds, 4},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        const HouseVideoSettings s = HouseVideoSettings::Read(
            [&](const char* v) {
                // The returned pointer reaches into the case's own map, which stays unchanged
                // during the read. A name that is not in the map gives null, which means unset and
                // brings no warning.
                const auto it = c.env.find(v);
                return it == c.env.end() ? nullptr : it->second.c_str();
            },
            warnings);
        SCOPED_TRACE(c.env.empty() ? "defaults" : c.env.begin()->first + "=" + c.env.begin()->second);
        EXPECT_EQ(s.enabled, c.enabled);
        EXPECT_EQ(s.def.videoSeconds, c.video);
        EXPECT_EQ(s.def.loadSeconds, c.load);
        EXPECT_EQ(s.def.reloadSeconds, c.reload);
        EXPECT_EQ(s.def.endCardSeconds, c.endCard);
        EXPECT_EQ(warnings.size(), c.warnings);
    }
}

// ---- behind the front --------------------------------------------------------------

namespace {

// The real manager over the real network, with sound, store and alert replaced by things a test
// can inspect. Members are built in order, so log comes before audio, and all that the scene
// points to comes before the scene. The test shares ownership of the network with the manager, so
// it can close or force a video from outside.
struct HouseAds : testing::Test {
    Log log;
    MemoryPreferenceStore store;
    HeadlessAudioDevice audio{log};
    Scene scene{SceneDef{.log = &log, .audio = &audio, .store = &store}};
    std::shared_ptr<HouseVideoNetwork> network = std::make_shared<HouseVideoNetwork>(kQuick);
    std::vector<NativeAlert> alerts;
    std::vector<std::pair<bool, float>> results;  // result, time scale when it came

    AdsManager& Start() {
        AdsManager& ads = scene.CreateObject("AdsManager").AddComponent<AdsManager>(AdsManagerDef{
            .provider = network, .showAlert = [this](const NativeAlert& a) { alerts.push_back(a); }});
        ads.Init();
        return ads;
    }
    // Notes the time scale at the moment of the call, not afterwards, because the order matters:
    // the game has to be running again before the caller gets its result.
    AdsManager::RewardCallback Callback() {
        return [this](bool r) { results.emplace_back(r, scene.Time().timeScale()); };
    }
};

}  // namespace

// One manager goes through all the outcomes in turn, so results and alerts pile up and each part
// checks the next index. The waits are tied together too: each 2.2 s advance outlasts the 2 s
// reload and readies the video for the following part.
TEST_F(HouseAds, TheResultContractForEveryWayAVideoGoes) {
    AdsManager& ads = Start();
    EXPECT_FALSE(ads.IsRewardAvailable());
    // No video yet: refused at once, the game not left paused, no result ever.
    EXPECT_FALSE(ads.ShowRewardVideo(Callback(), "MoreTime"));
    EXPECT_EQ(scene.Time().timeScale(), 1.0f);
    EXPECT_FALSE(audio.IsPaused());
    scene.AdvanceSeconds(1.2f);
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(ads.IsRewardAvailable()) << "loaded after a second";

    // Watched: paused (sound, time) for its whole length, true once closed.
    ASSERT_TRUE(ads.ShowRewardVideo(Callback(), "MoreTime"));
    EXPECT_EQ(scene.Time().timeScale(), 0.0f);
    EXPECT_TRUE(audio.IsPaused());
    const float gameTime = scene.Time().time();
    // The video moves on while the time scale is 0, so it does not run on game time. 3.5 s lands
    // between its end at 3 s and its close at 4 s; 0.7 s more passes the close, and only then does
    // the result come.
    scene.AdvanceSeconds(3.5f);
    EXPECT_TRUE(results.empty()) << "on the end card: not closed yet";
    EXPECT_EQ(scene.Time().time(), gameTime);
    scene.AdvanceSeconds(0.7f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].first);
    EXPECT_EQ(results[0].second, 1.0f) << "resumed before the caller hears";
    EXPECT_FALSE(audio.IsPaused());

    // Closed early by the viewer: false.
    scene.AdvanceSeconds(2.2f);
    ASSERT_TRUE(ads.IsRewardAvailable());
    ASSERT_TRUE(ads.ShowRewardVideo(Callback(), "StarMultiple"));
    scene.AdvanceSeconds(1);
    network->Close();
    // The result is looked for after a few frames, not straight after Close.
    scene.AdvanceSeconds(0.1f);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[1].first);
    EXPECT_EQ(scene.Time().timeScale(), 1.0f);

    // Failed to show: the alert, then false.
    scene.AdvanceSeconds(2.2f);
    network->ForceNextOutcome(HouseVideoNetwork::Outcome::ShowFailed);
    // True means only that the request was taken. The failure comes later through the same
    // callback, so a caller has to wait for the result before giving a reward.
    ASSERT_TRUE(ads.ShowRewardVideo(Callback(), "FreeCoinShop"));
    scene.AdvanceSeconds(0.1f);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Oops!");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results[2].first);
    EXPECT_EQ(scene.Time().timeScale(), 1.0f);
    EXPECT_FALSE(audio.IsPaused());
}
