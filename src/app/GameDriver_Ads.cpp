// The driver's hold on the rewarded videos: the "ads" state section and the "ads" command,
// which makes the house network's next video behave as a script needs without playing it.
#include "app/GameDriver.h"
#include "platform/Scene.h"
#include "presentation/AlertDialog.h"
#include "services/AdsManager.h"
#include "services/HouseVideoNetwork.h"

namespace pl {

using Json = GameDriver::Json;
using Reply = GameDriver::Reply;

namespace {

// Finds the house network behind the ads front, or gives null when there is no AdsManager, it has
// no adapter, or the adapter's provider is of another type. Exists is asked before I() is called.
// Callers look the network up afresh each time and do not own it.
HouseVideoNetwork* Network(Scene& scene) {
    if (!AdsManager::Exists()) return nullptr;
    NetworkAdsAdapter* adapter = AdsManager::I().Adapter();
    (void)scene;
    return adapter ? dynamic_cast<HouseVideoNetwork*>(&adapter->Provider()) : nullptr;
}

}  // namespace

Json GameDriver::AdsSection() const {
    Json out = Json::object();
    const bool front = AdsManager::Exists();
    // Without an AdsManager the flags here and below read false and the network reads "none",
    // because each test stops before I() is called.
    out["available"] = front && AdsManager::I().IsRewardAvailable();
    out["paused"] = front && AdsManager::I().GamePaused();
    const NetworkAdsAdapter* adapter = front ? AdsManager::I().Adapter() : nullptr;
    out["inFlight"] = adapter && adapter->VideoInFlight();
    HouseVideoNetwork* network = Network(scene_);
    out["network"] = network ? "house" : "none";
    // These fields appear only with a house network, so a script should check "network" before
    // reading them.
    if (network) {
        const HouseVideoNetwork::Playback p = network->GetPlayback();
        out["playing"] = p.playing;
        out["ended"] = p.ended;
        out["elapsed"] = p.elapsed;
        out["heldEmpty"] = network->HeldEmpty();
        const auto forced = network->ForcedOutcome();
        out["nextOutcome"] = forced ? Json(HouseVideoNetwork::OutcomeName(*forced)) : Json(nullptr);
    }
    std::vector<AlertDialog*> alerts;
    scene_.FindComponents(alerts);
    for (const AlertDialog* a : alerts) {
        // The key is absent when no alert is showing; with several showing, the last one found is
        // kept.
        if (a->Showing()) out["alert"] = Json{{"title", a->Title()}, {"message", a->Message()}};
    }
    return out;
}

Reply GameDriver::Ads(const Json& request) {
    const auto available = request.find("available");
    const auto outcome = request.find("outcome");
    if (available == request.end() && outcome == request.end()) {
        return Reply::Fail("ads needs \"available\": true|false and/or \"outcome\": \"rewarded\"|\"closed_early\"|\"show_failed\"");
    }
    if (available != request.end() && !available->is_boolean()) return Reply::Fail("\"available\" must be true or false");
    HouseVideoNetwork::Outcome next{};
    // The string test comes first because get would throw on another type. ParseOutcome both
    // checks the text and fills next.
    if (outcome != request.end() &&
        (!outcome->is_string() || !HouseVideoNetwork::ParseOutcome(outcome->get<std::string>(), next))) {
        return Reply::Fail("\"outcome\" must be \"rewarded\", \"closed_early\" or \"show_failed\"");
    }
    HouseVideoNetwork* network = Network(scene_);
    // Both arguments have been checked by now and nothing is forced before this test, so a refused
    // request changes nothing.
    if (!network) return Reply::Fail("this game has no house video network (PEBBLE_LOFT_ADS=none)");
    if (outcome != request.end()) network->ForceNextOutcome(next);
    if (available != request.end()) network->ForceAvailable(available->get<bool>());
    // The front learns of the change on the next frame, as from any network notification.
    driver_.Step(1, driver_.FrameDelta());
    // Built after the step, so the section reflects the frame just run.
    return Reply::Ok(Json{{"ads", AdsSection()}});
}

}  // namespace pl
