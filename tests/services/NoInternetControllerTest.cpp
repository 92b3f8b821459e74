/*
 * Sets reachability by hand to drive the offline banner and the connectivity events, then checks
 * how interface records become a reachability value. The fixture's Start adds the controller to a
 * scene, builds the banner objects and hands them over as a layout. A test then changes the
 * network state, calls the controller, and reads back which banner is active and which events were
 * logged. The later tests do without the fixture: one draws the opening banner index from many
 * seeds, the others pass prepared and real interface lists to InterfaceNetworkReachability.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/Scene.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "services/AnalyticsEventLog.h"
#include "services/InterfaceNetworkReachability.h"
#include "services/NoInternetController.h"
#include "services/RemoteConfigMgr.h"
#include "services/SettableNetworkReachability.h"

using namespace pl;

namespace {

struct NoInternetTest : testing::Test {
    // Declared ahead of the scene, which is given its address: members are destroyed in reverse
    // order, so the store outlives the scene.
    MemoryPreferenceStore store;
    Scene scene{SceneDef{.store = &store}};
    // Shared with the controller, so a later Set is what the controller reads. It begins offline,
    // and a test that never calls Set runs without a connection.
    std::shared_ptr<SettableNetworkReachability> network =
        std::make_shared<SettableNetworkReachability>(Reachability::NotReachable);
    GameObject* parent = nullptr;
    GameObject* background = nullptr;
    std::vector<GameObject*> banners;

    // Call it once per test. A second call would append to banners, and the indices from
    // ShownBanner would no longer match the new layout.
    NoInternetController& Start(int bannerCount) {
        NoInternetController& guard = scene.CreateObject("NoInternetController")
                                          .AddComponent<NoInternetController>(NoInternetControllerDef{network});
        parent = &scene.CreateObject("BannerParent");
        background = &scene.CreateObject("BannerBackground");
        NoInternetBannerLayout layout{.BannerParent = parent, .BannerBackground = background};
        for (int i = 0; i < bannerCount; ++i) {
            banners.push_back(&scene.CreateObject("Banner" + std::to_string(i), &parent->transform()));
            layout.Banners.push_back(banners.back());
        }
        guard.SetLayout(std::move(layout));
        return guard;
    }
    // Index of the one banner shown; -1 for none, -2 for more than one.
    int ShownBanner() const {
        int shown = -1;
        for (size_t i = 0; i < banners.size(); ++i) {
            if (!banners[i]->ActiveSelf()) continue;
            // A second active banner ends the search, so a rotation that forgets to hide the
            // previous banner shows up as -2 and not as a plausible index.
            if (shown != -1) return -2;
            shown = int(i);
        }
        return shown;
    }
    AnalyticsEventLog& events() { return scene.PlainSingleton<AnalyticsEventLog>(); }
    std::vector<std::string> AppEvents() { return events().Names(AnalyticsEventLog::kApp); }
};

}  // namespace

TEST_F(NoInternetTest, AnyReachabilityCountsAsConnected) {
    Start(1);
    const struct {
        Reachability state;
        bool connected;
    } cases[] = {{Reachability::ReachableViaCarrierDataNetwork, true},
                 {Reachability::ReachableViaLocalAreaNetwork, true},
                 {Reachability::NotReachable, false},
                 {Reachability::ReachableViaCarrierDataNetwork, true}};
    // The last case goes back to connected after an offline one, so an answer that stuck at false
    // would be caught.
    for (const auto& c : cases) {
        network->Set(c.state);
        EXPECT_EQ(NoInternetController::HasInternet(), c.connected) << ReachabilityName(c.state);
    }
}

TEST_F(NoInternetTest, LevelStartsReportConnectivityAndTheBannerWaitsForTheRemoteSwitch) {
    NoInternetController& guard = Start(3);
    EXPECT_FALSE(background->ActiveSelf());
    EXPECT_FALSE(parent->ActiveSelf()) << "no banner from the start";
    ASSERT_FALSE(RemoteConfigMgr::I().handleNoInternet) << "off by default";

    network->Set(Reachability::ReachableViaLocalAreaNetwork);
    // The return value is the connectivity found: true when connected, false when offline. The
    // matching event is logged in the same call.
    EXPECT_TRUE(guard.TrackLevelStartConnectivity());
    network->Set(Reachability::NotReachable);
    EXPECT_FALSE(guard.TrackLevelStartConnectivity());
    EXPECT_EQ(AppEvents(), (std::vector<std::string>{"PlayWithInternet", "PlayWithoutInternet"}));
    EXPECT_FALSE(parent->ActiveSelf()) << "with the setting off nothing is shown";
}

TEST_F(NoInternetTest, OfflineLevelStartsRotateTheBanners) {
    NoInternetController& guard = Start(3);
    // With two or more banners left active ShownBanner would give -2, so they are switched off
    // before the rotation is measured.
    for (GameObject* b : banners) b->SetActive(false);
    RemoteConfigMgr::I().handleNoInternet = true;
    guard.bannerCount = 1;

    // The controller shows the banner at bannerCount and then moves on. From 1 with three banners
    // that gives 1, 2, a wrap to 0, and 1 again.
    for (int expected : {1, 2, 0, 1}) {
        guard.TrackLevelStartConnectivity();
        EXPECT_TRUE(parent->ActiveSelf());
        EXPECT_EQ(ShownBanner(), expected);
    }
    // A connected level start neither hides the banner nor advances it: the index stays at 1 where
    // another offline start would have shown 2.
    network->Set(Reachability::ReachableViaCarrierDataNetwork);
    guard.TrackLevelStartConnectivity();
    EXPECT_TRUE(parent->ActiveSelf()) << "the banner stays when the connection returns";
    EXPECT_EQ(ShownBanner(), 1);
    // Four offline starts in the loop and one connected start after it.
    EXPECT_EQ(events().Count(AnalyticsEventLog::kApp, "PlayWithoutInternet"), 4);
    EXPECT_EQ(events().Count(AnalyticsEventLog::kApp, "PlayWithInternet"), 1);
}

TEST_F(NoInternetTest, ALayoutWithoutBannersShowsOnlyTheParent) {
    NoInternetController& guard = Start(0);
    // ShowNoInternetBanner is called directly here, with no banner to pick an index from, so the
    // outcome is a warning and an otherwise empty parent.
    RemoteConfigMgr::I().handleNoInternet = true;
    LogCapture log(scene.GetLog());
    guard.ShowNoInternetBanner();
    EXPECT_TRUE(parent->ActiveSelf());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no banners"));
}

TEST(NoInternetStart, TheFirstBannerIsOneOfTheFirstTwo) {
    std::set<int> drawn;
    for (uint64_t seed = 1; seed <= 32; ++seed) {
        Scene scene{SceneDef{.seed = seed}};
        auto& guard = scene.CreateObject("g").AddComponent<NoInternetController>(
            NoInternetControllerDef{std::make_shared<SettableNetworkReachability>()});
        drawn.insert(guard.bannerCount);
    }
    // Set equality checks both directions: 0 and 1 must each turn up among the 32 seeds, and no
    // other index may.
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));
}

TEST(InterfaceReachability, OnlyAnAddressedNonLoopbackInterfaceThatIsUpAndRunningConnects) {
    using Info = InterfaceNetworkReachability::InterfaceInfo;
    const Info lo{.name = "lo", .hasIpAddress = true, .up = true, .running = true, .loopback = true};
    const Info eth{.name = "eth0", .hasIpAddress = true, .up = true, .running = true};
    // Same name as eth but without an address. The connected case lists both records, so the
    // search must go on past the first eth0.
    const Info ethLink{.name = "eth0", .hasIpAddress = false, .up = true, .running = true};
    const Info ethDown{.name = "eth0", .hasIpAddress = true, .up = false, .running = false};
    // Up but not running is how a pulled cable looks, so the up flag alone must not count as a
    // connection.
    const Info ethNoCarrier{.name = "eth0", .hasIpAddress = true, .up = true, .running = false};
    const struct {
        const char* what;
        std::vector<Info> interfaces;
        Reachability want;
    } cases[] = {
        {"nothing listed", {}, Reachability::NotReachable},
        {"loopback only", {lo}, Reachability::NotReachable},
        {"link-layer entry only", {lo, ethLink}, Reachability::NotReachable},
        {"interface down", {lo, ethDown}, Reachability::NotReachable},
        {"cable out", {lo, ethNoCarrier}, Reachability::NotReachable},
        {"connected", {lo, ethLink, eth}, Reachability::ReachableViaLocalAreaNetwork},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InterfaceNetworkReachability::FromInterfaces(c.interfaces), c.want) << c.what;
    }
}

TEST(InterfaceReachability, ReadsTheMachinesLoopbackInterface) {
    // This reads the real system. Loopback is the one interface asserted, because the others
    // differ from machine to machine.
    const auto interfaces = InterfaceNetworkReachability::ReadInterfaces();
    const bool loopbackUp = std::any_of(interfaces.begin(), interfaces.end(), [](const auto& i) {
        return i.loopback && i.up && i.hasIpAddress;
    });
    EXPECT_TRUE(loopbackUp) << "every machine this runs on has an addressed loopback interface";
}
