#pragma once
// The connectivity guard. The game plays fully offline; this only answers whether the
// device has a connection and, when the remote setting "HandleNoInternet" allows it, shows
// an offline banner at the bottom of the screen each time a level starts offline. The
// banners take turns, starting at a random one of the first two; once shown, the banner
// stays for the rest of the run (nothing hides it when the connection returns).
#include <functional>
#include <memory>
#include <vector>

#include "platform/Ref.h"
#include "platform/Singleton.h"
#include "services/NetworkReachability.h"

namespace pl {

struct NoInternetControllerDef {
    // Null: InterfaceNetworkReachability (the machine's network interfaces).
    std::shared_ptr<NetworkReachability> reachability;
    // Starts with the network cut (--offline).
    bool cut = false;
    // Told when a simulated cut begins or ends, so that the transport fails too.
    std::function<void(bool cut)> onCut;
};

// The scene objects of the screen layout that the guard switches.
struct NoInternetBannerLayout {
    Ref<GameObject> BannerParent;
    std::vector<Ref<GameObject>> Banners;
    // The strip reserved behind a bottom banner; kept hidden.
    Ref<GameObject> BannerBackground;
};

class NoInternetController : public SingletonMono<NoInternetController> {
public:
    static constexpr const char* kPlayWithInternet = "PlayWithInternet";
    static constexpr const char* kPlayWithoutInternet = "PlayWithoutInternet";

    NoInternetController();
    explicit NoInternetController(NoInternetControllerDef def);

    // True unless the platform reports no reachability at all: mobile data and a local
    // network both count as connected.
    static bool HasInternet();

    // Hides the background strip and the banner parent until a banner is due.
    void SetLayout(NoInternetBannerLayout layout);
    // Does nothing while "HandleNoInternet" is off. Otherwise shows the parent and, of the
    // banners, only the one at bannerCount modulo their number, and moves the count on.
    void ShowNoInternetBanner();
    // What a level start does, new or restored: "PlayWithInternet", or
    // "PlayWithoutInternet" and the offline banner. Returns whether there was a connection.
    bool TrackLevelStartConnectivity();

    NetworkReachability& GetReachability() { return *def_.reachability; }
    // A simulated cut: while on, no interface counts and the transport is told; off, the
    // system's own reading counts again.
    void SimulateCut(bool cut);
    bool SimulatedCut() const { return def_.cut; }
    // What the game reads: the system's reachability unless a cut is simulated.
    Reachability Current();

    Ref<GameObject> BannerParent;
    std::vector<Ref<GameObject>> Banners;
    // Which banner comes next; drawn as 0 or 1 when the controller wakes.
    int bannerCount = 0;
    Ref<GameObject> BannerBackground;

protected:
    void Awake() override;

private:
    NoInternetControllerDef def_;
};

}  // namespace pl
