// Creation-time set-up, the level start, and the events of a level in progress (pause,
// resume, time-up, continue, going home).
#include "gameplay/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "gameplay/ClockController.h"
#include "gameplay/ComboBar.h"
#include "gameplay/DragableObject.h"
#include "gameplay/LevelRules.h"
#include "gameplay/ObjectHolder.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/LayerMask.h"
#include "platform/MeshCollider.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/RoutineRunner.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/SphereContainer.h"
#include "platform/TweenService.h"
#include "presentation/AudioSystem.h"
#include "presentation/GPoolManager.h"
#include "profile/GameData.h"
#include "gameplay/NewPackController.h"
#include "services/AdsManager.h"
#include "services/AdvertisingId.h"
#include "services/NoInternetController.h"
#include "services/TrackingManager.h"

namespace pl {

int GameManager::GetObjectCountByLevel(int level) { return LevelRules::GetObjectCountByLevel(level); }

float GameManager::GetTimeByLevel(int level) { return LevelRules::GetTimeByLevel(level); }

GameManager::GameManager() : currentGameData(std::make_unique<Json>(Json::object())) {}

GameManager::~GameManager() = default;

void GameManager::Awake() {
    // Diagnostics stay off in play; captures (tests, the driver) still see every line.
    scene().GetLog().SetEnabled(false);
    AudioSystem::I().Init();
    AdsManager::I().Init();
    // A video stops the combo bar with the rest of the game; it drains again only after
    // its delay, so the player is not punished for the seconds it takes to look back.
    AdsManager::I().AddPauseListener(*this, [](bool paused) {
        if (paused) {
            ComboBar::PauseComboBar();
        } else {
            ComboBar::ResumeComboBarWithDelay();
        }
    });
    // Only the first finger counts: the engine's input is single-touch already.
    scene().Time().SetTargetFrameRate(60);
    layerMask = LayerMask::GetMask({"Dragable"});
    tempPrefabs.clear();
    prefabsText.clear();
    butterflyPrefabs.clear();
    eggPrefabs.clear();
}

Vec2 GameManager::WorldToCanvasPosition(const RectTransform& canvas, const Camera& camera, const Vec3& world) const {
    const Vec3 v = camera.WorldToViewportPoint(world);
    const Vec2 size = canvas.RectSize();
    return {v.x * size.x - size.x * canvas.pivot.x, v.y * size.y - size.y * canvas.pivot.y};
}

void GameManager::SetupScene() {
    PL_ASSERT(CameraMain && GameParent && SphereParent && SpawnPos &&
              "GameManager needs CameraMain, GameParent, SphereParent and SpawnPos set before SetupScene().");
    PL_ASSERT(int(ObjectHolders.size()) >= kTraySlots && "GameManager needs at least 7 ObjectHolders (the tray slots).");

    // The lifetime-value check waits for the advertising identifier, which the platform
    // delivers later; the scene may be gone by then, the manager with it.
    Ref<GameManager> self(this);
    AdvertisingId::Request([self](const std::string& id) {
        if (self) TrackingManager::I().CheckAndLogLTV(id);
    });

    holdObjects.clear();
    dragableObjects.clear();
    prefabs.clear();

    // The booster buttons and the combo bar sit at the height of their world markers, so
    // they line up with the tray and the ball on every screen shape.
    if (StateGameRectTransform) {
        const std::pair<Ref<RectTransform>, Ref<GameObject>> pairs[] = {
            {Hint, HintWorld}, {Freeze, FreezeWorld}, {Combo, ComboWorld}};
        for (const auto& [ui, marker] : pairs) {
            if (!ui || !marker) continue;
            ui->anchoredPosition.y =
                WorldToCanvasPosition(*StateGameRectTransform, *CameraMain, marker->transform().Position()).y;
        }
    }

    // The ball spans 104 % of the visible width at the depth of the world origin, capped.
    Camera& camera = *CameraMain;
    const Vec2 pixels = camera.PixelSize();
    const float depth = glm::length(camera.transform().Position());
    screenBounds = camera.ScreenToWorldPoint(Vec3{pixels.x, pixels.y, depth});
    radius = std::min(screenBounds.x * 2.0f * 1.04f, LevelRules::MAX_RADIUS) * 0.5f;
    SphereParent->transform().SetLocalScale(2.0f * radius);
    // The physics wall matches the glass the player sees.
    if (auto* container = GameParent->GetComponent<SphereContainer>()) container->SetRadius(radius);

    Resources& resources = scene().GetResources();
    for (const Prefab* p : resources.LoadAll("Pack00")) prefabs.push_back(p);
    UpdateButterflyPrefabs();
    UpdateEggPrefabs();
    UpdateTextPrefabs();
    const int unlocked = NewPackController::GetTotalPackUnlocked();
    for (int i = 0; i + 1 < unlocked; ++i) UpdatePrefabs(std::string(NewPackController::packNames[size_t(i)]));
    if (unlocked > 0) UpDateTempPrefabs(std::string(NewPackController::packNames[size_t(unlocked - 1)]));

    scene().Tweens().Kill(camera.gameObject().Id());
    camera.transform().SetLocalRotation(Quat{1, 0, 0, 0});
}

void GameManager::OnPlayClicked() {
    if (CameraMain) {
        scene().Tweens().RotateLocalEuler(TweenDef{.duration = 0.3f}, CameraMain->transform(), Vec3{55, 0, 0});
    }
    Screens().BackgroundOnPlay();
    if (Magnet) Magnet->SetActive(false);

    if (GameData::HasSaveGame()) {
        // The lists the saved objects are found in are those of the level in the profile.
        currentLevel = GameData::GetCurrentLevel();
        CheckAndMergePrefabsAndTempPrefabs();
        if (TryRestoreSavedLevel()) {
            NoInternetController::I().TrackLevelStartConnectivity();
            isStarted = true;
            disablePause = false;
            return;
        }
        // Discarded (and logged): the level starts afresh, and reports the connectivity as
        // any level start does.
    }
    StartNewLevel();
}

void GameManager::StartNewLevel() {
    NoInternetController::I().TrackLevelStartConnectivity();
    isDragging = false;
    tutorialIndex = TutorialStep::NotStarted;
    disablePause = false;
    ClearSaveGame();
    _mouseState = false;
    isOutOfBox = false;
    currentLevel = GameData::GetCurrentLevel();
    disableTouch = false;
    currentSelectedDragableObject.Reset();
    // A tutorial left showing by the level before (the player went home) must not hold this
    // one; the check below shows it again where it is due.
    if (isTutorialBooster) {
        Screens().LowLightHint();
        Screens().LowLightFreeze();
        isTutorialBooster = false;
    }

    Screens().OnStartNewLevel();
    Screens().CheckAndShowBoosterTut();

    levelBoosters_ = std::exchange(nextBoosters_, PreLevelBoosters{});

    // Whatever the last level left pending (a spawn still releasing, a hint about to land,
    // a merge about to start) belongs to that level, not to this one.
    ++levelSerial_;
    pendingAdds_ = 0;
    if (spawnRoutine_) {
        scene().Routines().Stop(spawnRoutine_);
        spawnRoutine_ = {};
    }
    ClearLevelObjects();

    RefreshHintButton();
    isComplete = false;
    CheckAndMergePrefabsAndTempPrefabs();

    if (currentLevel != 0) {
        AudioSystem::I().playEffect("Magic Swish", 1);
        const int kinds = LevelRules::KindCountByLevel(currentLevel);
        const int startIndex = GameData::GetCurrentStartIndex();
        const float time = GetTimeByLevel(currentLevel);
        spawnRoutine_ = StartRoutine(SpawnDragableObject(kinds, startIndex, LevelRules::IsButterflyLevel(currentLevel),
                                                         LevelRules::IsEggLevel(currentLevel), 0));
        if (ClockController) ClockController->Init(time, time);
        isStartTutorial = false;
    } else {
        SpawnTutorial();
        TrackingManager::I().TrackEvent("StartTutorial");
    }
    isStarted = true;
}

void GameManager::ClearLevelObjects() {
    while (!dragableObjects.empty()) {
        if (DragableObject* obj = dragableObjects.front().Get()) {
            if (Rigidbody* body = obj->Rig()) {
                body->SetUseGravity(false);
                body->SetVelocity(Vec3{0});
            }
            if (MeshCollider* collider = obj->GetMeshCollider()) collider->SetEnabled(false);
            ReturnToPool(*obj);
        }
        dragableObjects.erase(dragableObjects.begin());
    }
    dragableObjects.clear();
    holdObjects.clear();
}

void GameManager::ReturnToPool(DragableObject& obj) {
    // A pooled object keeps its scene object, so a tween still running on it (a return to
    // the ball, a tray flight) would go on moving it inside the pool.
    scene().Tweens().Kill(obj.gameObject().Id());
    if (currentSelectedDragableObject == &obj) currentSelectedDragableObject.Reset();
    GPoolManager::I().Despawn(&obj.gameObject());
}

void GameManager::RefreshHintButton() {
    Screens().SetHintInteractable(CanHint());
}

void GameManager::OnPause() { disableTouch = true; }

void GameManager::OnResume() {
    // A finger held down through the pause is forgotten: its release must not pick.
    _mouseState = false;
    scene().Tweens().DelayedCall(DelayedCallDef{.seconds = 0.3f, .realTime = true, .target = gameObject().Id()},
                                 [this] { disableTouch = false; });
}

void GameManager::OnTimeUp() {
    AudioSystem::I().playEffect("ClockEnd", 1);
    TrackingManager::I().TrackEvent("TimeUp", "Level", std::to_string(currentLevel));
    disableTouch = true;
    ComboBar::PauseComboBar();
}

void GameManager::OnContinue() {
    if (Screens().IsTimeUp()) {
        disableTouch = false;
        // A fresh minute whatever the level started with.
        if (ClockController) ClockController->Init(60, 60);
    } else {
        scene().Tweens().DelayedCall(DelayedCallDef{.seconds = 0.3f, .realTime = true, .target = gameObject().Id()},
                                     [this] { OnContinue01(); });
    }
    ComboBar::ResumeComboBarWithDelay();
}

void GameManager::OnContinue01() {
    disableTouch = false;
    for (const Ref<DragableObject>& ref : holdObjects) {
        if (DragableObject* obj = ref.Get()) obj->OnContinue();
    }
    holdObjects.clear();
    RefreshHintButton();
    isOutOfBox = false;
}

void GameManager::OnGameToHome() { OnGobackHome(); }

void GameManager::OnGobackHome() {
    ++levelSerial_;
    pendingAdds_ = 0;
    if (spawnRoutine_) {
        scene().Routines().Stop(spawnRoutine_);
        spawnRoutine_ = {};
    }
    for (const Ref<DragableObject>& ref : dragableObjects) {
        if (DragableObject* obj = ref.Get()) ReturnToPool(*obj);
    }
    dragableObjects.clear();
    // The tray's objects were among them; a tray that still listed them would count pooled
    // objects (the Hint button reads it on the home screen).
    holdObjects.clear();
}

}  // namespace pl
