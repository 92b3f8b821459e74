#pragma once
// The "Home" screen: current at start and whenever a level is left. It shows the level to
// play next, the coins and both chests, starts a level, opens the settings, the coin shop
// and the leaderboard, and sends the app to the background on the back key.
//
// Sections of StateHome.cpp: enter and exit; play; the other buttons; the coin flight; the
// remote level correction; counters and chests; backdrop. The widgets are built in StateHome_Layout.cpp.
#include "platform/Ref.h"
#include "platform/TweenId.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class CoinFlight;
class GameObject;
class Prefab;
class Image;
class RectTransform;
class Scene;
class UiText;

class StateHome : public GameState {
public:
    Ref<Button> ButtonPlay;
    Ref<UiText> TextLevel;
    Ref<UiText> CoinQuanlity;
    Ref<RectTransform> Coin;
    // The flying coin of the coin flight, from the object pool.
    const Prefab* coinPrefab = nullptr;
    Ref<CoinFlight> coinFlight;
    Ref<Image> ImageSetting;
    Ref<GameObject> TRButton;

    Ref<UiText> TextLevelChestProgress;
    Ref<Image> ImageProgressLevel;
    Ref<Button> ButtonLevelChest;
    Ref<RectTransform> LevelChestImage;
    Ref<GameObject> LevelChestIncompletePart, LevelChestCompletePart;
    TweenId SequenceLevelChest;

    Ref<UiText> TextStarChestProgress;
    Ref<Image> ImageProgressStar;
    Ref<Button> ButtonStarChest;
    Ref<RectTransform> StarChestImage;
    Ref<GameObject> StarChestInconpletePart, StarChestCompletePart;
    TweenId SequenceStarChest;

    Ref<RectTransform> Background;
    // The title and its subtitle, lowered on a short screen.
    Ref<RectTransform> Header;
    Ref<Image> BackgroundNormal, BackgroundBlur;
    // The holder tray's display belongs to the play scene, which sets it; hidden on home.
    Ref<GameObject> BlockHolder;

    // Builds "Home" with its canvas (sorting order 0) and every widget, wired.
    static StateHome& Create(Scene& scene);

    void OnEnter(bool isAnim) override;
    void Update() override;
    void OnExit(bool isAnim) override;
    void GoBack() override { GameState::GoBack(); }
    void OnKeyBack() override;

    void OnPlayClicked();
    void OnShopClicked();
    void OnSettingClicked();
    void OnLeaderboardClicked();
    void OnLevelChestClicked();
    void OnStarChestClicked();

    void UpdateCoinQuanlity();
    // Credits `volume` coins at once and flies them into the coin counter (a chest's
    // reward); the counter catches up when the coins have landed.
    void DoAnimIncreaseGem(int volume);
    // The one-off level correction named by the remote setting `customData`; true when it
    // was applied now.
    bool ApplyRemoteLevelCorrection();
    void UpdateProgressChest();
    void BackgroundOnHome();
    void BackgroundOnPlay();
    void ShowTopRightFunctionButton();
    void HideTopRightFunctionButton();

    static constexpr float kPlayButtonLock = 0.2f;
    static constexpr float kPlayDelay = 0.5f;
    static constexpr float kBackgroundRaise = 400;

private:
    void UpdateLevelText();
    // Pulses a full chest's picture, or stops the pulse of one that is not full.
    void ShowChest(bool full, TweenId& sequence, RectTransform* picture, Button* button, GameObject* complete,
                   GameObject* incomplete);
};

}  // namespace pl
