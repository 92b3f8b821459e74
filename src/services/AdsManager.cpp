#include "services/AdsManager.h"

#include <algorithm>

#include "platform/AudioDevice.h"
#include "platform/Scene.h"
#include "services/NoRewardedVideoProvider.h"

namespace pl {

AdsManager::AdsManager() : AdsManager(AdsManagerDef{}) {}

AdsManager::AdsManager(AdsManagerDef def) : def_(std::move(def)), _Config(def_.config) {
    if (!def_.provider) def_.provider = std::make_shared<NoRewardedVideoProvider>();
}

AdsManager::~AdsManager() = default;

void AdsManager::Init() {
    scene().GetLog().Info("Init");
    if (mInited) return;
    GameObject& child = scene().CreateObject("AdsAdapter", &transform());
    NetworkAdsAdapter& adapter = child.AddComponent<NetworkAdsAdapter>(def_.provider);
    _Adapter = &adapter;
    // The adapter is this object's child and dies with it, so these never outlive `this`.
    adapter.SetHooks(NetworkAdsAdapterHooks{
        .resumeGame = [this] { ResumeGame(); },
        .showAlert = [this](const NativeAlert& a) { ShowAlert(a); },
    });
    adapter.Init(_Config, def_.platform);
    // Banner and interstitial off, rewarded videos on: the only format this game shows.
    adapter.StartAdsThread({false, false, true});
    mInited = true;
}

bool AdsManager::IsRewardAvailable() const {
    const NetworkAdsAdapter* adapter = _Adapter.Get();
    return adapter != nullptr && adapter->LastReportedAvailability();
}

bool AdsManager::ShowRewardVideo(RewardCallback callback, const std::string& reason) {
    NetworkAdsAdapter* adapter = _Adapter.Get();
    if (adapter && adapter->VideoInFlight()) {
        // The video on screen keeps the pause and its caller; this request simply gets no
        // video, like any other that finds none.
        scene().GetLog().Warning("A rewarded video is already showing; request \"" + reason + "\" refused");
        return false;
    }
    PauseGameAtBackground();
    if (adapter && adapter->ShowAdsReward(callback, reason)) return true;
    ResumeGame();
    // No video started, so no result will come: the callback is only ever called for a
    // video that showed. Callers offer a video only while IsRewardAvailable() says so.
    scene().GetLog().Info("No rewarded video to show for \"" + reason + "\"");
    return false;
}

void AdsManager::PauseGameAtBackground() {
    if (AudioDevice* audio = scene().Audio()) audio->PauseAll();
    scene().Time().SetTimeScale(0);
    gamePaused_ = true;
    NotifyPause(true);
}

void AdsManager::ResumeGame() {
    if (AudioDevice* audio = scene().Audio()) audio->ResumeAll();
    scene().Time().SetTimeScale(1);
    gamePaused_ = false;
    NotifyPause(false);
}

void AdsManager::AddPauseListener(Component& owner, PauseListener listener) {
    RemovePauseListener(owner);
    listeners_.push_back({Ref<Component>(owner), std::move(listener)});
}

void AdsManager::RemovePauseListener(Component& owner) {
    const Ref<Component> ref(owner);
    std::erase_if(listeners_, [&](const Listener& l) { return l.owner == ref; });
}

void AdsManager::NotifyPause(bool paused) {
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    // A copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    for (const Listener& l : listeners) {
        if (l.owner && l.listener) l.listener(paused);
    }
}

void AdsManager::ShowAlert(const NativeAlert& alert) {
    if (def_.showAlert) {
        def_.showAlert(alert);
        return;
    }
    scene().GetLog().Info("Alert \"" + alert.title + "\": " + alert.message + " [" + alert.button + "]");
}

}  // namespace pl
