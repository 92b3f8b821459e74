#pragma once
// The "Clear" pop-up: closes a won level. It shows how far the next object pack is, says
// when a chest waits on the home screen, and leads to the next level (by way of the rating
// offer when that is due) or home. It pays nothing: the level's stars went to the star
// chest before it opened.
//
// When it opens the win has already advanced "level", so "level" is the level just won
// plus one.
#include <string>

#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class UiText;

class StateClear : public GameState {
public:
    // Openings since the scene (the app) started; the rating offer looks for the second.
    int count = 0;
    Ref<Button> ButtonNext;
    Ref<Button> ButtonHome;
    Ref<GameObject> RewardReady;
    Ref<Image> ProgressImage;
    Ref<UiText> ProgressText;
    Ref<GameObject> HasPackToUnlockPart;
    Ref<GameObject> NoPackToUnlockPart;
    Ref<GameObject> NewPackPart;
    // What lies above and below the pack area, moved together when it is left out.
    Ref<RectTransform> Header;
    Ref<RectTransform> Footer;

    static constexpr float kPanelHeight = 1180;
    static constexpr float kPackPartHeight = 300;

    // Whether the next opening shows the pack area. The new-pack pop-up turns it off for the
    // "Clear" that follows it, since that pop-up has just shown the pack; every exit turns it
    // back on. Kept in the scene, true in a fresh one.
    static bool ShouldShowNewPackPart();
    static void SetShouldShowNewPackPart(bool show);

    static StateClear& Create(Scene& scene);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override { GameState::GoBack(); }
    void OnKeyBack() override { GameState::OnKeyBack(); }

    void OnNextClicked();
    void OnHomeClicked();
    void IncreaseProgressAnimation();

    // A chest is ready on the home screen: the star chest is full, or the shown level has
    // reached the level chest's goal (every fifth level).
    static bool IsChestReady();

    struct Shared {
        bool shouldShowNewPackPart = true;
    };

    // Sizes the panel for the pack area shown or left out: without it the panel is that
    // much shorter and what was above and below it closes up.
    void LayOut(bool withPackPart);

private:
    void SetPanelTakesInput(bool on);
};

}  // namespace pl
