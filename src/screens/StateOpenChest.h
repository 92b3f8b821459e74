#pragma once
// The "OpenChest" pop-up for the level chest and the star chest of the home screen. Which
// chest is set by the opener. The chest's rewards arrive with the chest rules; until then
// the pop-up shows the chest and closes without paying or claiming anything.
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Image;
class Scene;
class UiText;

class StateOpenChest : public GameState {
public:
    Ref<Image> ChestImage;
    Ref<UiText> Title;

    // Set by the home screen before it opens the pop-up; kept in the current scene.
    static bool IsStarChest();
    static void SetIsStarChest(bool value);

    static StateOpenChest& BuildLayout(Scene& scene, int sortingOrder);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void OnCloseClicked();

private:
    struct Shared {
        bool isStarChest = false;
    };
    static Shared& SharedState();
};

}  // namespace pl
