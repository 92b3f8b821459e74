#pragma once
// The one front for rewarded videos: a continue after time-up ("MoreTime"), video coins
// ("FreeCoinShop") and the star multiplier ("StarMultiple").
//
// Result contract of ShowRewardVideo(callback, reason): the callback is called exactly once
// for every video that actually starts showing, on the main thread and after the game has
// been resumed: true when the video earned its reward, false when it was closed early or
// failed to show. When no video can be shown at the moment of the call (no adapter, none
// available, or one already on screen) the call returns false at once, the game is
// resumed at once, and the callback is never called. Callers therefore offer a video only
// while IsRewardAvailable() is true, re-reading it every frame.
//
// The game is paused while a video plays: every sound is paused, the time scale is 0
// (everything on game time stops, real-time waits go on) and the pause listeners are told,
// which is where the combo bar pauses (and resumes after its delay). It is resumed (time
// scale 1) when the video closes or fails.
//
// Which network supplies the videos is the app's choice (AdsManagerDef::provider): the
// house video network, or none (NoRewardedVideoProvider, which never has a video).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/Singleton.h"
#include "services/NetworkAdsAdapter.h"

namespace pl {

class RewardedVideoProvider;

struct AdsManagerDef {
    // Null: NoRewardedVideoProvider.
    std::shared_ptr<RewardedVideoProvider> provider;
    // The network's keys per platform, and which platform this build is.
    NetworkAdapterConfig config;
    AdsPlatform platform = AdsPlatform::Android;
    // The native one-button dialog; null writes it to the log.
    std::function<void(const NativeAlert&)> showAlert;
};

class AdsManager : public SingletonMono<AdsManager> {
public:
    using RewardCallback = BaseAdsAdapter::RewardCallback;
    // Told true when the game pauses for a video and false when it resumes.
    using PauseListener = std::function<void(bool paused)>;

    static constexpr const char* kReasonMoreTime = "MoreTime";
    static constexpr const char* kReasonFreeCoinShop = "FreeCoinShop";
    static constexpr const char* kReasonStarMultiple = "StarMultiple";

    AdsManager();
    explicit AdsManager(AdsManagerDef def);
    ~AdsManager() override;

    // Creates the "AdsAdapter" child and starts the provider; a second call does nothing.
    void Init();
    bool Inited() const { return mInited; }

    // True once the adapter exists and the provider's last availability report said so.
    bool IsRewardAvailable() const;
    // Returns true when a video has started showing (its result comes later). See the
    // contract above; a request while another video is in flight is answered false at
    // once and leaves that video, and the pause, alone.
    bool ShowRewardVideo(RewardCallback callback, const std::string& reason);

    void PauseGameAtBackground();
    void ResumeGame();
    bool GamePaused() const { return gamePaused_; }

    // A listener lives as long as its owner: it is dropped once the owner's object is
    // destroyed, so it never calls into a dead component. One per owner; adding again
    // replaces it.
    void AddPauseListener(Component& owner, PauseListener listener);
    void RemovePauseListener(Component& owner);

    NetworkAdsAdapter* Adapter() const { return _Adapter.Get(); }
    const AdsManagerDef& Def() const { return def_; }
    const NetworkAdapterConfig& Config() const { return _Config; }

private:
    struct Listener {
        Ref<Component> owner;
        PauseListener listener;
    };
    void NotifyPause(bool paused);
    void ShowAlert(const NativeAlert& alert);

    AdsManagerDef def_;
    NetworkAdapterConfig _Config;
    Ref<NetworkAdsAdapter> _Adapter;
    bool mInited = false;
    bool gamePaused_ = false;
    std::vector<Listener> listeners_;
};

}  // namespace pl
