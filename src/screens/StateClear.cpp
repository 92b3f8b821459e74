#include "screens/StateClear.h"

#include <cstdio>

#include "gameplay/GameManager.h"
#include "platform/Assert.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "presentation/AudioSystem.h"
#include "profile/GameData.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace pl {

StateClear::Shared& StateClear::SharedState() {
    Scene* scene = Scene::Current();
    PL_ASSERT(scene != nullptr && "No current scene: the clear pop-up's counters live in the scene.");
    return scene->PlainSingleton<Shared>();
}

int StateClear::Count() {
    return SharedState().count;
}
bool StateClear::ShouldShowNewPackPart() {
    return SharedState().shouldShowNewPackPart;
}
void StateClear::SetShouldShowNewPackPart(bool show) {
    SharedState().shouldShowNewPackPart = show;
}

bool StateClear::IsChestReady() {
    return GameData::GetStarChestProgress() == GameData::kStarChestGoal ||
           GameData::GetCurrentLevel() + 1 >= 5 * GameData::GetLevelChestRewardNext();
}

void StateClear::OnEnter(bool isAnim) {
    if (Button* next = ButtonNext.Get()) next->interactable = true;
    ++SharedState().count;
    AudioSystem::I().playEffect("Win Orchestral", 1);
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
    // The pack progress arrives with the pack controller; until then its part stays hidden.
    if (GameObject* pack = NewPackPart.Get()) pack->SetActive(false);
    const bool chest = IsChestReady();
    if (GameObject* ready = RewardReady.Get()) ready->SetActive(chest);
    if (Button* next = ButtonNext.Get()) next->gameObject().SetActive(!chest);
    if (UiText* stars = StarText.Get()) {
        const StateGame* game = StateManager::I().StateGame.Get();
        // Formatted rather than "+" + ..., which trips a false GCC 12 -Wrestrict at -O3.
        char text[16];
        std::snprintf(text, sizeof text, "+%d", game ? game->StarCount : 0);
        stars->text = text;
    }
}

void StateClear::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
    SetShouldShowNewPackPart(true);
}

void StateClear::OnNextClicked() {
    Button* next = ButtonNext.Get();
    if (next) {
        if (!next->interactable) return;
        next->interactable = false;
    }
    StateManager& manager = StateManager::I();
    if (GameData::GetCurrentLevel() <= 2) {
        if (pl::StateBoosterSelection* selection = manager.StateBoosterSelection.Get()) selection->OnPlayClicked();
        return;
    }
    manager.ExitPopUp();
    manager.LoadPopup("StateBoosterSelect");
}

void StateClear::OnHomeClicked() {
    StateManager::I().ExitPopUp();
    StateManager::I().LoadStateWhenFree("Home", [] { GameManager::I().OnGameToHome(); });
}

}  // namespace pl
