#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "services/RemoteConfigMgr.h"

using namespace pl;

TEST(RemoteConfigMgr, HoldsTheDefaultsUntilAFetchEnds) {
    Scene scene;
    const RemoteConfigMgr& rc = RemoteConfigMgr::I();
    EXPECT_EQ(rc.coinToContinue, 100);
    EXPECT_EQ(rc.optionLimitContinueVideo, 0) << "video continue once a day";
    EXPECT_TRUE(rc.showTime);
    EXPECT_TRUE(rc.EnableCombo);
    EXPECT_FALSE(rc.handleNoInternet);
    EXPECT_FALSE(rc.ShowDecor);
    EXPECT_EQ(rc.customData, "") << "no level correction";
    EXPECT_FALSE(rc.isFinish);
}

TEST(RemoteConfigMgr, RegistersSixDefaultsWithoutTheCorrection) {
    using V = RemoteConfigMgr::DefaultValue;
    const std::vector<std::pair<std::string, V>> expected = {
        {"CoinToContinue", V(int32_t(100))}, {"OptionLimitContinueVideo", V(int32_t(0))},
        {"ShowTimer", V(true)},              {"EnableCombo", V(true)},
        {"HandleNoInternet", V(false)},      {"ShowDecor", V(false)},
    };
    EXPECT_EQ(RemoteConfigMgr::DefaultMap(), expected);
}

TEST(RemoteConfigMgr, SettingsAreScopedToTheScene) {
    {
        Scene scene;
        RemoteConfigMgr::I().coinToContinue = 250;
        RemoteConfigMgr::I().isFinish = true;
    }
    Scene next;
    EXPECT_EQ(RemoteConfigMgr::I().coinToContinue, 100) << "the next start begins from the defaults";
    EXPECT_FALSE(RemoteConfigMgr::I().isFinish);
}
