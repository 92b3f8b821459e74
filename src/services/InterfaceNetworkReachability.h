#pragma once
// Reachability from the machine's network interfaces (getifaddrs): reachable when some
// interface other than loopback is up, running and holds an IPv4 or IPv6 address. A
// desktop cannot tell mobile data from a local network, so a connection always reads as
// the local network. No traffic is sent.
#include <string>
#include <vector>

#include "services/NetworkReachability.h"

namespace pl {

class InterfaceNetworkReachability final : public NetworkReachability {
public:
    struct InterfaceInfo {
        std::string name;
        bool hasIpAddress = false;  // an IPv4 or IPv6 address (not a link-layer entry)
        bool up = false;
        bool running = false;
        bool loopback = false;
    };

    Reachability Current() override;

    // One entry per address of each interface, as the system lists them; empty when the
    // list cannot be read.
    static std::vector<InterfaceInfo> ReadInterfaces();
    static Reachability FromInterfaces(const std::vector<InterfaceInfo>& interfaces);
};

}  // namespace pl
