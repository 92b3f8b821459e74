#pragma once
// The coin flight: coins already credited burst out of the middle of their owner's panel,
// scatter, fly into the owner's coin icon one after another, and the balance label counts
// up to the new balance. Every screen that shows coins arriving (home, the coin shop, the
// time-up pop-up, a pop-up's coin counter) runs this one, set up with its own parts.
//
//   CoinFlight& flight = panelObject.AddComponent<CoinFlight>();
//   flight.Play(CoinFlightDef{.panel = panel, .coin = icon, .label = balance,
//                             .coinTemplate = coin, .volume = 25,
//                             .shieldOn = [] { ... }, .shieldOff = [] { ... }});
//
// Timing, all in real time (a flight must never freeze behind the shield while a video
// has stopped game time): 0.1 s, then at most 10 coins each scatter for 0.3 s and head
// for the icon 0.3 + 0.02 i s later over 0.5 s (InBack), landing with a light tap; 0.7 s
// after the burst "Coin Fountain" plays and the label counts from B - volume to B over
// 0.3 s (B the balance then), showing the whole part each frame; then exactly B, the
// owner's extra step and the shield off.
//
// The flight belongs to the component's object: a second Play while one runs starts a new
// one beside it (each switches the shield off when it ends), and a flight cut short by
// deactivation still switches the shield off.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace pl {

class GameObject;
class Prefab;
class RectTransform;
class Scene;
class UiText;

struct CoinFlightDef {
    // Where the coins are parented while they fly (their (0, 0) is its pivot).
    Ref<RectTransform> panel;
    // The icon they land on.
    Ref<RectTransform> coin;
    // The balance label that counts up; may be null.
    Ref<UiText> label;
    // One flying coin, from the object pool.
    const Prefab* coinTemplate = nullptr;
    int volume = 0;
    // The balance after the credit; null: the profile's coins.
    std::function<int()> balance;
    // How the owner blocks touches meanwhile; either may be null.
    std::function<void()> shieldOn, shieldOff;
    // The owner's own ending (a shine over the icon), before the shield goes off.
    std::function<void()> onEnd;
};

class CoinFlight : public Component {
public:
    static constexpr int kMaxCoins = 10;
    static constexpr float kStartWait = 0.1f;
    static constexpr float kScatterSeconds = 0.3f;
    static constexpr float kFlySeconds = 0.5f;
    static constexpr float kCoinGap = 0.02f;
    static constexpr float kCountWait = 0.7f;
    static constexpr float kCountSeconds = 0.3f;
    static constexpr int kScatter = 150;

    // The one flying-coin template of the scene (an icon_coin picture, 96 x 96), made on
    // first use; every owner's flights take their coins from the pool with it.
    static const Prefab& FlyingCoin(Scene& scene);

    void Play(CoinFlightDef def);
    // Flights started and not yet ended.
    int Running() const { return running_; }

protected:
    void OnDisable() override;

private:
    Routine Run(CoinFlightDef def, int serial);
    void Launch(const CoinFlightDef& def, int index);
    static void Land(Ref<GameObject> coin);

    void End(int serial);

    // The shields of flights still under way, switched off if the object goes away.
    struct Pending {
        int serial;
        std::function<void()> shieldOff;
    };
    std::vector<Pending> pending_;
    int running_ = 0;
    int serial_ = 0;
};

}  // namespace pl
