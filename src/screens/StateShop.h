#pragma once
// The "Shop" pop-up (coins). It shows the balance, says more is on the way and closes; the
// free-coin gift and the video coins are not offered (docs/gaps.md).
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
