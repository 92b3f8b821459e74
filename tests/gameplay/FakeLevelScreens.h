#pragma once
// The screens of a level test: a fake of what the level asks of its screens, which writes
// every call down (with the scene's unscaled time) and keeps just enough state to answer:
// the pop-ups opened and not closed, the stars, the pre-level booster choice.
#include <string>
#include <vector>

#include "gameplay/LevelScreens.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace pl::test {

struct ScreenCall {
    std::string name;     // "LoadPopup:TimeUp", "OnMatch", "UpdateBoosterUI", ...
    double realTime = 0;  // the scene's unscaled time when it was made
    Vec3 position{0};     // OnMatch only
};

class FakeLevelScreens : public Component, public LevelScreens {
public:
    std::vector<ScreenCall> calls;
    // Pop-ups opened by LoadPopup and not closed; tests close them with ClosePopups().
    std::vector<std::string> open;
    bool timeUp = false;
    bool shieldOn = false;
    int stars = 0;
    // The Hint button the level switches on and off, as the game screen's.
    Ref<Button> hintButton;

    int Count(const std::string& name) const {
        int n = 0;
        for (const ScreenCall& c : calls) n += c.name == name ? 1 : 0;
        return n;
    }
    const ScreenCall* Last(const std::string& name) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->name == name) return &*it;
        }
        return nullptr;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const ScreenCall& c : calls) out.push_back(c.name);
        return out;
    }
    void ClosePopups() { open.clear(); }

    void OnStartNewLevel() override {
        stars = 0;
        Record("OnStartNewLevel");
    }
    void CheckAndShowBoosterTut() override { Record("CheckAndShowBoosterTut"); }
    void UpdateBoosterUI() override { Record("UpdateBoosterUI"); }
    void SetHintInteractable(bool interactable) override {
        if (Button* b = hintButton.Get()) b->interactable = interactable;
    }
    void OnMatch(const Vec3& worldPos) override { Record("OnMatch", worldPos); }
    void AddStarOnClear() override {
        ++stars;
        Record("AddStarOnClear");
    }
    int LevelStars() const override { return stars; }
    void SetLevelStars(int n) override {
        stars = n;
        Record("SetLevelStars");
    }
    void LowLightHint() override { Record("LowLightHint"); }
    void LowLightFreeze() override { Record("LowLightFreeze"); }
    void OnUsePreboosterTime() override { Record("OnUsePreboosterTime"); }
    void PlayTutorialState1() override { Record("PlayTutorialState1"); }
    void PlayTutorialState2() override { Record("PlayTutorialState2"); }
    void PlayTutorialState3() override { Record("PlayTutorialState3"); }
    void TutorialOnDrag() override { Record("TutorialOnDrag"); }
    void TutorialOnEndDrag() override { Record("TutorialOnEndDrag"); }
    void OnEndTutorial() override { Record("OnEndTutorial"); }
    void BackgroundOnPlay() override { Record("BackgroundOnPlay"); }
    void OpenTimeUp(bool clockRanOut) override {
        Record(clockRanOut ? "SetIsTimeUp:true" : "SetIsTimeUp:false");
        timeUp = clockRanOut;
        LoadPopup("TimeUp");
    }
    bool IsTimeUp() const override { return timeUp; }
    // A second copy of an open pop-up is refused, as the screen manager refuses it.
    void LoadPopup(const std::string& name) override {
        Record("LoadPopup:" + name);
        for (const std::string& o : open) {
            if (o == name) return;
        }
        open.push_back(name);
    }
    bool AnyPopupOpen() const override { return !open.empty(); }
    void EnableShield() override {
        Record("EnableShield");
        shieldOn = true;
    }

private:
    void Record(std::string name, Vec3 position = Vec3{0}) {
        calls.push_back({std::move(name), scene().Time().UnscaledTimeExact(), position});
    }
};

}  // namespace pl::test
