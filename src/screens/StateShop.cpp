#include "screens/StateShop.h"

#include "platform/UiText.h"
#include "profile/GameData.h"
#include "screens/StateManager.h"

namespace pl {

void StateShop::UpdateCoinText() {
    if (UiText* coins = CoinValue.Get()) coins->text = std::to_string(GameData::GetGem());
}

void StateShop::OnEnter(bool isAnim) {
    UpdateCoinText();
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
}

void StateShop::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

void StateShop::OnCloseClicked() {
    StateManager::I().ExitPopUp();
}

}  // namespace pl
