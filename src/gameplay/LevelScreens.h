#pragma once
// What a level asks of the screens around it: the heads-up display over the ball (clock
// panel, stars, booster buttons, tutorial texts) and the pop-ups it opens when it ends. (The
// pre-level boosters are handed to the level itself: GameManager::SetPreLevelBoosters.) The level code owns this interface and the game screen
// implements it, so gameplay/ never includes a screen; a test gives the level a fake.
//
// Until the play scene wires a screen in, the level talks to NoScreens.
#include <string>

#include "platform/MathTypes.h"

namespace pl {

class LevelScreens {
public:
    virtual ~LevelScreens() = default;

    // --- The heads-up display ---------------------------------------------------------------
    // A level starts: reset the star counter and the panels, show the booster tutorial due.
    virtual void OnStartNewLevel() = 0;
    virtual void CheckAndShowBoosterTut() = 0;
    // The booster buttons show the stock and lock of the moment.
    virtual void UpdateBoosterUI() = 0;
    virtual void SetHintInteractable(bool interactable) = 0;
    // 0.2 s after a triple merged, with the world position of its middle object.
    virtual void OnMatch(const Vec3& worldPos) = 0;
    // One star from the time left on the clock, and the stars the level has collected.
    virtual void AddStarOnClear() = 0;
    virtual int LevelStars() const = 0;
    // A saved level brings back its stars: the counter shows them.
    virtual void SetLevelStars(int stars) = 0;
    // The player used the booster its tutorial pointed at: the highlight goes.
    virtual void LowLightHint() = 0;
    virtual void LowLightFreeze() = 0;
    // The Extra Time chosen before the level flies to the clock.
    virtual void OnUsePreboosterTime() = 0;

    // --- The first-level tutorial texts -------------------------------------------------------
    virtual void PlayTutorialState1() = 0;
    virtual void PlayTutorialState2() = 0;
    virtual void PlayTutorialState3() = 0;
    virtual void TutorialOnDrag() = 0;
    virtual void TutorialOnEndDrag() = 0;
    virtual void OnEndTutorial() = 0;

    // --- Around the level -------------------------------------------------------------------
    // Play was pressed: the home screen's background gives way to the ball.
    virtual void BackgroundOnPlay() = 0;
    // The level ran out: the clock (true) or a full tray (false) opens "TimeUp".
    virtual void OpenTimeUp(bool clockRanOut) = 0;
    // Why the last "TimeUp" opened: true when the clock ran out.
    virtual bool IsTimeUp() const = 0;
    // Opens a pop-up by its name ("Clear", "StarMultiple", "NewPackProgress").
    virtual void LoadPopup(const std::string& name) = 0;
    virtual bool AnyPopupOpen() const = 0;
    // The input shield goes up (the win sequence, until its pop-up takes over).
    virtual void EnableShield() = 0;
};

}  // namespace pl
