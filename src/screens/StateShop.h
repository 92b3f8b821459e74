#pragma once
// The coin shop "Shop": coins for free. Ten coins every six hours at the press of a button
// ("FreeCoin"), and ten coins for each rewarded video, at most ten videos a calendar day
// ("VideoCoin", "VideoCoinCount", shared with the time-up pop-up's video coins). Coins
// credited here arrive with the coin flight, which ends with a shine over the coin icon.
// Closing the shop refreshes the coin counters of the pop-ups under it and the game
// screen's booster buttons.
#include <vector>

#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class CoinFlight;
class CoinPart;
class GameObject;
class LightEffectNoLoop;
class Prefab;
class RectTransform;
class Scene;
class UiText;

class StateShop : public GameState {
public:
    static constexpr const char* FREE_COIN_KEY = "FreeCoin";
    static constexpr const char* VIDEO_COIN_KEY = "VideoCoin";
    static constexpr const char* VIDEO_COIN_COUNT = "VideoCoinCount";
    static constexpr int kCoinsPerGift = 10;
    static constexpr double kFreeCoinHours = 6;
    static constexpr int kVideosPerDay = 10;

    Ref<UiText> CoinValue;
    Ref<RectTransform> Coin;
    Ref<LightEffectNoLoop> CoinShiny;
    const Prefab* CoinPrefab = nullptr;
    Ref<Button> FreeReward;
    Ref<UiText> FreeCoinTimeText;
    Ref<Button> VideoReward;
    Ref<UiText> VideoCoinCount;
    Ref<UiText> VideoTimeText;
    Ref<GameObject> VideoImage;
    Ref<GameObject> PackFree, PackVideo;
    std::vector<Ref<CoinPart>> CoinParts;

    static StateShop& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void OnCloseClicked();
    void OnFreeClicked();
    void OnVideoClicked();
    void UpdateCoinText();
    void UpdateVideoCoinCount();
    void DoAnimIncreaseGem(int volume, bool isFromSpecial = false);

    // Video rewards left today (10 - "VideoCoinCount", never below 0).
    static int VideoCoinsLeft();

protected:
    void Update() override;

private:
    Ref<RectTransform> panel_;
    Ref<CoinFlight> flight_;
    friend struct StateShopLayout;
};

}  // namespace pl
