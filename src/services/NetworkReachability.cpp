/*
 * Gives each reachability state a fixed text, and "?" for a value outside the enumerators.
 */
#include "services/NetworkReachability.h"

namespace pl {

const char* ReachabilityName(Reachability reachability) {
    switch (reachability) {
        case Reachability::NotReachable: return "not reachable";
        case Reachability::ReachableViaCarrierDataNetwork: return "mobile data";
        case Reachability::ReachableViaLocalAreaNetwork: return "local network";
    }
    return "?";
}

}  // namespace pl
