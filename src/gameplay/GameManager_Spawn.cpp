// Template lists, the spawn routine that fills the ball, the pre-level boosters applied
// once it is full, and the clean-up that throws escaped objects back.
#include <algorithm>
#include <string>

#include "gameplay/ClockController.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelRules.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/RoutineRunner.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "presentation/AudioSystem.h"
#include "presentation/GPoolManager.h"
#include "gameplay/NewPackController.h"

namespace pl {

namespace {

// Gathers object templates into per-type lists, then fills a level with three copies of each kind
// drawn from them. SpawnDragableObject runs in two passes: Spawn creates everything and registers
// it in dragableObjects, then Spawn2 releases the shuffled objects from one point over several
// frames. Boosters and a delayed CheckAndRelocate follow the release. The template lists must be
// loaded and merged before the routine starts, because TemplateFor indexes straight into them.
void Append(std::vector<const Prefab*>& to, const std::vector<const Prefab*>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

void GameManager::UpdatePrefabs(const std::string& packName) {
    Append(prefabs, scene().GetResources().LoadAll(packName));
}

// Templates already waiting in tempPrefabs move to the regular list first, so the new pack
// replaces them here without dropping them from play.
void GameManager::UpDateTempPrefabs(const std::string& packName) {
    if (!tempPrefabs.empty()) {
        Append(prefabs, tempPrefabs);
        tempPrefabs.clear();
    }
    Append(tempPrefabs, scene().GetResources().LoadAll(packName));
}

void GameManager::UpdateButterflyPrefabs() { Append(butterflyPrefabs, scene().GetResources().LoadAll("Butterflies")); }

void GameManager::UpdateEggPrefabs() { Append(eggPrefabs, scene().GetResources().LoadAll("Eggs")); }

void GameManager::UpdateTextPrefabs() { Append(prefabsText, scene().GetResources().LoadAll("Pack")); }

// Once merged, tempPrefabs is empty, so the size test for 8 in TemplateFor fails and the pack's
// templates are reached through the regular list.
void GameManager::CheckAndMergePrefabsAndTempPrefabs() {
    if (tempPrefabs.empty() || NewPackController::NeedPackObjectInLevel(currentLevel)) return;
    Append(prefabs, tempPrefabs);
    tempPrefabs.clear();
}

// RestoreTemplateFor repeats this mapping from saved type flags, so the two must change together
// or a restored level shows different objects. There, with 8 temp templates and no type flag set,
// kind 10 at startIndex 5 gives regular position 5 + 10 - 8 = 7.
const Prefab* GameManager::TemplateFor(int i, int startIndex, int textCount, bool butterflyLevel, bool eggLevel) const {
    const LevelRules::TemplatePick pick = LevelRules::PickTemplate(i, startIndex, textCount, butterflyLevel, eggLevel,
                                                                   tempPrefabs.size() == 8);
    const std::vector<const Prefab*>* list = nullptr;
    switch (pick.list) {
        case LevelRules::TemplateList::Egg: list = &eggPrefabs; break;
        case LevelRules::TemplateList::Temp: list = &tempPrefabs; break;
        case LevelRules::TemplateList::Text: list = &prefabsText; break;
        case LevelRules::TemplateList::Butterfly: list = &butterflyPrefabs; break;
        case LevelRules::TemplateList::Regular: list = &prefabs; break;
    }
    const int at = LevelRules::WrapIndex(pick.position, int(list->size()));
    return at < 0 ? nullptr : (*list)[size_t(at)];
}

void GameManager::Spawn(int index, int startIndex, int textCount, bool butterflyLevel, bool eggLevel) {
    const Prefab* templ = TemplateFor(index, startIndex, textCount, butterflyLevel, eggLevel);
    if (!templ) {
        // Content, not code: a folder that came out empty. The kind is left out, which keeps
        // the level winnable (every kind present still has its three).
        scene().GetLog().Error("GameManager: no template for kind " + std::to_string(index) +
                               " (its template folder is empty); the kind is left out");
        return;
    }
    GameObject* go = GPoolManager::I().Spawn(templ);
    if (!go) return;
    DragableObject* obj = go->GetComponent<DragableObject>();
    if (!obj) {
        // Reached only when the object has no DragableObject yet; one that already has it keeps
        // its type flags. The arguments must match those in TemplateFor, or the flags would
        // disagree with the list the template came from.
        const LevelRules::TemplatePick pick =
            LevelRules::PickTemplate(index, startIndex, textCount, butterflyLevel, eggLevel, tempPrefabs.size() == 8);
        obj = &go->AddComponent<DragableObject>();
        obj->OnFirstSpawn(pick.list == LevelRules::TemplateList::Text, pick.list == LevelRules::TemplateList::Butterfly,
                          pick.list == LevelRules::TemplateList::Egg);
    }
    // The tray compares this index to find triples and the snapshot stores it, so all three copies
    // must share it.
    obj->InitStep1(index);
    dragableObjects.emplace_back(obj);
}

// Every object starts from the same SpawnPos, unlike a restore, which passes InitStep2 each saved
// position.
void GameManager::Spawn2(DragableObject& obj) {
    PL_ASSERT(SpawnPos && "GameManager::SpawnPos must be set before objects are released.");
    obj.InitStep2(SpawnPos->transform().Position(), Vec3{0, 0, 0});
}

Routine GameManager::SpawnDragableObject(int objectCount, int startIndex, bool butterflyLevel, bool eggLevel, int) {
    // Caps egg kinds at the number of egg templates: 12 requested with 9 templates gives 9 kinds,
    // 27 objects.
    if (eggLevel) objectCount = std::min(objectCount, int(eggPrefabs.size()));
    isSpawning = true;
    co_await WaitSeconds{0.1f};

    // Drawn once and shared by every Spawn call. It takes the random generator, so drawing per
    // copy could give copies of one kind different templates.
    const int textCount = LevelRules::TextCount(currentLevel, scene().Rng());
    scene().GetLog().Info("_____textCount: " + std::to_string(textCount));
    for (int i = 0; i < objectCount; ++i) {
        for (int copy = 0; copy < 3; ++copy) Spawn(i, startIndex, textCount, butterflyLevel, eggLevel);
    }
    co_await WaitFrame{};

    // Mixes the kinds, which were created in runs of three. It has to come before the release list
    // is copied, since that copy fixes the order.
    scene().Rng().Shuffle(dragableObjects);
    co_await WaitFrame{};

    // Released from a copy: a tap during the release may already match a triple and take
    // objects out of the list, which must not make the release skip one (it would stay
    // hidden and the level could never be won).
    const std::vector<Ref<DragableObject>> release = dragableObjects;
    for (size_t i = 0; i < release.size(); ++i) {
        if (DragableObject* obj = release[i].Get()) Spawn2(*obj);
        // Object 0 alone, then two a frame, so the physics never resolves the whole pile at once.
        if (i % 2 == 0) co_await WaitFrame{};
    }

    const bool extraTime = levelBoosters_.extraTime;
    if (levelBoosters_.magnet) {
        DoMagnetThing();
        if (extraTime) StartExtraTime(2.0f);
    } else {
        // While isSpawning is set, Update returns early and CheckAndSaveGame writes nothing. Only
        // the branch without a magnet clears it here.
        isSpawning = false;
        if (extraTime) StartExtraTime(1.1f);
    }
    // TryRestoreSavedLevel stops whatever routine is stored here, so a finished one is forgotten.
    spawnRoutine_ = {};
    const int serial = levelSerial_;
    scene().Tweens().DelayedCall(DelayedCallDef{.seconds = 0.5f, .realTime = true, .target = gameObject().Id()},
                                 [this, serial] {
                                     // Half a second later another level may be loaded; the serial
                                     // keeps this call from acting on its objects.
                                     if (serial == levelSerial_) CheckAndRelocate();
                                 });
    // With 10 kinds untouched this gives 30 - 10 = 20. Each merged triple takes off 2, and the
    // level is won at 0.
    UpdatePairCount();
}

void GameManager::StartExtraTime(float flightDelay) {
    if (ClockController) ClockController->PrepareAddTime();
    scene().Tweens().DelayedCall(DelayedCallDef{.seconds = flightDelay, .realTime = true, .target = gameObject().Id()},
                                 [this] { Screens().OnUsePreboosterTime(); });
}

void GameManager::CheckAndRelocate() {
    for (const Ref<DragableObject>& ref : dragableObjects) {
        DragableObject* obj = ref.Get();
        // Tray objects rest at their slots, away from the ball, and must not be thrown back into
        // it.
        if (!obj || InTray(*obj)) continue;
        if (obj->IsOut()) obj->Relocate();
    }
}

}  // namespace pl
