/*
 * Lays out a coin counter and animates its number after the balance in GameData has changed.
 * Nothing here writes the balance, so callers change it first and then pass the same signed amount
 * to an animation. Build fills in the references that the animations use later.
 */
#include "screens/CoinPart.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "presentation/CoinFlight.h"
#include "presentation/UiFactory.h"
#include "profile/GameData.h"
#include "screens/StateManager.h"

namespace pl {

CoinPart& CoinPart::Build(GameObject& parent, RectTransform& panel, float x, float y, float width, float height) {
    Image& pill = UiFactory::Picture(parent, "CoinCounter", UiRect::Centre({x, y}, {width, height}),
                                     {.sprite = "panel_dark", .sliced = true});
    Image& coin = UiFactory::Picture(pill.gameObject(), "Coin",
                                     UiRect::At({0, 0.5f}, {6, 0}, {height, height}, {0, 0.5f}), {.sprite = "icon_coin"});
    UiText& value = UiFactory::Label(pill.gameObject(), "CoinValue",
                                     UiRect::At({1, 0.5f}, {-26, 0}, {width - height - 30, height * 0.9f}, {1, 0.5f}),
                                     {.text = "0", .fontSize = height * 0.56f, .alignment = UiText::Alignment::MiddleRight});
    CoinPart& part = pill.gameObject().AddComponent<CoinPart>();
    part.Coin = coin.gameObject().GetComponent<RectTransform>();
    part.CoinValue = value;
    part.CoinPrefab = &CoinFlight::FlyingCoin(parent.GetScene());
    part.Panel = panel;
    part.flight_ = &panel.gameObject().AddComponent<CoinFlight>();
    return part;
}

void CoinPart::UpdateCoinText() {
    if (UiText* label = CoinValue.Get()) label->text = std::to_string(GameData::GetGem());
}

void CoinPart::DoAnimIncreaseGem(int volume) {
    CoinFlight* flight = flight_.Get();
    // A counter that Build did not make has no flight_ yet, so a flight already on this object is
    // reused before a new one is added.
    if (!flight) flight = gameObject().GetComponent<CoinFlight>();
    if (!flight) flight = &gameObject().AddComponent<CoinFlight>();
    flight_ = flight;
    Ref<RectTransform> panel = Panel ? Panel : Ref<RectTransform>(gameObject().GetComponent<RectTransform>());
    // The shield callbacks capture nothing, so they do not depend on this counter outliving the
    // flight.
    flight->Play(CoinFlightDef{.panel = panel,
                               .coin = Coin,
                               .label = CoinValue,
                               .coinTemplate = CoinPrefab ? CoinPrefab : &CoinFlight::FlyingCoin(scene()),
                               .volume = volume,
                               .shieldOn = [] { StateManager::I().EnableShield(); },
                               .shieldOff = [] { StateManager::I().DisableShield(); }});
}

void CoinPart::IncreaseGemAndCallAction(int volume, std::function<void()> action) {
    // Set before the routine starts, so CountingDown() does not depend on when its first step
    // runs.
    countingDown_ = true;
    StartRoutine(CountDown(volume, std::move(action)));
}

Routine CoinPart::CountDown(int volume, std::function<void()> action) {
    StateManager::I().EnableShield();
    const int end = GameData::GetGem();
    // The balance already includes the payment: with 10 left after a volume of -90, the count
    // starts at 100 and shows 55 at half time.
    const float start = float(end - volume);
    // Each frame the label shows the whole part of the straight line from old to new.
    float elapsed = 0;
    while (elapsed < kCountSeconds) {
        if (UiText* label = CoinValue.Get()) {
            label->text = std::to_string(int(start + (float(end) - start) * (elapsed / kCountSeconds)));
        }
        co_await WaitFrame{};
        elapsed += scene().Time().unscaledDeltaTime();
    }
    // The loop ends before its fraction reaches 1, so the final balance is written here, read
    // afresh in case it changed meanwhile.
    UpdateCoinText();
    StateManager::I().DisableShield();
    co_await WaitSeconds{kActionDelay};
    // Cleared before the action runs, because the action may start another count-down whose flag
    // must stay set.
    countingDown_ = false;
    if (action) action();
}

}  // namespace pl
