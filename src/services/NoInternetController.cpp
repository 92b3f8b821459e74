/*
 * Decides whether the device counts as connected, from the simulated cut or the reachability
 * source, and switches the banner objects of the layout. A level start records its event either
 * way and asks for a banner only when offline. `bannerCount` carries the turn from one banner to
 * the next.
 */
#include "services/NoInternetController.h"

#include "platform/Scene.h"
#include "services/InterfaceNetworkReachability.h"
#include "services/RemoteConfigMgr.h"
#include "services/TrackingManager.h"

namespace pl {

NoInternetController::NoInternetController() : NoInternetController(NoInternetControllerDef{}) {}

NoInternetController::NoInternetController(NoInternetControllerDef def) : def_(std::move(def)) {
    if (!def_.reachability) def_.reachability = std::make_shared<InterfaceNetworkReachability>();
}

void NoInternetController::Awake() {
    bannerCount = scene().Rng().Range(0, 2);
    if (GameObject* background = BannerBackground.Get()) background->SetActive(false);
}

bool NoInternetController::HasInternet() { return I().Current() != Reachability::NotReachable; }

Reachability NoInternetController::Current() {
    // The cut comes first, so the source is not asked while it is on.
    return def_.cut ? Reachability::NotReachable : def_.reachability->Current();
}

void NoInternetController::SimulateCut(bool cut) {
    // Stored before the hook runs, so a listener that calls Current() already sees the new state.
    def_.cut = cut;
    if (def_.onCut) def_.onCut(cut);
}

void NoInternetController::SetLayout(NoInternetBannerLayout layout) {
    BannerParent = layout.BannerParent;
    Banners = std::move(layout.Banners);
    BannerBackground = layout.BannerBackground;
    if (GameObject* background = BannerBackground.Get()) background->SetActive(false);
    if (GameObject* parent = BannerParent.Get()) parent->SetActive(false);
}

void NoInternetController::ShowNoInternetBanner() {
    // Leaving here also keeps `bannerCount` still, so no banner loses its turn while the setting
    // is off.
    if (!RemoteConfigMgr::I().handleNoInternet) return;
    if (GameObject* parent = BannerParent.Get()) parent->SetActive(true);
    for (const Ref<GameObject>& banner : Banners) {
        if (GameObject* b = banner.Get()) b->SetActive(false);
    }
    if (Banners.empty()) {
        // A layout without banners would otherwise divide by zero picking one.
        scene().GetLog().Warning("Offline banner requested but the layout has no banners");
        return;
    }
    const int count = int(Banners.size());
    // In C++ the remainder takes the sign of the count, so the second step keeps the index in
    // range: with 3 banners, 4 gives 1, and -1 gives -1 + 3 = 2.
    const int index = ((bannerCount % count) + count) % count;
    if (GameObject* b = Banners[size_t(index)].Get()) b->SetActive(true);
    ++bannerCount;
}

bool NoInternetController::TrackLevelStartConnectivity() {
    const bool online = Current() != Reachability::NotReachable;
    TrackingManager::I().TrackEvent(online ? kPlayWithInternet : kPlayWithoutInternet);
    if (!online) ShowNoInternetBanner();
    return online;
}

}  // namespace pl
