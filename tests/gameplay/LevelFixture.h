#pragma once
// A small play scene for the level code: camera, ball root with its SphereContainer, the
// sphere model, spawn point, seven tray slots, match burst, the four win bursts, magnet,
// the clock with its label and freeze overlay, the combo bar, the game screen's Hint button with the
// fake screens the level reports to, and object templates in the folders "Pack00", "Pack", "Butterflies" and "Eggs"
// (plus any pack folders asked for). The templates are cubes and spheres written as mesh
// files; with `realContent` the game's generated templates are used instead. Both are built
// by the game's own TemplateBuilders, and the ball has the game's BallPhysics.
//
// Also used by the level benchmark, so it depends on nothing of the test framework.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/FakeLevelScreens.h"
#include "platform/Log.h"
#include "platform/MathTypes.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessHapticDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"

namespace pl {

class AnalyticsEventLog;
class Button;
class Camera;
class ClockController;
class ComboBar;
class DragableObject;
class GameManager;
class Image;
class ObjectHolder;
class ParticleSystem;
class Prefab;
class RectTransform;
class SettableNetworkReachability;
class UiText;

namespace test {

constexpr float kPlayFrame = 1.0f / 60.0f;

struct LevelFixtureDef {
    // Templates per folder; they alternate cube, sphere, cube ... Butterfly templates are
    // named "1_...", "2_...", "3_..." in turn (the digit picks the flight).
    int pack00 = 12;
    int text = 4;
    int butterflies = 3;
    int eggs = 4;
    // Further folders, e.g. {"Pack01", 8}: a pack the profile may have unlocked.
    std::vector<std::pair<std::string, int>> packs;
    // Template "scale" of the code templates.
    float objectScale = 1.0f;
    // False: no gravity and no pull, so objects placed by hand stay where they are put.
    bool gravity = true;
    Vec2 screenSize{1080, 1920};
    // The profile's store in place of the fixture's own `store` (which then goes unused).
    PreferenceStore* profile = nullptr;
    // How far in front of the ball the camera stands. At 10 a portrait ball is 3.38 units
    // across the middle; from about 12.4 on it is the largest the game makes (radius 4.18).
    float cameraDistance = 10;
    uint64_t seed = 0x5eed;
    // The game's generated content (every folder of the asset root) instead of code templates.
    bool realContent = false;
    // Settled bodies sleep (the game's world); false simulates every body every step.
    bool allowSleep = true;
};

class LevelFixture {
public:
    explicit LevelFixture(LevelFixtureDef def = {});
    ~LevelFixture();
    LevelFixture(const LevelFixture&) = delete;
    LevelFixture& operator=(const LevelFixture&) = delete;

    // --- Time ---------------------------------------------------------------------------
    void Frames(int n, float dt = kPlayFrame);
    void Seconds(float seconds) { scene->AdvanceSeconds(seconds, kPlayFrame); }
    // Frames until `done` holds, at most `maxFrames`; whether it came true.
    template <class Pred>
    bool FramesUntil(Pred done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // --- Levels -------------------------------------------------------------------------
    void SetLevel(int level);
    // Sets the profile's level, starts it and runs frames until the spawn has ended.
    void StartLevel(int level);

    // --- Objects ------------------------------------------------------------------------
    // Level objects of that kind that are on the ball (not in the tray), in list order.
    std::vector<DragableObject*> OnBall(int kind) const;
    std::vector<DragableObject*> OfKind(int kind) const;
    // The kinds in the tray, in tray order.
    std::vector<int> TrayKinds() const;
    // An object of a Pack00 template placed by hand at a world position, as a level's own
    // object of kind `kind` (appended to the level's list).
    DragableObject& Place(int kind, const Vec3& world, int templ = 0);
    // Puts objects of these kinds straight into the tray (no flight wait), as taps would.
    void AddToTray(std::initializer_list<int> kinds);
    // The kinds on the ball, each once, in list order.
    std::vector<int> KindsOnBall() const;
    // Every triple on the ball but those of the last `keep` kinds into the tray, as taps
    // would, each merged before the next; the kinds left, in list order.
    std::vector<int> MatchAllBut(size_t keep);
    // Fills the tray with seven different kinds and waits for the loss; false if the level
    // has fewer kinds or the loss did not come.
    bool LoseToAFullTray();
    // Puts every triple on the ball into the tray, one after another, as taps would, and
    // waits for the win; whether it came. Without the wait it returns as the last triple
    // starts merging: the ball is empty, the win not yet there.
    bool WinLevel(bool waitForTheLastMerge = true);

    // --- Input --------------------------------------------------------------------------
    Vec2 ScreenOf(const Vec3& world) const;
    void Press(Vec2 screen);
    void MoveTo(Vec2 screen);  // one frame
    void Release();
    // A tap on an object's screen position: press, one frame, release.
    void Tap(const DragableObject& obj);

    // --- What happened ------------------------------------------------------------------
    std::vector<std::string> Sounds() const;
    int SoundCount(const std::string& name) const;
    AnalyticsEventLog& Events() const;
    FakeLevelScreens& Calls() const { return *screens; }

    LevelFixtureDef def;
    std::string assetRoot;
    Log log;
    LogCapture capture{log};
    HeadlessAudioDevice audio{log};
    HeadlessHapticDevice haptics;
    MemoryPreferenceStore store;
    std::shared_ptr<SettableNetworkReachability> reachability;
    std::unique_ptr<Scene> scene;

    GameManager* gm = nullptr;
    Camera* camera = nullptr;
    GameObject* ball = nullptr;
    GameObject* sphere = nullptr;
    GameObject* spawn = nullptr;
    std::vector<ObjectHolder*> holders;
    ParticleSystem* burst = nullptr;
    ParticleSystem* winPs[4] = {};
    ClockController* clock = nullptr;
    UiText* clockLabel = nullptr;
    Image* freezeImage = nullptr;
    Button* freezeButton = nullptr;
    ComboBar* combo = nullptr;
    UiText* comboLabel = nullptr;
    Image* comboFill = nullptr;
    FakeLevelScreens* screens = nullptr;
    Button* hintButton = nullptr;
    RectTransform* hand = nullptr;  // the first level's hand pointer
    Image* handImage = nullptr;
    std::vector<const Prefab*> flights;  // the three butterfly flights

private:
    void WriteAssets();
    void BuildScene();
    bool ownsRoot_ = false;
};

}  // namespace test
}  // namespace pl
