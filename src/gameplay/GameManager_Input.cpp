// The per-frame update: tap versus swipe, turning the ball, hover selection, picking,
// ticking the clock and spinning the tray.
#include <algorithm>

#include "gameplay/ClockController.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"
#include "presentation/AudioSystem.h"

namespace pl {

namespace {

// A press stays a tap while no single frame moves the finger more than this; the first
// frame that does turns it into a swipe for the rest of the press.
constexpr float kSwipeThreshold = 8.0f;
// Swipe frames below this move the ball not at all, so a finger resting on the glass
// does not make it drift.
constexpr float kRotateThreshold = 1.5f;
// Degrees of ball turn per pixel of finger movement.
constexpr float kDegreesPerPixel = 0.2f;
constexpr float kPickDistance = 20.0f;
constexpr float kPickNudge = 30.0f;

}  // namespace

Vec3 GameManager::PointerPosition() {
    const Vec2 p = scene().GetInput().PointerPosition();
    return {p.x, p.y, 0};
}

void GameManager::OnPointerDownTouchImage() {
    StopAnimHand();
    _mouseState = true;
    prevPos = deltaPos = PointerPosition();
    isDragging = false;
}

void GameManager::OnPointerUpTouchImage() {
    _mouseState = false;
    Deselect();

    if (GameObject* hit = GetClickedObject()) {
        DragableObject* obj = hit->GetComponent<DragableObject>();
        if (obj && IsLevelObject(*obj) && !isDragging) {
            AudioSystem::I().playEffect("Button2", 1);
            AddObjectToHolder(*obj, false, true);
        }
    }

    if (tutorialIndex == TutorialStep::SwipeToTurn) {
        if (!isDragging) {
            isDragging = false;
            PlayAnimHand();
            return;
        }
        Screens().TutorialOnEndDrag();
        PlayAnimHandRotate(3);
    }
    if (AdvanceTutorial(TutorialStep::Turned)) {
        Screens().PlayTutorialState3();
    }
    isDragging = false;
    PlayAnimHand();
}

void GameManager::Deselect() {
    if (DragableObject* selected = currentSelectedDragableObject.Get()) selected->OnDeselected();
    currentSelectedDragableObject.Reset();
}

void GameManager::Update() {
    target.Reset();
    if (disableTouch || isComplete || isOutOfBox || isSpawning || isTutorialBooster) return;

    if (_mouseState) {
        const Vec3 pointer = PointerPosition();
        deltaPos = pointer - prevPos;
        const float moved = glm::length(deltaPos);
        if (!isDragging && moved > kSwipeThreshold) {
            if (tutorialIndex == TutorialStep::SwipeToTurn) {
                Screens().TutorialOnDrag();
            }
            isDragging = true;
            Deselect();
        }
        if (isDragging && moved > kRotateThreshold) {
            AdvanceTutorial(TutorialStep::SwipeToTurn);
            RotateBall(deltaPos);
        }
        prevPos = pointer;

        if (!isDragging) {
            if (GameObject* hit = GetClickedObject()) {
                DragableObject* obj = hit->GetComponent<DragableObject>();
                // Objects in the tray, or merging out of it, are not on the ball.
                if (obj && IsLevelObject(*obj) && !InTray(*obj)) target = hit;
            }
            if (GameObject* over = target.Get()) {
                DragableObject* selected = currentSelectedDragableObject.Get();
                if (!selected || &selected->gameObject() != over) {
                    if (selected) selected->OnDeselected();
                    DragableObject* next = over->GetComponent<DragableObject>();
                    currentSelectedDragableObject = next;
                    next->OnSelected(false);
                }
            } else {
                Deselect();
            }
        }
    }

    if (currentLevel != 0 && !isSpawning && ClockController) ClockController->_Update(scene().Time().deltaTime());

    for (const Ref<DragableObject>& ref : holdObjects) {
        if (DragableObject* obj = ref.Get()) obj->_Update();
    }
}

void GameManager::RotateBall(const Vec3& pixels) {
    if (!GameParent || !CameraMain) return;
    const Transform& cam = CameraMain->transform();
    const Vec3 right = cam.Right();
    const Vec3 up = cam.Up();
    Transform& ball = GameParent->transform();
    ball.Rotate(Vec3{0, 0, 1}, -kDegreesPerPixel * glm::dot(pixels, right), Space::World);
    ball.Rotate(right, kDegreesPerPixel * glm::dot(pixels, up), Space::World);
}

GameObject* GameManager::GetClickedObject() {
    PhysicsWorld* physics = scene().Physics();
    if (!physics || !CameraMain) return nullptr;
    const Vec3 pointer = PointerPosition();
    // Straight under the finger first, then a finger's width up, down, left and right, so
    // small objects are easy to hit.
    const Vec2 offsets[] = {{0, 0}, {0, kPickNudge}, {0, -kPickNudge}, {-kPickNudge, 0}, {kPickNudge, 0}};
    for (const Vec2& offset : offsets) {
        const Ray ray = CameraMain->ScreenPointToRay(Vec2{pointer.x, pointer.y} + offset);
        std::optional<RaycastHit> hit = physics->Raycast(ray, kPickDistance, layerMask);
        if (!hit) continue;
        GameObject* go = hit->gameObject.Get();
        if (go && go->CompareTag("Dragable")) return go;
    }
    return nullptr;
}

bool GameManager::IsLevelObject(const DragableObject& obj) const {
    return std::any_of(dragableObjects.begin(), dragableObjects.end(),
                       [&obj](const Ref<DragableObject>& r) { return r.Get() == &obj; });
}

}  // namespace pl
