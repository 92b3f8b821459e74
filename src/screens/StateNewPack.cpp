#include "screens/StateNewPack.h"

#include <string>

#include "gameplay/DragableObject.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiTweens.h"
#include "presentation/AudioSystem.h"
#include "presentation/GPoolManager.h"
#include "screens/NewPackController.h"
#include "screens/StateClear.h"
#include "screens/StateManager.h"

namespace pl {

void StateNewPack::OnEnter(bool isAnim) {
    if (CanvasGroup* group = _canvasGroup.Get()) group->alpha = 1;
    if (GameObject* camera = CameraPreview.Get()) camera->SetActive(true);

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
        for (size_t j = 0; j < NewObjectsParent.size() && j < PreviewObjects.size(); ++j) {
            GameObject* stand = NewObjectsParent[j].Get();
            GameObject* obj = stand ? GPoolManager::I().Spawn(PreviewObjects[j]) : nullptr;
            if (!obj) continue;
            if (!obj->GetComponent<DragableObject>()) {
                obj->AddComponent<DragableObject>().OnFirstSpawn(false, false, false);
            }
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

void StateNewPack::Update() {
    const Canvas* canvas = _canvas.Get();
    if (!canvas || !canvas->Enabled()) return;
    angle.y += kTurnSpeed * scene().Time().deltaTime();
    for (const Ref<GameObject>& stand : NewObjectsParent) {
        if (GameObject* s = stand.Get()) s->transform().SetLocalEulerAngles(angle);
    }
}

void StateNewPack::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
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
    ShowingObjects.clear();
}

void StateNewPack::OnOKClicked() {
    StateClear::SetShouldShowNewPackPart(false);
    StateManager& manager = StateManager::I();
    manager.ExitPopUp();
    manager.LoadPopup("Clear");
}

}  // namespace pl
