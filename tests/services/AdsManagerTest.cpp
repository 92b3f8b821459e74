/*
 * Drives the rewarded-video flow on a headless scene with a simulated ad provider and checks when
 * the game pauses, when it resumes and what the caller is told. A request pauses the game at once,
 * the provider's notices are handled on a later tick, and a close or a show failure resumes the
 * game before the caller's callback runs. The fixture holds the scene, provider, alerts and
 * results that its helpers and the tests share. A typical test starts the manager, makes a video
 * available, requests it, then moves time on, so the order of ticks and expectations matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/Scene.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventLog.h"
#include "services/NoRewardedVideoProvider.h"
#include "services/SimulatedRewardedVideoProvider.h"

using namespace pl;

namespace {

// One frame at 60 Hz: enough for waiting notices to be handled, yet far shorter than the
// one-second click delay, the shortest video timing used here.
constexpr float kFrame = 1.0f / 60.0f;

// Every result a request got, with the time scale seen at the moment it arrived.
struct Results {
    struct Result {
        bool rewarded;
        float timeScale;
    };
    std::vector<Result> got;
    // The callback keeps references to this object and to the scene, so both must outlive the
    // request. It reads the time scale while it runs, which is how a recorded 1.0 proves that the
    // game resumed first.
    AdsManager::RewardCallback Callback(Scene& scene) {
        return [this, &scene](bool rewarded) { got.push_back({rewarded, scene.Time().timeScale()}); };
    }
};

// Records what the game's audio and combo bar would be told.
struct PauseProbe : Component {
    std::vector<bool> calls;
};

// Gives each test a fresh world. Members are built in the order they are declared and destroyed in
// reverse, so that order matters.
struct AdsTest : testing::Test {
    MemoryPreferenceStore store;
    // The scene is given a pointer to the store, so the store must be declared above it to be
    // built earlier and destroyed later.
    Scene scene{SceneDef{.store = &store}};
    // By default the video ends at 3 s and closes at 4 s, so it is watched to the end; advancing 5
    // s covers a whole view.
    std::shared_ptr<SimulatedRewardedVideoProvider> provider = std::make_shared<SimulatedRewardedVideoProvider>(
        SimulatedVideoDef{.lengthSeconds = 3, .closeAfterSeconds = 4});
    std::vector<NativeAlert> alerts;
    Results results;

    // Passing a null provider stands for a game without an ad network. Init is called here, so a
    // test about the state before it has to add the component itself.
    AdsManager& Start(std::shared_ptr<RewardedVideoProvider> p) {
        AdsManager& ads = scene.CreateObject("AdsManager").AddComponent<AdsManager>(AdsManagerDef{
            .provider = std::move(p), .showAlert = [this](const NativeAlert& a) { alerts.push_back(a); }});
        ads.Init();
        return ads;
    }
    AdsManager& Start() { return Start(provider); }
    PauseProbe& Probe(AdsManager& ads) {
        PauseProbe& probe = scene.CreateObject("Probe").AddComponent<PauseProbe>();
        // The probe is both the listener's owner and the place its calls are stored, so the
        // listener must not be called once the probe is gone.
        ads.AddPauseListener(probe, [&probe](bool paused) { probe.calls.push_back(paused); });
        return probe;
    }
    AnalyticsEventLog& events() { return scene.PlainSingleton<AnalyticsEventLog>(); }
    int AppCount(const char* name) { return events().Count(AnalyticsEventLog::kApp, name); }
    // The tick gives the availability report a frame to arrive. Tests that want a loaded video
    // without a report pass false to SetAvailable instead.
    void LoadVideo() {
        provider->SetAvailable(true);
        scene.Tick(kFrame);
    }
};

}  // namespace

// ShowRewardVideo's return value says whether a result is owed: after false the callback does not
// run, neither during the call nor later.
TEST_F(AdsTest, WithoutAnAdNetworkNoRequestIsEverAnswered) {
    AdsManager& ads = Start(nullptr);
    PauseProbe& probe = Probe(ads);
    scene.AdvanceSeconds(1);
    EXPECT_FALSE(ads.IsRewardAvailable());

    for (const char* reason : {"MoreTime", "FreeCoinShop", "StarMultiple"}) {
        SCOPED_TRACE(reason);
        results.got.clear();
        EXPECT_FALSE(ads.ShowRewardVideo(results.Callback(scene), reason));
        EXPECT_TRUE(results.got.empty()) << "no video started, so no result is owed";
        EXPECT_EQ(scene.Time().timeScale(), 1.0f) << "the game resumes before the call returns";
        EXPECT_FALSE(ads.GamePaused());
    }
    // Three refused requests make three true/false pairs: each pauses the game first and undoes it
    // before returning, so listeners must cope with a pause that lasts no frame at all.
    EXPECT_EQ(probe.calls, (std::vector<bool>{true, false, true, false, true, false})) << "audio back on each time";
    scene.AdvanceSeconds(1);
    EXPECT_TRUE(results.got.empty()) << "nor later";
    EXPECT_EQ(AppCount("ADS_REWARD_SHOW"), 0);
    EXPECT_EQ(AppCount("ADS_REWARD_COMPLETE"), 0);
}

TEST_F(AdsTest, BeforeInitThereIsNoAdapterAndNoVideo) {
    AdsManager& ads = scene.CreateObject("AdsManager").AddComponent<AdsManager>(AdsManagerDef{.provider = provider});
    // A video is on offer, so the refusals below come from the missing adapter and not from an
    // empty network.
    provider->SetAvailable(true);
    EXPECT_EQ(ads.Adapter(), nullptr);
    EXPECT_FALSE(ads.IsRewardAvailable());
    EXPECT_FALSE(ads.ShowRewardVideo(results.Callback(scene), "MoreTime"));
    EXPECT_TRUE(results.got.empty());
    EXPECT_EQ(scene.Time().timeScale(), 1.0f);
    EXPECT_EQ(provider->ShowRequests(), 0);
}

TEST_F(AdsTest, InitCreatesOneAdapterChildAndStartsTheProviderOnce) {
    // Capturing has to begin before Start, or the lines written by the first Init would be missed.
    LogCapture log(scene.GetLog());
    AdsManager& ads = Start();
    // Start has already called Init, so this is the second call; it must reuse the adapter made by
    // the first.
    ads.Init();
    // The whole text must equal "Init", so lines that merely contain the word are not counted.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(), [](const LogLine& l) { return l.text == "Init"; }), 2);
    ASSERT_NE(ads.Adapter(), nullptr);
    EXPECT_EQ(ads.Adapter()->gameObject().Name(), "AdsAdapter");
    EXPECT_EQ(ads.Adapter()->transform().Parent(), &ads.transform());
    EXPECT_EQ(ads.gameObject().FindChild("AdsAdapter"), &ads.Adapter()->gameObject());
    std::vector<NetworkAdsAdapter*> adapters;
    // Searches the whole scene, so a second adapter would be found even if it hung under another
    // object.
    scene.FindComponents(adapters);
    EXPECT_EQ(adapters.size(), 1u);
    EXPECT_EQ(provider->AppKey(), ads.Config().Android.AppId);
    EXPECT_TRUE(log.Contains(std::string("Rewarded video provider: ") + SimulatedRewardedVideoProvider::kVersion));
}

TEST_F(AdsTest, AVideoWatchedToTheEndPausesTheGameAndPaysOnClose) {
    AdsManager& ads = Start();
    PauseProbe& probe = Probe(ads);
    // Counted from the opening, the click comes at 1 s, the end at 3 s and the close at 4 s. The
    // checks below fall at about 3.5 s (ended, still open), 4.5 s (closed) and 7 s (next video
    // loaded).
    provider->SetDef({.lengthSeconds = 3, .closeAfterSeconds = 4, .clickAfterSeconds = 1, .reloadSeconds = 2});
    EXPECT_FALSE(ads.IsRewardAvailable());
    LoadVideo();
    ASSERT_TRUE(ads.IsRewardAvailable());

    // Compared for exact equality later, which works for floats because frames at time scale 0 add
    // nothing to game time.
    const float gameTimeBefore = scene.Time().time();
    ASSERT_TRUE(ads.ShowRewardVideo(results.Callback(scene), "MoreTime"));
    EXPECT_EQ(scene.Time().timeScale(), 0.0f);
    EXPECT_TRUE(ads.GamePaused());
    EXPECT_EQ(probe.calls, std::vector<bool>{true});
    EXPECT_EQ(AppCount("ADS_REWARD_SHOW"), 0) << "notifications are handled on a later frame";

    scene.Tick(kFrame);
    EXPECT_EQ(AppCount("ADS_REWARD_SHOW"), 1) << "the view is reported when the video opens";
    EXPECT_FALSE(ads.IsRewardAvailable()) << "the loaded video is used up";
    EXPECT_TRUE(ads.Adapter()->RewardedVideoShowing());

    // The video plays on although the time scale is 0, so its timing must not depend on game time;
    // otherwise it would never close and the game would stay paused.
    scene.AdvanceSeconds(3.5f);
    EXPECT_EQ(scene.Time().timeScale(), 0.0f) << "paused for the whole video";
    EXPECT_EQ(scene.Time().time(), gameTimeBefore) << "game time stands still while it plays";
    EXPECT_TRUE(results.got.empty()) << "ended but not closed: no result yet";
    // The reward is noted when the video ends but paid at the close, so the adapter has to
    // remember it in between.
    EXPECT_TRUE(ads.Adapter()->HaveRewarded());
    EXPECT_EQ(AppCount("ADS_REWARD_CLICK"), 1);

    scene.AdvanceSeconds(1);
    ASSERT_EQ(results.got.size(), 1u);
    EXPECT_TRUE(results.got[0].rewarded);
    EXPECT_EQ(results.got[0].timeScale, 1.0f) << "the game has resumed when the caller hears";
    EXPECT_EQ(probe.calls, (std::vector<bool>{true, false}));
    const AnalyticsLogEntry* complete = events().Last(AnalyticsEventLog::kApp, "ADS_REWARD_COMPLETE");
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->params, (AnalyticsParams{{"location", "MoreTime"}}));
    EXPECT_FALSE(ads.Adapter()->VideoInFlight());
    EXPECT_FALSE(ads.Adapter()->RewardedVideoShowing());

    const float resumedAt = scene.Time().time();
    scene.AdvanceSeconds(2.5f);
    EXPECT_GT(scene.Time().time(), resumedAt) << "game time runs again";
    EXPECT_TRUE(ads.IsRewardAvailable()) << "the next video loaded";
    EXPECT_EQ(results.got.size(), 1u) << "exactly one answer";
}

// With a length of 5 s and a close at 2 s the end is never reached, so no reward is noted. The
// checks at 1.5 s and 2.5 s lie on either side of the close. The completion event means that the
// video was closed, not that it paid.
TEST_F(AdsTest, AVideoClosedEarlyAnswersFalseAndStillReportsCompletion) {
    AdsManager& ads = Start();
    provider->SetDef({.lengthSeconds = 5, .closeAfterSeconds = 2});
    LoadVideo();
    ASSERT_TRUE(ads.ShowRewardVideo(results.Callback(scene), "StarMultiple"));
    scene.AdvanceSeconds(1.5f);
    EXPECT_EQ(scene.Time().timeScale(), 0.0f);
    scene.AdvanceSeconds(1);
    ASSERT_EQ(results.got.size(), 1u);
    EXPECT_FALSE(results.got[0].rewarded);
    EXPECT_EQ(results.got[0].timeScale, 1.0f);
    EXPECT_EQ(scene.Time().timeScale(), 1.0f);
    const AnalyticsLogEntry* complete = events().Last(AnalyticsEventLog::kApp, "ADS_REWARD_COMPLETE");
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->params, (AnalyticsParams{{"location", "StarMultiple"}}));
    EXPECT_EQ(events().Count(AnalyticsEventLog::kAttribution, "ad_complete"), 1);

    // A reward that straggles in after the close changes nothing.
    provider->SetAvailable(false);
    // A sink from the adapter lets the test speak in the network's place. The half second that
    // follows gives the notice frames in which to be handled, so the unchanged result is not just
    // a matter of timing.
    ads.Adapter()->MakeSink()({RewardedVideoNotice::Rewarded});
    scene.AdvanceSeconds(0.5f);
    EXPECT_EQ(results.got.size(), 1u);
    EXPECT_FALSE(results.got[0].rewarded);
}

TEST_F(AdsTest, AShowFailureShowsTheAlertResumesAndAnswersFalse) {
    AdsManager& ads = Start();
    provider->SetDef({.failToShow = true});
    LoadVideo();
    // True promises one answer, not a video: the provider accepts the request and reports the
    // failure on the next tick, which then brings the alert, the resume and the false result.
    ASSERT_TRUE(ads.ShowRewardVideo(results.Callback(scene), "FreeCoinShop")) << "the network said it had one";
    EXPECT_EQ(scene.Time().timeScale(), 0.0f);
    EXPECT_TRUE(alerts.empty());
    scene.Tick(kFrame);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Oops!");
    EXPECT_EQ(alerts[0].message, "There is no rewarded video available at this moment.");
    EXPECT_EQ(alerts[0].button, "OK");
    ASSERT_EQ(results.got.size(), 1u);
    EXPECT_FALSE(results.got[0].rewarded);
    EXPECT_EQ(results.got[0].timeScale, 1.0f);
    EXPECT_EQ(AppCount("ADS_REWARD_SHOW"), 0);
    EXPECT_EQ(AppCount("ADS_REWARD_COMPLETE"), 0) << "nothing was shown, so nothing completed";
    EXPECT_FALSE(ads.Adapter()->VideoInFlight());
}

// IsRewardAvailable repeats the last report, while ShowRewardVideo asks the provider, so the two
// can disagree, as they do here until a report arrives.
TEST_F(AdsTest, AvailabilityIsTheLastReportNotWhatTheNetworkHolds) {
    AdsManager& ads = Start();
    provider->SetAvailable(true, /*notify=*/false);
    scene.AdvanceSeconds(0.5f);
    EXPECT_FALSE(ads.IsRewardAvailable()) << "no report yet, though a video is loaded";
    EXPECT_TRUE(ads.ShowRewardVideo(results.Callback(scene), "MoreTime")) << "a show asks the network itself";
    scene.AdvanceSeconds(5);
    ASSERT_EQ(results.got.size(), 1u);
    EXPECT_TRUE(results.got[0].rewarded);
}

TEST_F(AdsTest, NotificationsFromANetworkThreadWaitForTheMainThread) {
    AdsManager& ads = Start();
    provider->SetAvailable(true, false);
    ASSERT_TRUE(ads.ShowRewardVideo(results.Callback(scene), "MoreTime"));
    scene.Tick(kFrame);
    // Drops what the opening logged, so the counts below start from zero.
    events().Clear();
    const RewardedVideoProvider::Sink sink = ads.Adapter()->MakeSink();
    // The simulated video has run for one frame of its 3 s, so the click and reward seen below can
    // only come from this thread.
    std::thread network([&] {
        sink({RewardedVideoNotice::AvailabilityChanged, true});
        sink({RewardedVideoNotice::Clicked});
        sink({RewardedVideoNotice::Rewarded});
    });
    // Joining first means that all three notices have been handed over, so whatever is still
    // missing is waiting for a tick. It also keeps the test from reading state while the other
    // thread writes it.
    network.join();
    EXPECT_TRUE(ads.IsRewardAvailable()) << "availability is stored where it arrives";
    EXPECT_EQ(AppCount("ADS_REWARD_CLICK"), 0) << "the rest waits for the main thread";
    EXPECT_FALSE(ads.Adapter()->HaveRewarded());
    // A single tick handles everything that is waiting, both the click and the reward.
    scene.Tick(kFrame);
    EXPECT_EQ(AppCount("ADS_REWARD_CLICK"), 1);
    EXPECT_TRUE(ads.Adapter()->HaveRewarded());
}

TEST_F(AdsTest, ASecondRequestWhileAVideoPlaysIsRefusedWithoutResumingTheGame) {
    AdsManager& ads = Start();
    LoadVideo();
    ASSERT_TRUE(ads.ShowRewardVideo(results.Callback(scene), "MoreTime"));
    scene.Tick(kFrame);

    Results second;
    // Another video is loaded, so the refusal is due to the one in flight and not to a lack of
    // videos.
    provider->SetAvailable(true);
    EXPECT_FALSE(ads.ShowRewardVideo(second.Callback(scene), "FreeCoinShop"));
    EXPECT_TRUE(second.got.empty()) << "refused: no video of its own, so no result";
    EXPECT_EQ(scene.Time().timeScale(), 0.0f) << "the first video still plays; the game stays paused";
    // The completion event takes its location from this reason. Had the refused request
    // overwritten it, the first video would be reported under FreeCoinShop.
    EXPECT_EQ(ads.Adapter()->RewardReason(), "MoreTime");

    scene.AdvanceSeconds(5);
    ASSERT_EQ(results.got.size(), 1u);
    EXPECT_TRUE(results.got[0].rewarded) << "the first request keeps its own result";
    EXPECT_EQ(events().Last(AnalyticsEventLog::kApp, "ADS_REWARD_COMPLETE")->params,
              (AnalyticsParams{{"location", "MoreTime"}}));
    EXPECT_TRUE(second.got.empty());
}

// The callback runs inside the handling of the first video's close, so the first request's state
// must be cleared before the callback is called; clearing it afterwards would wipe out the request
// made there.
TEST_F(AdsTest, ACallbackMayAskForTheNextVideo) {
    AdsManager& ads = Start();
    LoadVideo();
    Results second;
    ASSERT_TRUE(ads.ShowRewardVideo(
        [&](bool rewarded) {
            results.got.push_back({rewarded, scene.Time().timeScale()});
            // The first video was used up when it opened, so the nested request needs a new one.
            provider->SetAvailable(true);
            EXPECT_TRUE(ads.ShowRewardVideo(second.Callback(scene), "FreeCoinShop"));
        },
        "MoreTime"));
    // The first video closes at about 4 s and the second starts then, so at 4.5 s it is half a
    // second in and the game is paused again. Another 4.5 s takes it past its own close.
    scene.AdvanceSeconds(4.5f);
    ASSERT_EQ(results.got.size(), 1u);
    EXPECT_TRUE(ads.Adapter()->VideoInFlight()) << "the second video's request survived the first's clean-up";
    EXPECT_EQ(ads.Adapter()->RewardReason(), "FreeCoinShop");
    EXPECT_EQ(scene.Time().timeScale(), 0.0f);
    scene.AdvanceSeconds(4.5f);
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_TRUE(second.got[0].rewarded);
    EXPECT_EQ(scene.Time().timeScale(), 1.0f);
}

TEST_F(AdsTest, PauseListenersEndWithTheirOwnersAndAppPauseReachesTheProvider) {
    AdsManager& ads = Start();
    PauseProbe& kept = Probe(ads);
    PauseProbe& gone = Probe(ads);
    std::vector<bool>* goneCalls = &gone.calls;
    // Pausing and resuming directly reaches the same listeners as a video does, so no request is
    // needed here.
    ads.PauseGameAtBackground();
    EXPECT_EQ(*goneCalls, std::vector<bool>{true});
    // No tick runs between this and the resume, so the listener must fall silent at once and not
    // at the end of the frame.
    scene.Destroy(gone.gameObject());
    ads.ResumeGame();
    EXPECT_EQ(*goneCalls, std::vector<bool>{true}) << "its object was destroyed: not told again";
    EXPECT_EQ(kept.calls, (std::vector<bool>{true, false}));

    ads.RemovePauseListener(kept);
    ads.PauseGameAtBackground();
    // The two calls are the pause and resume from before the removal.
    EXPECT_EQ(kept.calls.size(), 2u) << "removed listeners hear nothing";
    ads.ResumeGame();

    // The app's own lifecycle reaches the network through the adapter.
    scene.SendApplicationPause(true);
    EXPECT_TRUE(provider->AppPaused());
    scene.SendApplicationPause(false);
    EXPECT_FALSE(provider->AppPaused());
}
