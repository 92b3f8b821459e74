#pragma once
// The level controller: one level at a time, from its parameters through spawning, input,
// the tray and matching to the win or the loss. Other screens and controllers reach it
// through GameManager::I().
//
// The implementation is split by duty, one file each:
//   GameManager.cpp         creation-time set-up, level start, pause/resume/continue/home
//   GameManager_Spawn.cpp   template lists, the spawn routine, CheckAndRelocate
//   GameManager_Input.cpp   the per-frame update, tap versus swipe, rotation, picking
//   GameManager_Tray.cpp    the sorted tray, matches, pair count, the full-tray hand-over
//   GameManager_Boosters.cpp  CanHint, CanUseBooster, Hint, Freeze, their tutorials, the Magnet
//   GameManager_Snapshot.cpp  the saved level: writing it, reading it back, rebuilding the level
//   GameManager_Win.cpp     the win sequence and where it goes next
//   GameManager_Tutorial.cpp  the first level's fixed objects and the hand pointer
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/NoScreens.h"
#include "gameplay/TutorialStep.h"
#include "platform/JsonFwd.h"
#include "platform/MathTypes.h"
#include "platform/Prefab.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"
#include "platform/TweenId.h"

namespace pl {

class Camera;
class ClockController;
class ComboBar;
class DragableObject;
class LevelSnapshot;
class ObjectHolder;
class ParticleSystem;
class RectTransform;
class Image;
class Transform;

class GameManager : public SingletonMono<GameManager> {
public:
    // Out of line: the snapshot document below is held through the name Json alone.
    GameManager();
    ~GameManager() override;

    // --- Scene references (set by the play scene when it is built) ---------------------
    Ref<pl::ParticleSystem> winPs1, winPs2, winPs3, winPs4;
    Ref<GameObject> SpawnPos;         // release point of every object
    Ref<GameObject> GameParent;       // the ball root: every object on the ball is its child
    Ref<GameObject> SphereParent;     // the ball's sphere model, diameter 1 at scale 1
    Ref<GameObject> Magnet, LeftMagnet, RightMagnet;
    std::vector<const Prefab*> ButterflysAnimations;
    std::vector<Ref<ObjectHolder>> ObjectHolders;  // tray slot markers, left to right (>= 7)
    Ref<RectTransform> HandTransform;
    Ref<Image> HandImage;
    Ref<RectTransform> Hint, Freeze, Combo;
    Ref<GameObject> HintWorld, FreezeWorld, ComboWorld;
    Ref<RectTransform> StateGameRectTransform;
    Ref<Camera> CameraMain;
    // Named like their types, as the rest of the game knows them; inside this class the
    // types are spelt pl::ParticleSystem and pl::ClockController.
    Ref<pl::ParticleSystem> ParticleSystem;  // the match burst
    Ref<pl::ClockController> ClockController;
    std::vector<const Prefab*> TutorialObjects;
    std::vector<Vec3> definedPos, definedRot;

    static constexpr int kTraySlots = 7;

    // The screens the level reports to: the game screen in the play scene, a fake in a test.
    // Until one is wired in, and once its scene object is gone, a silent set (NoScreens).
    template <class T>
    void SetScreens(T& screens) {
        screens_ = &screens;
        screensOwner_ = &screens;
    }
    LevelScreens& Screens() {
        if (screensOwner_) return *screens_;
        return noScreens_;
    }
    const LevelScreens& Screens() const {
        if (screensOwner_) return *screens_;
        return noScreens_;
    }

    // --- Creation and level start (GameManager.cpp) ---------------------------------------
    // Second creation step, run by the play scene once every reference above is set.
    void SetupScene();
    void OnPlayClicked();
    // The pre-level boosters booster selection took from the stock for the level it is
    // about to start; the next StartNewLevel applies them once the ball is full and forgets
    // them, so a level started any other way never gets a booster nobody paid for.
    struct PreLevelBoosters {
        bool magnet = false;
        bool extraTime = false;
    };
    void SetPreLevelBoosters(PreLevelBoosters boosters) { nextBoosters_ = boosters; }
    PreLevelBoosters LevelBoosters() const { return levelBoosters_; }
    void StartNewLevel();
    void OnPause();
    void OnResume();
    void OnTimeUp();
    void OnContinue();
    void OnContinue01();
    void OnGameToHome();
    void OnGobackHome();
    void OnEnterHome() {}
    static int GetObjectCountByLevel(int level);
    static float GetTimeByLevel(int level);
    Vec2 WorldToCanvasPosition(const RectTransform& canvas, const Camera& camera, const Vec3& world) const;

    // --- Level state, read-only outside the level controller ------------------------------
    int CurrentLevel() const { return currentLevel; }
    bool IsStarted() const { return isStarted; }
    void SetIsStarted(bool started) { isStarted = started; }
    bool IsComplete() const { return isComplete; }
    bool IsSpawning() const { return isSpawning; }
    bool IsOutOfBox() const { return isOutOfBox; }
    bool IsTouchDisabled() const { return disableTouch; }
    bool IsPauseDisabled() const { return disablePause; }
    bool IsTutorialBooster() const { return isTutorialBooster; }
    bool IsStartTutorial() const { return isStartTutorial; }
    TutorialStep TutorialIndex() const { return tutorialIndex; }
    int PairCount() const { return pairCount; }
    float Radius() const { return radius; }
    Vec3 ScreenBounds() const { return screenBounds; }
    float TraySlotSize() const { return traySlotSize_; }
    // The screen fit sizes the tray slots once it knows the screen.
    void SetTraySlotSize(float size) { traySlotSize_ = size; }
    const std::vector<Ref<DragableObject>>& DragableObjects() const { return dragableObjects; }
    const std::vector<Ref<DragableObject>>& HoldObjects() const { return holdObjects; }
    const std::vector<const Prefab*>& Prefabs() const { return prefabs; }
    const std::vector<const Prefab*>& TempPrefabs() const { return tempPrefabs; }
    const std::vector<const Prefab*>& PrefabsText() const { return prefabsText; }
    const std::vector<const Prefab*>& ButterflyPrefabs() const { return butterflyPrefabs; }
    const std::vector<const Prefab*>& EggPrefabs() const { return eggPrefabs; }
    bool IsDragging() const { return isDragging; }
    const Ref<GameObject>& Target() const { return target; }
    const Ref<DragableObject>& CurrentSelectedDragableObject() const { return currentSelectedDragableObject; }
    Vec3 DeltaPos() const { return deltaPos; }

    // --- Template lists and spawning (GameManager_Spawn.cpp) -------------------------------
    void UpdatePrefabs(const std::string& packName);
    void UpDateTempPrefabs(const std::string& packName);
    void UpdateButterflyPrefabs();
    void UpdateEggPrefabs();
    void UpdateTextPrefabs();
    void CheckAndMergePrefabsAndTempPrefabs();
    Routine SpawnDragableObject(int objectCount, int startIndex, bool butterflyLevel, bool eggLevel, int step);
    void Spawn(int index, int startIndex, int textCount, bool butterflyLevel, bool eggLevel);
    void Spawn2(DragableObject& obj);
    void CheckAndRelocate();

    // --- Input (GameManager_Input.cpp) ---------------------------------------------------
    void OnPointerDownTouchImage();
    void OnPointerUpTouchImage();
    // The object under the pointer (five rays), or null.
    GameObject* GetClickedObject();

    // --- Tray and matching (GameManager_Tray.cpp) ------------------------------------------
    void AddObjectToHolder(DragableObject& obj, bool isHint, bool vibrate);
    void OganizeHoldObjects();
    std::vector<Ref<DragableObject>> Check(int index) const;
    void Match(std::vector<Ref<DragableObject>> same);
    // A short squash of the tray slot nearest `where`, with the merge's burst.
    void SquashSlotAt(Vec3 where);
    static constexpr float kSlotSquashSeconds = 0.25f;
    void OnDragableObjectsRemove();
    void UpdatePairCount();
    bool CheckFull() const;
    bool InTray(const DragableObject& obj) const;

    // --- Boosters (GameManager_Boosters.cpp) -----------------------------------------------
    bool CanUseBooster();
    bool CanHint() const;
    // Called once the game screen has taken the booster from the stock.
    void OnHint();
    void OnFreeze();
    // The game screen points at a newly unlocked booster: the ball and the clock wait
    // until the player has used it.
    void OnTutorialBooster();
    void EndTutorialBoosterHint();
    void EndTutorialBoosterFreeze();
    // The Magnet chosen before the level: five whole kinds pulled out once the ball is full.
    void DoMagnetThing();

    // --- Win (GameManager_Win.cpp) -------------------------------------------------------
    void OnClear();
    void PlayEffectWin();
    void AfterClockAddStar();

    // --- First level (GameManager_Tutorial.cpp) -------------------------------------------
    void SpawnTutorial();
    void PlayAnimHand();
    void PlayAnimHandRotate(float delay);
    void StopAnimHand();

    // --- Saved level (GameManager_Snapshot.cpp) ------------------------------------------
    // Writes the snapshot when the level may be resumed: started, not won or lost, not
    // spawning, not the first level, clock not at zero.
    void CheckAndSaveGame();
    void UpdateGameData();
    void SaveGame();
    void ClearSaveGame();
    // Rebuilds the level from the checked snapshot across frames (four objects a frame).
    Routine RestoreGame(LevelSnapshot snapshot);

protected:
    void Awake() override;
    void Update() override;
    // Sent away, out of focus or closing: the level is saved.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void DecideWhereToGo();
    // The one place the lesson moves on: from `from` to the step after it, and only when it
    // is at `from`; false (nothing changes) otherwise.
    bool AdvanceTutorial(TutorialStep from);
    void ClearLevelObjects();
    // Kills what still animates the object, then hands it back to the pool.
    void ReturnToPool(DragableObject& obj);
    void RefreshHintButton();
    const Prefab* TemplateFor(int i, int startIndex, int textCount, bool butterflyLevel, bool eggLevel) const;
    void StartExtraTime(float flightDelay);
    Vec3 PointerPosition();
    void Deselect();
    void RotateBall(const Vec3& pixels);
    bool IsLevelObject(const DragableObject& obj) const;
    void AddToTray(DragableObject& obj);
    void ReleaseButterfly(const std::string& name, const Vec3& at);
    pl::ComboBar* FindComboBar() const;
    // The kind a Hint would complete: the first tray kind with two, else the first tray
    // kind, else the first kind on the ball.
    std::optional<int> HintKind() const;
    // The template a saved object of kind i is rebuilt from, by the spawner's mapping.
    const Prefab* RestoreTemplateFor(int i, int startIndex, bool isText, bool isButterfly, bool isEgg) const;
    // Reads "gameData" and starts the rebuild; false (logged, the snapshot discarded) when
    // the text is not a snapshot this level can be rebuilt from.
    bool TryRestoreSavedLevel();

    // --- Level state (named as the saved level and the rest of the game know them) ------
    int currentLevel = 0;
    bool isStarted = false;
    bool isComplete = false;
    bool isOutOfBox = false;
    bool isSpawning = false;
    bool disableTouch = true;
    // Scene-scoped rather than process-wide: read by the game screen while a match is pending.
    bool disablePause = false;
    int pairCount = 0;
    bool isStartTutorial = false;
    bool isTutorialBooster = false;
    TutorialStep tutorialIndex = TutorialStep::NotStarted;
    float radius = 0;
    // The largest an object in the tray may be, in world units (its slot, fitted to the
    // screen); 0 leaves the tray scale alone.
    float traySlotSize_ = 0;
    Vec3 screenBounds{0, 0, 0};
    // The snapshot last built or read back, an empty object until then; never null.
    std::unique_ptr<Json> currentGameData;

    // --- Object lists (references only; the objects are pooled) ------------------------
    // The level's objects, on the ball or in the tray, until they merge.
    std::vector<Ref<DragableObject>> dragableObjects;
    // The tray, left to right.
    std::vector<Ref<DragableObject>> holdObjects;

    // --- Template lists ---------------------------------------------------------------
    std::vector<const Prefab*> prefabs;
    std::vector<const Prefab*> tempPrefabs;
    std::vector<const Prefab*> prefabsText;
    std::vector<const Prefab*> butterflyPrefabs;
    std::vector<const Prefab*> eggPrefabs;

    // --- Input state --------------------------------------------------------------------
    bool _mouseState = false;
    Vec3 prevPos{0, 0, 0};
    Vec3 deltaPos{0, 0, 0};
    bool isDragging = false;
    Ref<GameObject> target;
    Ref<DragableObject> currentSelectedDragableObject;
    uint32_t layerMask = 0;

    // The hand pointer's running animation (first level only).
    TweenId _sequence;

    // Moves on with every level start and every return home; a delayed step that finds
    // another value belongs to a level that is gone.
    int levelSerial_ = 0;
    // Hint picks that have been promised a slot and are still flying in.
    int pendingAdds_ = 0;
    RoutineId spawnRoutine_;
    PreLevelBoosters nextBoosters_;
    PreLevelBoosters levelBoosters_;

    LevelScreens* screens_ = nullptr;
    Ref<Component> screensOwner_;
    NoScreens noScreens_;
};

}  // namespace pl
