#pragma once
// The whole play scene with the house video network at noon, pressed through the pointer
// routing as a finger would; for the coin shop and the time-up pop-up.
#include <map>
#include <memory>
#include <string>

#include "gameplay/ClockController.h"
#include "gameplay/GameManager.h"
#include "platform/WallClock.h"
#include "profile/GameData.h"
#include "screens/GameState.h"
#include "screens/StateManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventLog.h"
#include "services/HouseVideoNetwork.h"
#include "services/RemoteConfigMgr.h"
#include "support/PlaySceneTest.h"

namespace pl::test {

class PlaySceneFixture : public PlaySceneTest {
protected:
    PlaySceneFixture() : PlaySceneTest(5) {}

    void Build(const std::map<std::string, int>& profile = {}) {
        scene->Wall().Set(kNoon);
        PlaySceneTest::Build(profile, PlaySceneDef{.houseVideos = network});
        Seconds(0.5f);
    }
    // Straight into play, settled, the clock running.
    void Play(int level) {
        PlaySceneBuilder::StartLevel(*scene, level);
        Seconds(4);
    }
    // The clock runs out as it does in play.
    void RunClockOut() {
        GameManager::I().ClockController->SetRemainTime(0.5f);
        Seconds(1);
        Seconds(0.6f);  // the pop-up's opening
    }
    void Video(bool available) {
        network->ForceAvailable(available);
        Frames(2);
    }

    // A general event reaches the social-network service, a limited one the attribution one.
    int General(const char* name) { return AnalyticsEventLog::I().Count(AnalyticsEventLog::kSocial, name); }
    int Limited(const char* name) { return AnalyticsEventLog::I().Count(AnalyticsEventLog::kAttribution, name); }

    // 2026-12-22 12:00:00 UTC.
    static constexpr int64_t kNoon = 1797940800000;
    static constexpr int64_t kHour = 3600 * 1000;

    std::shared_ptr<HouseVideoNetwork> network = std::make_shared<HouseVideoNetwork>(
        HouseVideoNetworkDef{.videoSeconds = 15, .loadSeconds = 0.2f, .reloadSeconds = 1, .endCardSeconds = 2});
};

}  // namespace pl::test
