#pragma once
// The "Shop" pop-up (coins). It shows the balance; the free-coin gift and the video coins
// arrive with the daily timers and the video service, so for now it only says more is on
// the way and closes.
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Scene;
class UiText;

class StateShop : public GameState {
public:
    Ref<UiText> CoinValue;

    static StateShop& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void OnCloseClicked();
    void UpdateCoinText();
};

}  // namespace pl
