#pragma once
// The "Game" screen: the heads-up display over the ball while a level is played. It shows
// the level, the clock panel, the star counter, the combo bar and the Hint and Freeze
// buttons, opens the pause pop-up and the booster shops, and plays the star flights, the
// Extra Time flight, the first-level tutorial texts and the booster tutorials.
//
// The level controller calls in through LevelScreens, at the moments named on each operation. The screen is
// entered without the base scale animation and left without the base exit: the HUD slides
// and fades by itself.
//
// Sections of the implementation:
//   StateGame.cpp           enter/exit, level label, clock panel, top-right group
//   StateGame_Boosters.cpp  booster buttons, their lock table, pause, booster tutorials
//   StateGame_Stars.cpp     star counter, star flights, the Extra Time flight
//   StateGame_Tutorial.cpp  the first-level tutorial texts
//   StateGame_Layout.cpp    the widgets, built in code
#include <array>
#include <string>
#include <vector>

#include "gameplay/LevelScreens.h"
#include "platform/MathTypes.h"
#include "platform/Ref.h"
#include "platform/TweenId.h"
#include "screens/GameState.h"
#include "screens/LevelLink.h"

namespace pl {

class Button;
class Camera;
class CanvasGroup;
class GameObject;
class Image;
class LightEffectNoLoop;
class Prefab;
class RectTransform;
class Scene;
class UiText;

class StateGame : public GameState, public LevelScreens {
public:
    // --- Widgets (named as the scene objects below "Game") --------------------------------
    Ref<Button> ButtonHint;
    Ref<Button> ButtonFreeze;
    Ref<UiText> TextLevel;
    Ref<UiText> StarQuanlity;
    int StarCount = 0;

    Ref<RectTransform> TransformTextLevel;
    Ref<RectTransform> TransformTimeProgress;
    Ref<RectTransform> Clock;
    // Handed to the level clock by the play scene.
    Ref<UiText> TimeText;
    Ref<Image> FreezeImage;
    Ref<Image> ImagePause;
    Ref<Button> ButtonPause;
    const Prefab* Star = nullptr;
    Ref<RectTransform> RectStart, RectStart01, RectTo;
    Ref<Camera> CameraMain;
    Ref<GameObject> ComboBar;
    Ref<CanvasGroup> ComboCanvasGroup;
    Ref<UiText> HintQuanlity, FreezeQuanlity;
    Ref<GameObject> HintOutOfStock, FreezeOutOfStock;
    // Element 0: the locked look of the button; element 1: the unlocked look.
    std::array<Ref<GameObject>, 2> Hints, Freeze;
    Ref<CanvasGroup> BoosterCanvasGroup;
    Ref<CanvasGroup> BoosterTutCanvasgroup;
    Ref<RectTransform> TutHandHint, TutHandFreeze, TutHintInstruction, TutFreezeInstruction;
    Ref<CanvasGroup> TutorialIntruction;
    Ref<RectTransform> TutorialDialogBg;
    Ref<UiText> TutorialText;
    Ref<CanvasGroup> TutorialRotateImage;
    Vec2 TutorialDialogState1Size{720, 150};
    Vec2 TutorialDialogState2Size{820, 150};
    Vec2 TutorialDialogState3Size{420, 150};
    Vec2 TutorialDialogState4Size{760, 150};
    std::string TutorialState1Content = "Tap 3 same objects!";
    std::string TutorialState2Content = "Swipe to rotate the ball.";
    std::string TutorialState3Content = "Match all objects to win.";
    Ref<RectTransform> PreboosterTimeImage, MagicPos;
    std::vector<Ref<LightEffectNoLoop>> LightEffectNoLoops;
    Ref<GameObject> TRButton;
    Vec2 TransformTextLevelAnchorMin{0, 1}, TransformTextLevelAnchorMax{0, 1};
    Vec2 TransformTimeProgressAnchorMin{0.5f, 1}, TransformTimeProgressAnchorMax{0.5f, 1};

    // Level operations the screen triggers; filled in by the play scene.
    LevelLink level;

    // Builds the screen's widgets under a new root named "Game" and returns the screen.
    static StateGame& BuildLayout(Scene& scene, int sortingOrder);

    // --- Screen slots -----------------------------------------------------------------------
    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void OnKeyBack() override;

    // --- Buttons ------------------------------------------------------------------------------
    void OnPauseClicked();
    void OnHintClicked();
    void OnFreezeTimeClicked();

    // --- Called by the level and other screens -----------------------------------------------
    void OnStartNewLevel() override;
    void UpdateBoosterUI() override;
    void OnHintChange() { UpdateBoosterUI(); }
    void OnFreezeChange() { UpdateBoosterUI(); }
    void UpdateLevelText();
    void ShowTimeProgress();
    void CheckAndShowBoosterTut() override;
    void LowLightHint() override;
    void LowLightFreeze() override;
    // 0.2 s after a triple merged, with the world position of its middle object.
    void OnMatch(const Vec3& worldPos) override;
    // One star from the time left on the clock.
    void AddStarOnClear() override;
    void OnUsePreboosterTime() override;
    void UpdateStarQuanlityText();
    void ShowTopRightFunctionButton();
    void HideTopRightFunctionButton();

    void PlayTutorialState1() override;
    void PlayTutorialState2() override;
    void PlayTutorialState3() override;
    void TutorialOnDrag() override;
    void TutorialOnEndDrag() override;
    void OnEndTutorial() override;
    // The tutorial panel hidden at once (the home screen, on entry).
    void HideTutorial() { ResetTutorialPanel(); }

    // --- The rest of what the level asks (LevelScreens): passed on to the screen manager,
    // the home screen, the time-up pop-up and booster selection.
    void SetHintInteractable(bool interactable) override;
    int LevelStars() const override { return StarCount; }
    void SetLevelStars(int stars) override {
        StarCount = stars;
        UpdateStarQuanlityText();
    }
    void BackgroundOnPlay() override;
    void OpenTimeUp(bool clockRanOut) override;
    bool IsTimeUp() const override;
    void LoadPopup(const std::string& name) override;
    bool AnyPopupOpen() const override;
    void EnableShield() override;

    // Stars of OnMatch at combo index k: max(k, 2) - 1.
    static int StarsForCombo(int comboIndex);

protected:
    void Awake() override;

private:
    enum class StarSource { Match, Clock };
    void StarFlight(StarSource source, Vec3 worldPos);
    void LandStar(GameObject& star);
    Vec2 WorldToCanvas(const Vec3& worldPos) const;

    // One of the two in-level boosters, described once: HintBooster(), FreezeBooster().
    struct InLevelBooster;
    static const InLevelBooster& HintBooster();
    static const InLevelBooster& FreezeBooster();
    void UseBooster(const InLevelBooster& booster);
    void HighlightBooster(const InLevelBooster& booster);
    void LowLight(const InLevelBooster& booster);
    void ResetTutorialPanel();
    void TypeTutorialText(const std::string& text, float seconds);
    void ResizeTutorialBubble(Vec2 size);
    void FadeRotateImage(float alpha, float seconds, float delay = 0);

    // Tutorial delayed calls and tweens carry this id, so a new step or the end of the
    // tutorial can stop what the previous step still had pending.
    static constexpr const char* kTutorialTweenId = "GameTutorial";
};

}  // namespace pl
