// Stand-ins for the screen operations the level code calls, for the tests of this build
// only. Each records the call in the scene's ScreenCallLog; LoadPopup also keeps the open
// pop-up list that ShowingPopups answers from (refusing a second copy of one, as the real
// manager does).
#include "gameplay/ScreenStandIns.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "screens/GameState.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "screens/StateTimeUp.h"

namespace pl {

namespace {

// The log belongs to the current scene, so a scene must exist before any of these operations is
// called.
test::ScreenCallLog& Calls() { return test::ScreenCallLog::Of(*Scene::Current()); }

// Unscaled time keeps running while the game is paused, so calls made during a pause still get
// distinct times.
void Record(std::string name, Vec3 position = Vec3{0}) {
    Scene& scene = *Scene::Current();
    Calls().calls.push_back({std::move(name), scene.Time().UnscaledTimeExact(), position});
}

}  // namespace

// The base class's virtuals (the vtables of the screens need them).
void GameState::OnEnter(bool) {}
void GameState::OnExit(bool) {}
void GameState::GoBack() {}

void StateManager::Update() {}

// The request is recorded before the duplicate check. Loading "TimeUp" twice therefore gives two
// "LoadPopup:TimeUp" records but one entry in the open list.
void StateManager::LoadPopup(const std::string& name) {
    Record("LoadPopup:" + name);
    auto& open = Calls().open;
    // Entries whose object is gone are dropped first: the loop below reads each entry's name, and
    // a destroyed pop-up must not keep its name from being opened again.
    std::erase_if(open, [](const Ref<GameState>& r) { return !r; });
    for (const Ref<GameState>& r : open) {
        if (r->gameObject().Name() == name) return;
    }
    // The pop-up is a bare GameState on a child of the manager, named after the request, because
    // the name is what the duplicate check compares.
    GameObject& go = scene().CreateObject(name, &gameObject().transform());
    open.emplace_back(&go.AddComponent<GameState>());
}

void StateManager::EnableShield() {
    Record("EnableShield");
    Calls().shieldOn = true;
}

// Skips entries whose object is gone but leaves them in the list; the next LoadPopup removes them.
std::vector<GameState*> StateManager::ShowingPopups() const {
    std::vector<GameState*> out;
    for (const Ref<GameState>& r : Calls().open) {
        if (GameState* s = r.Get()) out.push_back(s);
    }
    return out;
}

// These do nothing and leave no record, so tests can't count them.
void StateGame::Awake() {}
void StateGame::OnEnter(bool) {}
void StateGame::OnExit(bool) {}
void StateGame::OnKeyBack() {}
void StateGame::OnStartNewLevel() {
    // The star count is really kept, not just recorded: it restarts with the level and
    // AddStarOnClear raises it by one.
    StarCount = 0;
    Record("OnStartNewLevel");
}
void StateGame::CheckAndShowBoosterTut() { Record("CheckAndShowBoosterTut"); }
void StateGame::UpdateBoosterUI() { Record("UpdateBoosterUI"); }
void StateGame::OnMatch(const Vec3& worldPos) { Record("OnMatch", worldPos); }
void StateGame::AddStarOnClear() {
    ++StarCount;
    Record("AddStarOnClear");
}
void StateGame::OnUsePreboosterTime() { Record("OnUsePreboosterTime"); }
void StateGame::PlayTutorialState1() { Record("PlayTutorialState1"); }
void StateGame::PlayTutorialState2() { Record("PlayTutorialState2"); }
void StateGame::PlayTutorialState3() { Record("PlayTutorialState3"); }
void StateGame::TutorialOnDrag() { Record("TutorialOnDrag"); }
void StateGame::TutorialOnEndDrag() { Record("TutorialOnEndDrag"); }
void StateGame::OnEndTutorial() { Record("OnEndTutorial"); }
void StateGame::LowLightHint() { Record("LowLightHint"); }
void StateGame::LowLightFreeze() { Record("LowLightFreeze"); }
void StateGame::UpdateStarQuanlityText() { Record("UpdateStarQuanlityText"); }

void StateHome::BackgroundOnPlay() { Record("BackgroundOnPlay"); }
void StateHome::OnEnter(bool) {}
void StateHome::OnExit(bool) {}
void StateHome::OnKeyBack() {}

// Reading the flag leaves no record, while setting it does, with the new value as part of the
// recorded name.
bool StateTimeUp::IsTimeUp() { return Calls().timeUp; }
void StateTimeUp::SetIsTimeUp(bool value) {
    Record(value ? "SetIsTimeUp:true" : "SetIsTimeUp:false");
    Calls().timeUp = value;
}

// The booster flags are plain storage in the log: neither reading nor setting them adds a record,
// so they don't show up in Names().
bool StateBoosterSelection::IsMagnetActive() { return Calls().magnetActive; }
bool StateBoosterSelection::IsTimeActive() { return Calls().timeActive; }
void StateBoosterSelection::SetMagnetActive(bool on) { Calls().magnetActive = on; }
void StateBoosterSelection::SetTimeActive(bool on) { Calls().timeActive = on; }

}  // namespace pl
