#pragma once
// The screens of a level that has none wired in (a scene without screens, a test of the
// level alone): nothing is shown, no pop-up is open and no booster was chosen.
#include "gameplay/LevelScreens.h"

namespace pl {

class NoScreens final : public LevelScreens {
public:
    void OnStartNewLevel() override {}
    void CheckAndShowBoosterTut() override {}
    void UpdateBoosterUI() override {}
    void SetHintInteractable(bool) override {}
    void OnMatch(const Vec3&) override {}
    void AddStarOnClear() override {}
    int LevelStars() const override { return 0; }
    void SetLevelStars(int) override {}
    void LowLightHint() override {}
    void LowLightFreeze() override {}
    void OnUsePreboosterTime() override {}
    void PlayTutorialState1() override {}
    void PlayTutorialState2() override {}
    void PlayTutorialState3() override {}
    void TutorialOnDrag() override {}
    void TutorialOnEndDrag() override {}
    void OnEndTutorial() override {}
    void BackgroundOnPlay() override {}
    void OpenTimeUp(bool clockRanOut) override { timeUp_ = clockRanOut; }
    bool IsTimeUp() const override { return timeUp_; }
    void LoadPopup(const std::string&) override {}
    bool AnyPopupOpen() const override { return false; }
    void EnableShield() override {}

private:
    bool timeUp_ = false;
};

}  // namespace pl
