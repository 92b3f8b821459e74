#include "app/DemoController.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/LayerMask.h"
#include "platform/MeshRenderer.h"
#include "platform/Prefab.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "presentation/GPoolManager.h"

namespace pl {

namespace {
// The game shows every object a tenth larger than its template; the demo's 144 in its
// smaller ball are drawn a little smaller still, so that the glass shows round the pile.
constexpr float kBaseScaleFactor = 0.96f;
}  // namespace

void DemoController::Release(std::vector<const Prefab*> order) {
    PL_ASSERT(ballRoot && spawnPoint && "DemoController::Release: set ballRoot and spawnPoint first.");
    order_ = std::move(order);
    releasing_ = true;
    StartRoutine(ReleaseRoutine());
}

Routine DemoController::ReleaseRoutine() {
    // One alone, then two a frame: the physics separates a few overlaps a step, never a
    // whole level's at once.
    for (size_t i = 0; i < order_.size(); ++i) {
        ReleaseOne(*order_[i]);
        if (i % 2 == 0) co_await WaitFrame{};
    }
    releasing_ = false;
}

GameObject* DemoController::ReleaseOne(const Prefab& prefab) {
    PL_ASSERT(ballRoot && spawnPoint && "DemoController::ReleaseOne: set ballRoot and spawnPoint first.");
    GameObject* object = GPoolManager::In(scene()).Spawn(&prefab);
    if (!object) return nullptr;
    Transform& t = object->transform();
    // From the template, not the instance: a reused instance still has the scale it ended with.
    const Vec3 full = Vec3(JsonGetOr(prefab.Data(), "scale", 1.0f) * kBaseScaleFactor);
    object->SetLayer(LayerMask::kDragable);
    object->SetTag("Dragable");
    t.SetParent(nullptr);
    t.SetPositionAndRotation(spawnPoint->transform().Position(), Quat{1, 0, 0, 0});
    t.SetLocalScale(full * 0.1f);
    t.SetParent(&ballRoot->transform(), true);
    if (auto* body = object->GetComponent<Rigidbody>()) body->SetVelocity(Vec3{0, 0, 0});
    scene().Tweens().Scale(TweenDef{.duration = 0.3f}, t, full);
    objects_.push_back(object);
    return object;
}

GameObject* DemoController::Highlighted() const {
    MeshRenderer* r = highlighted_.Get();
    return r ? &r->gameObject() : nullptr;
}

void DemoController::Update() {
    const Input& input = scene().GetInput();
    const Vec2 pointer = input.PointerPosition();
    if (input.PointerDown() && !input.PointerOverUi()) {
        previous_ = pointer;
        dragging_ = false;
    }
    if (input.PointerHeld() && !input.PointerOverUi()) {
        const Vec2 delta = pointer - previous_;
        if (!dragging_ && glm::length(delta) > def_.swipePixels) {
            dragging_ = true;
            ClearHighlight();
        }
        if (dragging_ && glm::length(delta) > def_.turnPixels) Turn(delta);
        previous_ = pointer;
        if (!dragging_) Hover(pointer);
    }
    if (input.PointerUp()) {
        ClearHighlight();
        dragging_ = false;
    }
}

// As the game turns its ball: sideways about the world's forward axis (which the pitched
// play camera sees as its up), up and down about the camera's right.
void DemoController::Turn(const Vec2& delta) {
    Camera* cam = camera.Get();
    GameObject* root = ballRoot.Get();
    if (!cam || !root) return;
    const Transform& ct = cam->transform();
    const Vec3 d{delta.x, delta.y, 0};
    root->transform().Rotate(Vec3{0, 0, 1}, -def_.degreesPerPixel * glm::dot(d, ct.Right()), Space::World);
    root->transform().Rotate(ct.Right(), def_.degreesPerPixel * glm::dot(d, ct.Up()), Space::World);
}

void DemoController::Hover(const Vec2& pointer) {
    GameObject* hit = ObjectAt(pointer);
    MeshRenderer* look = hit ? hit->GetComponent<MeshRenderer>() : nullptr;
    if (look == highlighted_.Get()) return;
    ClearHighlight();
    if (!look) return;
    look->outlineEnabled = true;
    look->outlineWidth = def_.outlineWidth;
    highlighted_ = look;
}

void DemoController::ClearHighlight() {
    if (MeshRenderer* r = highlighted_.Get()) {
        r->outlineEnabled = false;
        r->outlineWidth = 0;
    }
    highlighted_.Reset();
}

GameObject* DemoController::ObjectAt(const Vec2& pointer) const {
    Camera* cam = camera.Get();
    PhysicsWorld* physics = scene().Physics();
    if (!cam || !physics) return nullptr;
    const auto hit = physics->Raycast(cam->ScreenPointToRay(pointer), def_.rayLength, LayerMask::Of(LayerMask::kDragable));
    return hit ? hit->gameObject.Get() : nullptr;
}

}  // namespace pl
