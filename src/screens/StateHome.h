#pragma once
// The "Home" screen: current at start and whenever a level is left. It shows the next
// level, the coin balance and the two chests, and starts a level, opens the coin shop, the
// settings and a full chest. The back key sends the app to the background.
#include <string>

#include "platform/Ref.h"
#include "platform/TweenId.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class CanvasGroup;
class GameObject;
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
    Ref<Image> BackgroundNormal, BackgroundBlur;
    // The holder tray's display (a level object), hidden on home; set by the play scene.
    Ref<GameObject> BlockHolder;

    static StateHome& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void OnKeyBack() override;

    void OnPlayClicked();
    void OnShopClicked();
    void OnSettingClicked();
    void OnLevelChestClicked();
    void OnStarChestClicked();

    void BackgroundOnPlay();
    void BackgroundOnHome();
    void UpdateCoinQuanlity();
    void UpdateProgressChest();
    void ShowTopRightFunctionButton();
    void HideTopRightFunctionButton();

    // "7/10" and the fill of the level chest for "level" L and "LevelChestReward" N.
    static std::string LevelChestLabel(int level, int reward);
    static float LevelChestFill(int level, int reward);
};

}  // namespace pl
