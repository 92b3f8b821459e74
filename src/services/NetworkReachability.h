#pragma once
// Whether the device can reach a network, as the platform reports it. Nothing is sent:
// the answer says a route may exist, not that a server answers.
namespace pl {

enum class Reachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

const char* ReachabilityName(Reachability reachability);

class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual Reachability Current() = 0;
};

}  // namespace pl
