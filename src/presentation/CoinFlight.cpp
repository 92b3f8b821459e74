/*
 * Runs each coin flight as a timed routine: Play raises the shield and starts Run, which launches
 * the coins, counts the label up and finishes. The coins move on their own tweens and delayed
 * calls, apart from the routine, and return to the pool through Land. Meanwhile pending_ holds the
 * shield releases that OnDisable must run for flights cut short.
 */
#include "presentation/CoinFlight.h"

#include <algorithm>
#include <string>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "platform/UiTweens.h"
#include "presentation/AudioSystem.h"
#include "presentation/GPoolManager.h"
#include "presentation/VibrateManager.h"
#include "profile/GameData.h"

namespace pl {

const Prefab& CoinFlight::FlyingCoin(Scene& scene) {
    struct Template {
        const Prefab* prefab = nullptr;
    };
    // The pointer is kept per scene, so a new scene adds its own prefab.
    Template& kept = scene.PlainSingleton<Template>();
    if (!kept.prefab) {
        kept.prefab = &scene.GetResources().AddPrefab(PrefabDef{
            .name = "FlyingCoin",
            .build =
                [](GameObject& go, const Prefab&) {
                    go.AddComponent<RectTransform>().sizeDelta = {96, 96};
                    auto& image = go.AddComponent<Image>();
                    image.sprite = "icon_coin";
                    image.raycastTarget = false;
                },
        });
    }
    return *kept.prefab;
}

void CoinFlight::Play(CoinFlightDef def) {
    if (def.shieldOn) def.shieldOn();
    const int serial = ++serial_;
    // The release is copied before `def` is moved into Run. The serial lets End remove this
    // flight's entry and leave those of flights beside it.
    pending_.push_back({serial, def.shieldOff});
    ++running_;
    StartRoutine(Run(std::move(def), serial));
}

Routine CoinFlight::Run(CoinFlightDef def, int serial) {
    co_await WaitRealSeconds{kStartWait};
    // Only the coins are capped: a volume of 25 launches 10, yet the label still climbs by 25.
    // Zero or less launches none, but the count and the ending still run.
    const int coins = std::clamp(def.volume, 0, kMaxCoins);
    for (int i = 0; i < coins; ++i) Launch(def, i);
    // Measured from the burst, the first coin lands at 0.3 + 0.5 = 0.8 s and the tenth at 0.98 s,
    // within the count's 0.7 to 1.0 s.
    co_await WaitRealSeconds{kCountWait};

    AudioSystem::I().playEffect("Coin Fountain", 1);
    // Read after the waits, so it includes changes made meanwhile. A balance of 125 with volume 25
    // counts from 100.
    const int end = def.balance ? def.balance() : GameData::GetGem();
    const int start = end - def.volume;
    UiText* label = def.label.Get();
    if (label) {
        // The label is the tween's target, so a label destroyed meanwhile is never written.
        Ref<UiText> labelRef = def.label;
        scene().Tweens().To(
            TweenDef{.duration = kCountSeconds, .ease = Ease::Linear, .realTime = true, .target = label->gameObject().Id()},
            [start] { return float(start); },
            [labelRef](const float& v) {
                if (UiText* l = labelRef.Get()) l->text = std::to_string(int(v));
            },
            float(end));
    }
    co_await WaitRealSeconds{kCountSeconds};
    // Leaves the exact total, whatever value the tween last showed.
    if (UiText* l = def.label.Get()) l->text = std::to_string(end);
    if (def.onEnd) def.onEnd();
    // The entry goes first: if shieldOff deactivates this object, OnDisable finds nothing left to
    // release for this flight.
    End(serial);
    if (def.shieldOff) def.shieldOff();
}

void CoinFlight::End(int serial) {
    std::erase_if(pending_, [serial](const Pending& p) { return p.serial == serial; });
    --running_;
}

void CoinFlight::Launch(const CoinFlightDef& def, int index) {
    RectTransform* panel = def.panel.Get();
    if (!panel) return;
    GameObject* coin = GPoolManager::I().Spawn(def.coinTemplate);
    if (!coin) return;
    RectTransform* rect = coin->GetComponent<RectTransform>();
    if (!rect) {
        scene().GetLog().Error("CoinFlight: the coin template has no RectTransform");
        GPoolManager::I().Despawn(coin);
        return;
    }
    TweenService& tweens = scene().Tweens();
    // A pooled coin may still be the target of tweens from earlier use, which would disturb this
    // flight.
    tweens.Kill(coin->Id());
    coin->SetActive(true);
    coin->transform().SetParent(&panel->transform(), false);
    coin->transform().SetLocalScale(1.0f);
    // Centre anchors make offset (0, 0) the panel's middle; a reused coin would otherwise start
    // where it last was.
    rect->anchorMin = rect->anchorMax = Vec2{0.5f, 0.5f};
    rect->anchoredPosition = Vec2{0, 0};

    Random& rng = scene().Rng();
    const Vec2 scatter{float(rng.Range(-kScatter, kScatter)), float(rng.Range(-kScatter, kScatter))};
    UiTweens::AnchoredPosition(tweens, TweenDef{.duration = kScatterSeconds, .realTime = true}, *rect, scatter);

    // Where the icon is when the coin sets off, so an icon that moved meanwhile still
    // gets its coins.
    Ref<RectTransform> target = def.coin;
    Ref<RectTransform> self(rect);
    Ref<GameObject> coinRef(coin);
    tweens.DelayedCall(
        DelayedCallDef{.seconds = kScatterSeconds + kCoinGap * float(index), .realTime = true, .target = coin->Id()},
        [target, self, coinRef] {
            RectTransform* r = self.Get();
            const RectTransform* to = target.Get();
            // With no icon to fly to, the coin returns to the pool at once and is not left lying
            // on the panel.
            if (!r || !to) {
                Land(coinRef);
                return;
            }
            UiTweens::Position(r->scene().Tweens(),
                               TweenDef{.duration = kFlySeconds,
                                        .ease = Ease::InBack,
                                        .realTime = true,
                                        .onComplete = [coinRef] { Land(coinRef); }},
                               *r, to->Position());
        });
}

void CoinFlight::Land(Ref<GameObject> coin) {
    GameObject* c = coin.Get();
    // Already back in the pool (a bulk return): nothing lands.
    if (!c || !c->ActiveSelf()) return;
    VibrateManager::I().Haptic(HapticType::LightImpact);
    // Clears whatever still targets the coin before the pool can hand it out again.
    c->GetScene().Tweens().Kill(c->Id());
    GPoolManager::I().Despawn(c);
}

void CoinFlight::OnDisable() {
    // The routines stop with the object; their shields must not stay on.
    std::vector<Pending> cut = std::move(pending_);
    pending_.clear();
    running_ = 0;
    for (Pending& p : cut) {
        if (p.shieldOff) p.shieldOff();
    }
}

}  // namespace pl
