/*
 * Answers each reachability query with a fresh look at the system's interface list, keeping no
 * state between calls. Reading the list and judging it are separate static steps, so the rule can
 * be applied to a hand-made list.
 */
#include "services/InterfaceNetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace pl {

std::vector<InterfaceNetworkReachability::InterfaceInfo> InterfaceNetworkReachability::ReadInterfaces() {
    std::vector<InterfaceInfo> out;
    ifaddrs* list = nullptr;
    // A failed read gives an empty list, which FromInterfaces reports as not reachable.
    if (getifaddrs(&list) != 0) return out;
    for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        // getifaddrs may list an entry without an address, so the pointer is checked before the
        // family is read.
        const int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
        out.push_back({
            .name = a->ifa_name ? a->ifa_name : "",
            .hasIpAddress = family == AF_INET || family == AF_INET6,
            .up = (a->ifa_flags & IFF_UP) != 0,
            .running = (a->ifa_flags & IFF_RUNNING) != 0,
            .loopback = (a->ifa_flags & IFF_LOOPBACK) != 0,
        });
    }
    freeifaddrs(list);
    return out;
}

Reachability InterfaceNetworkReachability::FromInterfaces(const std::vector<InterfaceInfo>& interfaces) {
    for (const InterfaceInfo& i : interfaces) {
        if (i.hasIpAddress && i.up && i.running && !i.loopback) return Reachability::ReachableViaLocalAreaNetwork;
    }
    return Reachability::NotReachable;
}

Reachability InterfaceNetworkReachability::Current() { return FromInterfaces(ReadInterfaces()); }

}  // namespace pl
