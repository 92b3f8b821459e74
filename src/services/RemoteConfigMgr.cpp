#include "services/RemoteConfigMgr.h"

namespace pl {

std::vector<std::pair<std::string, RemoteConfigMgr::DefaultValue>> RemoteConfigMgr::DefaultMap() {
    const RemoteConfigMgr defaults;
    return {
        {kCoinToContinue, defaults.coinToContinue},
        {kOptionLimitContinueVideo, defaults.optionLimitContinueVideo},
        {kShowTimer, defaults.showTime},
        {kEnableCombo, defaults.EnableCombo},
        {kHandleNoInternet, defaults.handleNoInternet},
        {kShowDecor, defaults.ShowDecor},
    };
}

}  // namespace pl
