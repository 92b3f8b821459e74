#pragma once
// Reachability that says what it is told: for tests and scripted runs.
#include "services/NetworkReachability.h"

namespace pl {

class SettableNetworkReachability final : public NetworkReachability {
public:
    explicit SettableNetworkReachability(Reachability initial = Reachability::ReachableViaLocalAreaNetwork)
        : state_(initial) {}
    void Set(Reachability state) { state_ = state; }
    Reachability Current() override { return state_; }

private:
    Reachability state_;
};

}  // namespace pl
