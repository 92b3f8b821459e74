#pragma once
// The settings that can be changed remotely, readable at any time. Until the one fetch of
// a run has ended they hold these defaults, so the game plays fully without the service.
// This build has no remote configuration service yet: the settings stay at their
// defaults and `isFinish` stays false until a fetch is wired in.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Singleton.h"

namespace pl {

class RemoteConfigMgr : public Singleton<RemoteConfigMgr> {
public:
    static constexpr const char* kCoinToContinue = "CoinToContinue";
    static constexpr const char* kOptionLimitContinueVideo = "OptionLimitContinueVideo";
    static constexpr const char* kShowTimer = "ShowTimer";
    static constexpr const char* kEnableCombo = "EnableCombo";
    static constexpr const char* kHandleNoInternet = "HandleNoInternet";
    static constexpr const char* kShowDecor = "ShowDecor";
    static constexpr const char* kCustomData = "CustomData";

    // Coins charged for one continue on the time-up screen.
    int32_t coinToContinue = 100;
    // 0: the video continue at most once a calendar day, with its daily label; 1: always.
    int32_t optionLimitContinueVideo = 0;
    bool showTime = true;
    bool EnableCombo = true;
    bool handleNoInternet = false;
    bool ShowDecor = false;
    // "account id,level index,marker flag name" for a one-off level correction; empty: none.
    std::string customData;
    // True once the fetch sequence has ended, successfully or not.
    bool isFinish = false;

    using DefaultValue = std::variant<int32_t, bool>;
    // The defaults registered with the service, in this order. "CustomData" is left out on
    // purpose: absent on the server, it must read as empty, not as a registered default.
    static std::vector<std::pair<std::string, DefaultValue>> DefaultMap();
};

}  // namespace pl
