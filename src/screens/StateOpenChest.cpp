#include "screens/StateOpenChest.h"

#include "platform/Assert.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "presentation/AudioSystem.h"
#include "screens/StateManager.h"

namespace pl {

StateOpenChest::Shared& StateOpenChest::SharedState() {
    Scene* scene = Scene::Current();
    PL_ASSERT(scene != nullptr && "No current scene: the chest pop-up's flag lives in the scene.");
    return scene->PlainSingleton<Shared>();
}

bool StateOpenChest::IsStarChest() {
    return SharedState().isStarChest;
}
void StateOpenChest::SetIsStarChest(bool value) {
    SharedState().isStarChest = value;
}

void StateOpenChest::OnEnter(bool isAnim) {
    const bool star = IsStarChest();
    if (Image* chest = ChestImage.Get()) chest->sprite = star ? "icon_chest_star_closed" : "icon_chest_level_closed";
    if (UiText* title = Title.Get()) title->text = star ? "STAR CHEST" : "LEVEL CHEST";
    AudioSystem::I().playEffect("Decide", 1);
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
}

void StateOpenChest::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

void StateOpenChest::OnCloseClicked() {
    StateManager::I().ExitPopUp();
}

}  // namespace pl
