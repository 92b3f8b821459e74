// The saved level: written whenever play is interrupted (pause, a booster shop, the app
// sent away or closed), read back and rebuilt when the player next presses Play, and
// discarded once the level can no longer be resumed.
#include <string>

#include "gameplay/ClockController.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelRules.h"
#include "gameplay/LevelSnapshot.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/RoutineRunner.h"
#include "platform/Scene.h"
#include "presentation/GPoolManager.h"
#include "profile/GameData.h"

namespace pl {

// ---- writing --------------------------------------------------------------------------

void GameManager::CheckAndSaveGame() {
    const pl::ClockController* clock = ClockController.Get();
    if (!isStarted || isComplete || isOutOfBox || isSpawning || currentLevel <= 0) return;
    if (clock && clock->IsTimeUp()) return;
    // The last triple leaves the lists 0.2 s before the win is declared; a level with
    // nothing left in it is being won, not interrupted, and the snapshot before stays.
    if (dragableObjects.empty()) return;
    UpdateGameData();
}

void GameManager::UpdateGameData() {
    LevelSnapshot s;
    if (const pl::ClockController* clock = ClockController.Get()) {
        s.remainTime = clock->RemainTime();
        s.maxTime = clock->MAXTime();
    }
    s.starCount = Screens().LevelStars();
    for (const Ref<DragableObject>& ref : dragableObjects) {
        const DragableObject* obj = ref.Get();
        if (!obj) continue;
        s.objects.push_back(SavedObject{.position = obj->transform().Position(),
                                        .rotation = obj->transform().LocalEulerAngles(),
                                        .index = obj->Index(),
                                        .isHold = InTray(*obj),
                                        .isText = obj->IsText(),
                                        .isButterfly = obj->IsButterfly(),
                                        .isEgg = obj->IsEgg()});
    }
    *currentGameData = s.ToJson();
    SaveGame();
}

void GameManager::SaveGame() {
    scene().GetLog().Info(std::string("__HasSaveGame ") + (GameData::HasSaveGame() ? "True" : "False"));
    GameData::SaveGame(currentGameData->dump());
}

void GameManager::ClearSaveGame() { GameData::SaveGame(""); }

// ---- the app's lifecycle --------------------------------------------------------------

void GameManager::OnApplicationPause(bool paused) {
    // Analytics and the ad network hear of it themselves. Coming back changes nothing for
    // the level: the player finds it as they left it.
    if (paused) CheckAndSaveGame();
}

void GameManager::OnApplicationFocus(bool focused) {
    // Another window in front may be all the warning there is before the game is closed.
    if (!focused) CheckAndSaveGame();
}

void GameManager::OnApplicationQuit() { CheckAndSaveGame(); }

// ---- reading back ---------------------------------------------------------------------

const Prefab* GameManager::RestoreTemplateFor(int i, int startIndex, bool isText, bool isButterfly, bool isEgg) const {
    // The spawner's mapping, told by the stored type instead of the level's text count.
    const std::vector<const Prefab*>* list = &prefabs;
    int position = startIndex + i;
    if (isEgg) {
        list = &eggPrefabs;
    } else if (isButterfly) {
        list = &butterflyPrefabs;
    } else if (isText) {
        list = &prefabsText;
    } else if (tempPrefabs.size() == 8 && i <= 7) {
        list = &tempPrefabs;
        position = i;
    } else if (tempPrefabs.size() == 8) {
        position = startIndex + i - 8;
    }
    const int at = LevelRules::WrapIndex(position, int(list->size()));
    return at < 0 ? nullptr : (*list)[size_t(at)];
}

bool GameManager::TryRestoreSavedLevel() {
    const std::string text = GameData::GetGameData();
    const int startIndex = GameData::GetCurrentStartIndex();
    const SnapshotRules rules{.kindCount = LevelRules::KindCountByLevel(currentLevel),
                              .butterflyLevel = LevelRules::IsButterflyLevel(currentLevel),
                              .eggLevel = LevelRules::IsEggLevel(currentLevel),
                              .templateExists = [this, startIndex](const SavedObject& o) {
                                  return RestoreTemplateFor(o.index, startIndex, o.isText, o.isButterfly, o.isEgg) !=
                                         nullptr;
                              }};
    std::string why;
    std::optional<LevelSnapshot> snapshot;
    if (currentLevel <= 0) {
        why = "the first level is never saved";
    } else {
        snapshot = LevelSnapshot::Read(text, rules, why);
    }
    if (!snapshot) {
        scene().GetLog().Warning("GameManager: the saved level cannot be restored (" + why +
                                 "); it is discarded and the level starts afresh");
        ClearSaveGame();
        *currentGameData = Json::object();
        return false;
    }
    *currentGameData = snapshot->ToJson();
    if (spawnRoutine_) scene().Routines().Stop(spawnRoutine_);
    spawnRoutine_ = StartRoutine(RestoreGame(std::move(*snapshot)));
    return true;
}

Routine GameManager::RestoreGame(LevelSnapshot snapshot) {
    isDragging = false;
    tutorialIndex = TutorialStep::NotStarted;
    isSpawning = true;
    isOutOfBox = false;
    _mouseState = false;
    disableTouch = false;
    isTutorialBooster = false;
    currentSelectedDragableObject.Reset();
    // A restore applies no pre-level booster.
    levelBoosters_ = {};
    nextBoosters_ = {};
    currentLevel = GameData::GetCurrentLevel();
    Screens().OnStartNewLevel();

    ++levelSerial_;
    pendingAdds_ = 0;
    const int serial = levelSerial_;
    ClearLevelObjects();
    RefreshHintButton();
    isComplete = false;
    CheckAndMergePrefabsAndTempPrefabs();

    const int startIndex = GameData::GetCurrentStartIndex();
    for (size_t n = 0; n < snapshot.objects.size(); ++n) {
        // Four a frame (three in the first), so a full ball does not hitch.
        if (n % 4 == 3) {
            co_await WaitFrame{};
            if (serial != levelSerial_) co_return;
        }
        const SavedObject& o = snapshot.objects[n];
        const Prefab* templ = RestoreTemplateFor(o.index, startIndex, o.isText, o.isButterfly, o.isEgg);
        // Checked before the routine started; the lists do not change while it runs.
        GameObject* go = templ ? GPoolManager::I().Spawn(templ) : nullptr;
        if (!go) continue;
        DragableObject* obj = go->GetComponent<DragableObject>();
        if (!obj) {
            obj = &go->AddComponent<DragableObject>();
            obj->OnFirstSpawn(o.isText, o.isButterfly, o.isEgg);
        }
        obj->transform().SetPosition(o.position);
        obj->transform().SetLocalEulerAngles(o.rotation);
        obj->InitStep1(o.index);
        dragableObjects.emplace_back(obj);
        obj->InitStep2(o.position, o.rotation);
        if (o.isHold) AddObjectToHolder(*obj, false, false);
    }

    CheckAndRelocate();
    if (pl::ClockController* clock = ClockController.Get()) clock->Init(snapshot.remainTime, snapshot.maxTime);
    Screens().SetLevelStars(snapshot.starCount);
    isStartTutorial = false;
    RefreshHintButton();
    UpdatePairCount();
    isSpawning = false;
    spawnRoutine_ = {};
    scene().GetLog().Info("GameManager: restored level " + std::to_string(currentLevel) + " with " +
                          std::to_string(dragableObjects.size()) + " objects");
}

}  // namespace pl
