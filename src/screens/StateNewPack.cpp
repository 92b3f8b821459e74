/*
 * Fills a row of stands with pooled copies of the newest unlocked pack, turns them in front of a
 * separate preview camera and gives the copies back on closing. OnEnter spawns the objects and
 * lists them in ShowingObjects; OnExit returns that list to the pool, so the two must stay paired.
 * Between them Update turns the stands and keeps the camera's viewport on the panel's window.
 * OnOKClicked passes control on to the "Clear" pop-up through StateManager.
 */
#include "screens/StateNewPack.h"

#include <string>

#include "gameplay/DragableObject.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/MeshCollider.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiTweens.h"
#include "presentation/AudioSystem.h"
#include "presentation/GPoolManager.h"
#include "gameplay/NewPackController.h"
#include "screens/StateClear.h"
#include "screens/StateManager.h"

namespace pl {

void StateNewPack::OnEnter(bool isAnim) {
    // OnExit fades this same group to 0, so a reopened pop-up would stay invisible without this.
    if (CanvasGroup* group = _canvasGroup.Get()) group->alpha = 1;
    if (GameObject* camera = CameraPreview.Get()) camera->SetActive(true);
    FitPreviewToWindow();

    PreviewObjects.clear();
    if (std::optional<std::string_view> pack = NewPackController::NewestUnlockedPack()) {
        for (const Prefab* p : scene().GetResources().LoadAll(*pack)) PreviewObjects.push_back(p);
    } else {
        scene().GetLog().Warning("NewPack: no pack has been unlocked, the stands stay empty");
    }

    for (const Ref<GameObject>& stand : NewObjectsParent) {
        if (GameObject* s = stand.Get()) s->transform().SetLocalScale(1);
    }
    // A pack of another size is damaged content: rather than show a mismatched set, the
    // stands stay empty and OK still leads on.
    if (PreviewObjects.size() == size_t(kPackSize)) {
        // Template j goes to stand j, and the shorter list ends the loop. A missing stand skips
        // the spawn too, so no object is taken from the pool without a parent to hold it.
        for (size_t j = 0; j < NewObjectsParent.size() && j < PreviewObjects.size(); ++j) {
            GameObject* stand = NewObjectsParent[j].Get();
            GameObject* obj = stand ? GPoolManager::I().Spawn(PreviewObjects[j]) : nullptr;
            if (!obj) continue;
            // A reused object may already carry the component, so it is added only where it is
            // missing.
            if (!obj->GetComponent<DragableObject>()) {
                obj->AddComponent<DragableObject>().OnFirstSpawn(false, false, false);
            }
            // A showpiece, not a body: frozen it turns with its stand instead of falling off
            // it, and it stays out of every raycast and contact. The next level's set-up
            // gives a reused object its body back.
            if (Rigidbody* body = obj->GetComponent<Rigidbody>()) {
                body->SetConstraints(BodyConstraints::FreezeAll);
                body->SetVelocity(Vec3{0});
            }
            if (MeshCollider* collider = obj->GetComponent<MeshCollider>()) collider->SetEnabled(false);
            obj->transform().SetParent(&stand->transform(), false);
            obj->transform().SetLocalPosition({0, 0, 0});
            obj->transform().SetLocalEulerAngles({0, 0, 0});
            ShowingObjects.push_back(obj);
        }
    } else if (!PreviewObjects.empty()) {
        scene().GetLog().Warning("NewPack: the pack holds " + std::to_string(PreviewObjects.size()) +
                                 " templates instead of 8; the stands stay empty");
    }
    for (const Ref<GameObject>& stand : NewObjectsParent) {
        if (GameObject* s = stand.Get()) s->transform().SetLocalScale(0.9f);
    }

    AudioSystem::I().playEffect("Achievement 2", 1);
    GameState::OnEnter(isAnim);
}

// Turns the window's screen rectangle into the fractions of the screen that the camera's viewport
// takes. On a screen 1000 wide, a window at x 100 with width 800 gives 0.1 and 0.8. With a part
// missing or a screen size of zero it returns before dividing, and the camera keeps its last
// rectangle.
void StateNewPack::FitPreviewToWindow() {
    GameObject* cameraObject = CameraPreview.Get();
    Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
    const RectTransform* window = previewWindow_.Get();
    const Vec2 screen = scene().ScreenSize();
    if (!camera || !window || screen.x <= 0 || screen.y <= 0) return;
    const Rect r = window->ScreenRect();
    camera->rect = Rect{r.x / screen.x, r.y / screen.y, r.width / screen.x, r.height / screen.y};
}

void StateNewPack::Update() {
    const Canvas* canvas = _canvas.Get();
    // While the canvas is off the angle stands still, so the next opening resumes from it.
    if (!canvas || !canvas->Enabled()) return;
    FitPreviewToWindow();
    // At 50 degrees per second a frame of 0.02 s adds 1 degree, and a full turn takes 7.2 s.
    angle.y += kTurnSpeed * scene().Time().deltaTime();
    for (const Ref<GameObject>& stand : NewObjectsParent) {
        if (GameObject* s = stand.Get()) s->transform().SetLocalEulerAngles(angle);
    }
}

void StateNewPack::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    // The preview goes dark at once, while the panel takes durationOut to fade.
    if (GameObject* camera = CameraPreview.Get()) camera->SetActive(false);
    if (CanvasGroup* group = _canvasGroup.Get()) {
        UiTweens::Fade(scene().Tweens(), TweenDef{.duration = durationOut}, *group, 0);
    }
    for (const Ref<GameObject>& stand : NewObjectsParent) {
        if (GameObject* s = stand.Get()) s->transform().SetLocalScale(1);
    }
    for (const Ref<GameObject>& obj : ShowingObjects) {
        if (GameObject* o = obj.Get()) GPoolManager::I().Despawn(o);
    }
    // Emptied so that the next close does not hand the same objects to the pool a second time.
    ShowingObjects.clear();
}

void StateNewPack::OnOKClicked() {
    // Set before "Clear" is asked for, so the flag is already off when that pop-up opens.
    StateClear::SetShouldShowNewPackPart(false);
    StateManager& manager = StateManager::I();
    manager.ExitPopUp();
    manager.LoadPopup("Clear");
}

}  // namespace pl
