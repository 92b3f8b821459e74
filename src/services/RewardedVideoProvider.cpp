/*
 * Gives each notice a fixed phrase from static storage, so callers may keep the pointer.
 */
#include "services/RewardedVideoProvider.h"

namespace pl {

const char* RewardedVideoNoticeName(RewardedVideoNotice notice) {
    // Without a default branch, compilers that check enum switches can report a notice added
    // without a name.
    switch (notice) {
        case RewardedVideoNotice::AvailabilityChanged: return "availability changed";
        case RewardedVideoNotice::Opened: return "opened";
        case RewardedVideoNotice::Started: return "started";
        case RewardedVideoNotice::Ended: return "ended";
        case RewardedVideoNotice::Rewarded: return "rewarded";
        case RewardedVideoNotice::Clicked: return "clicked";
        case RewardedVideoNotice::Closed: return "closed";
        case RewardedVideoNotice::ShowFailed: return "show failed";
    }
    return "?";
}

}  // namespace pl
