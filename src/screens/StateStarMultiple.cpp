#include "screens/StateStarMultiple.h"

#include "platform/Button.h"
#include "platform/UiText.h"
#include "presentation/AudioSystem.h"
#include "profile/GameData.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace pl {

namespace {

int LevelStars() {
    const StateGame* game = StateManager::I().StateGame.Get();
    return game ? game->StarCount : 0;
}

}  // namespace

void StateStarMultiple::OnEnter(bool isAnim) {
    AudioSystem::I().playEffect("Sound -008", 1);
    if (UiText* stars = StarText.Get()) stars->text = std::to_string(LevelStars());
    if (Button* claim = ButtonClaim.Get()) claim->interactable = true;
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
}

void StateStarMultiple::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
}

void StateStarMultiple::OnClaimClicked() {
    Button* claim = ButtonClaim.Get();
    if (claim) {
        if (!claim->interactable) return;
        claim->interactable = false;
    }
    GameData::IncreaseStarChestProgress(LevelStars());
    GameData::IncreaseStarMultipleCount(1);
    StateManager::I().ExitPopUp();
    DecideWhereToGo();
}

void StateStarMultiple::DecideWhereToGo() {
    StateManager::I().LoadPopup("Clear");
}

}  // namespace pl
