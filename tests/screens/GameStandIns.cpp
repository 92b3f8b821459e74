// Stand-ins for the level controller and the clock, which are written alongside the
// screens: exactly the operations the screens call, answering from GameStandIn and writing
// the calls down. Delete this file once the real ones are in the build.
#include "gameplay/ClockController.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "screens/GameStandIn.h"

namespace pl {

using test::GameStandIn;

void GameManager::Awake() {}
void GameManager::Update() {}
void GameManager::OnApplicationPause(bool) {}
void GameManager::OnApplicationFocus(bool) {}
void GameManager::OnApplicationQuit() {}
void GameManager::OnTutorialBooster() { isTutorialBooster = true; }
bool GameManager::CanHint() const {
    return GameStandIn::Get().canHint;
}
bool GameManager::CanUseBooster() {
    return GameStandIn::Get().canUseBooster;
}
void GameManager::OnPause() {
    disableTouch = true;
    GameStandIn::Get().calls.push_back("OnPause");
}
void GameManager::OnResume() {
    GameStandIn::Get().calls.push_back("OnResume");
}
void GameManager::OnGameToHome() {
    GameStandIn::Get().calls.push_back("OnGameToHome");
}
void GameManager::StartNewLevel() {
    GameStandIn::Get().calls.push_back("StartNewLevel");
}
void GameManager::OnPlayClicked() {
    GameStandIn::Get().calls.push_back("OnPlayClicked");
}
void GameManager::StopAnimHand() {
    GameStandIn::Get().calls.push_back("StopAnimHand");
}

void ClockController::AddTime(float amount) {
    GameStandIn::Get().calls.push_back("AddTime " + std::to_string(int(amount)));
}
void ClockController::_Reset() {
    GameStandIn::Get().calls.push_back("_Reset");
}

}  // namespace pl

namespace pl {
// Called by the new-pack pop-ups, which this binary links with the screens.
void GameManager::UpDateTempPrefabs(const std::string& packName) {
    GameStandIn::Get().calls.push_back("UpDateTempPrefabs " + packName);
}
void DragableObject::OnFirstSpawn(bool, bool, bool) {}
}  // namespace pl
