#pragma once
// The coin counter inside a pop-up (the time-up pop-up, the booster shops): the balance
// beside a coin icon, the coin flight of coins already credited, and the count-down of a
// payment already made. While either runs the input shield is on (through the screen
// manager), so nothing else can be pressed.
//
//   part.DoAnimIncreaseGem(10);                        // after GameData::IncreaseGem(10)
//   part.IncreaseGemAndCallAction(-90, [] { ... });    // after GameData::IncreaseGem(-90)
//
// The count-down runs the label from the old balance to the new one over 0.3 s of real
// time, shows the exact balance, switches the shield off and, 0.1 s of game time later,
// runs the action: the action waits out a paused game, the count itself never does.
#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace pl {

class CoinFlight;
class GameObject;
class Prefab;
class RectTransform;
class UiText;

class CoinPart : public Component {
public:
    static constexpr float kCountSeconds = 0.3f;
    static constexpr float kActionDelay = 0.1f;

    Ref<RectTransform> Coin;
    const Prefab* CoinPrefab = nullptr;
    Ref<UiText> CoinValue;
    // Where flying coins are parented; null: this object's own rect.
    Ref<RectTransform> Panel;

    // Lays a counter out in `parent` at `rect`-like placement: a dark pill with the icon
    // on its left and the balance on its right, `size` canvas units, centred at `at`.
    static CoinPart& Build(GameObject& parent, RectTransform& panel, float x, float y, float width, float height);

    void UpdateCoinText();
    void DoAnimIncreaseGem(int volume);
    void IncreaseGemAndCallAction(int volume, std::function<void()> action);
    // A count-down under way (its action not yet run).
    bool CountingDown() const { return countingDown_; }

private:
    Routine CountDown(int volume, std::function<void()> action);

    Ref<CoinFlight> flight_;
    bool countingDown_ = false;
};

}  // namespace pl
