#pragma once
// The settings that can be changed remotely, readable at any time. Until the one fetch of
// a run has ended they hold these defaults, so the game plays fully without the service.
//
// The fetch sequence (StartFetch, once per run, from the first scene):
//   1. register the six defaults; 2. when that completes, fetch with a cache expiry of 0;
//   3. log "Load Config Failed." or "Load Config Completed." (then activate, not waited
//   for); 4. either way read every setting from the service, in the order of ReadOrder(),
//   all in one main-thread step; 5. set isFinish.
// A value of the wrong kind, or out of its setting's range, keeps the default and is
// logged. Integers come as 64 bits and are cut to their low 32, as the service's reads
// are; a cut that leaves a price below zero is out of range.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Singleton.h"

namespace pl {

class RemoteConfigService;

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
    // The keys in the order step 4 reads them.
    static std::vector<std::string> ReadOrder();

    // Starts the sequence against `service`, which the manager keeps for the run. A second
    // call is refused (logged): there is one fetch per run.
    void StartFetch(std::unique_ptr<RemoteConfigService> service);
    RemoteConfigService* Service() const { return service_.get(); }
    // "waiting" until the sequence ends, then "finished".
    bool Started() const { return service_ != nullptr; }

private:
    void ReadSettings();

    std::shared_ptr<RemoteConfigService> service_;
};

}  // namespace pl
