#pragma once
// The "Clear" pop-up after a won level: the stars of the level, a notice when a chest waits
// on the home screen, and the ways on (next level, or home).
//
// Not here yet: the progress bar toward the next object pack (it comes with the pack
// controller; the pack part stays hidden) and the rating offer on Next (it comes with the
// rating controller and its daily timer).
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class GameObject;
class Scene;
class UiText;

class StateClear : public GameState {
public:
    static constexpr const char* RATING_KEY = "RateShow";

    Ref<Button> ButtonNext;
    Ref<GameObject> RewardReady;
    Ref<GameObject> NewPackPart;
    Ref<UiText> StarText;

    // How many times this pop-up has opened in this run (not stored).
    static int Count();
    // Whether the next opening shows the pack part; false only between the new-pack
    // pop-up's OK and the end of the following "Clear".
    static bool ShouldShowNewPackPart();
    static void SetShouldShowNewPackPart(bool show);

    static StateClear& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

    void OnNextClicked();
    void OnHomeClicked();

    // A chest is ready when the star chest is full or the level goal is reached.
    static bool IsChestReady();

private:
    struct Shared {
        int count = 0;
        bool shouldShowNewPackPart = true;
    };
    static Shared& SharedState();
};

}  // namespace pl
