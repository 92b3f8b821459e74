#pragma once
// The "StateBoosterSelect" pop-up: before a level from level index 3 on, the player switches
// Magnet and Extra Time on or off for it; Play starts the level and spends one of each
// booster that is on. The choice is kept in the profile, so a booster left on stays on for
// the next levels while the stock lasts. A booster with none left opens its shop instead.
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class GameObject;
class Scene;
class UiText;

class StateBoosterSelection : public GameState {
public:
    static constexpr const char* MagnetKey = "magnetActive";
    static constexpr const char* TimeKey = "timeActive";
    // Magnet is locked while "level" <= 13, Extra Time while "level" <= 18.
    static constexpr int kMagnetLockedUpTo = 13;
    static constexpr int kTimeLockedUpTo = 18;
    // From this "level" on, a level is started through this pop-up.
    static constexpr int kFirstChoiceLevel = 3;

    // Whether the pre-level boosters are switched on: the profile flags, so they belong to
    // the scene's store and read false until set.
    static bool IsMagnetActive();
    static bool IsTimeActive();
    static void SetMagnetActive(bool on);
    static void SetTimeActive(bool on);
    // Set by the home screen's play button just before it opens this pop-up; cleared by every
    // opening. Kept in the current scene.
    static bool IsFromHome();
    static void SetIsFromHome(bool value);

    Ref<UiText> LevelText;
    Ref<Button> ButtonPlay;
    // The two booster tiles; a locked one takes no presses.
    Ref<Button> ButtonMagnet, ButtonTimeBooster;
    Ref<GameObject> ButtonClose;
    Ref<GameObject> MagnetLockedPart, MagnetUnlockedPart, TimeLockedPart, TimeUnlockedPart;
    Ref<GameObject> MagnetActivePart, MagnetDisactivePart, MagnetOutOfStockPart;
    Ref<GameObject> TimeActivePart, TimeDisactivePart, TimeOutOfStockPart;
    Ref<UiText> MagnetQuantity, TimeQuantity;

    static StateBoosterSelection& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

    void OnMagnetClicked();
    void OnTimeBoosterClicked();
    void OnCloseClicked();
    // Starts the level in "level" at once, closing every pop-up; other screens call it
    // directly to start the next level without showing this pop-up.
    void OnPlayClicked();
    // The way on from a pop-up that leads into the level in "level" (Clear's Next, Fail's
    // and Pause's Restart, Rating's close): below kFirstChoiceLevel the level starts at
    // once; from there on that pop-up closes and this one opens.
    static void PlayFromPopup();

    void UpdatePreboosterAvaiability();
    void CheckHistoryAndUpdateUI();
    void UpdatePreboosterQuantity();
    void ActivePreboosterMaget();
    void DisAtivePreboosterMaget();
    void ActivePreboosterTime();
    void DisActivePreboosterTime();

private:
    // One of the two pre-level boosters, described once: MagnetBooster(), TimeBooster().
    struct PreBooster;
    static const PreBooster& MagnetBooster();
    static const PreBooster& TimeBooster();
    void Activate(const PreBooster& booster);
    void Deactivate(const PreBooster& booster);
    // Switches it on or off, or opens its shop when none is left.
    void Toggle(const PreBooster& booster);

    struct Shared {
        bool isFromHome = false;
    };
    static Shared& SharedState();
};

}  // namespace pl
