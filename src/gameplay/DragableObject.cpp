#include "gameplay/DragableObject.h"

#include <algorithm>

#include "gameplay/GameManager.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/MeshCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"

namespace pl {

namespace {

// The outline tweens carry no target on purpose: a tray flight kills every tween aimed
// at the object, and an outline fade cut off that way would leave the tray object lit.
// Their getters and setters check the renderer themselves instead.
TweenId OutlineWidthTween(TweenService& tweens, Ref<MeshRenderer> outline, TweenDef def, float width) {
    return tweens.To(
        std::move(def), [outline] { return outline ? outline->outlineWidth : 0.0f; },
        [outline](const float& w) {
            if (MeshRenderer* r = outline.Get()) r->outlineWidth = w;
        },
        width);
}

}  // namespace

MeshRenderer* DragableObject::Outline() {
    if (!_Outline) {
        if (MeshRenderer* own = gameObject().GetComponent<MeshRenderer>()) {
            _Outline = own;
        } else {
            _Outline = gameObject().GetComponentInChildren<MeshRenderer>(true);
        }
    }
    return _Outline.Get();
}

void DragableObject::OnFirstSpawn(bool text, bool butterfly, bool egg) {
    Outline();
    originScale = transform().LocalScale() * 1.1f;
    originRot = transform().LocalEulerAngles();
    if (Rigidbody* body = gameObject().GetComponent<Rigidbody>()) templateGravity_ = body->UseGravity();
    isText = text;
    isButterfly = butterfly;
    isEgg = egg;
}

void DragableObject::InitStep1(int i) {
    index = i;
    isPrepareToDespawn = false;
    transform().SetLocalScale(originScale);

    Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    if (!body) body = &gameObject().AddComponent<Rigidbody>();
    rig = body;
    MeshCollider* collider = gameObject().GetComponent<MeshCollider>();
    if (!collider) {
        collider = &gameObject().AddComponent<MeshCollider>();
        collider->SetConvex(true);
    }
    meshCollider = collider;

    body->SetConstraints(BodyConstraints::FreezeAll);
    // Clearing a level switches gravity off; the template's own setting comes back here,
    // or a reused object would float where a fresh one falls.
    body->SetUseGravity(templateGravity_);
    gameObject().SetLayer(LayerMask::kDragable);
    gameObject().SetTag("Dragable");
    body->SetVelocity(Vec3{0});
    collider->SetEnabled(true);
    collider->SetTrigger(false);

    gameObject().SetActive(false);
}

void DragableObject::InitStep2(const Vec3& pos, const Vec3& rot, bool, bool) {
    gameObject().SetActive(true);
    if (Rigidbody* body = rig.Get()) body->SetConstraints(BodyConstraints::None);

    transform().SetPosition(pos);
    transform().SetLocalEulerAngles(rot);
    if (GameObject* ball = GameManager::I().GameParent.Get()) transform().SetParent(&ball->transform(), true);

    TweenService& tweens = scene().Tweens();
    if (MeshRenderer* outline = Outline()) {
        outline->outlineWidth = 0;
        tweens.DelayedCall(DelayedCallDef{.seconds = 0.1f, .realTime = true}, [ref = Ref<MeshRenderer>(outline)] {
            if (MeshRenderer* r = ref.Get()) r->outlineEnabled = false;
        });
    }

    transform().SetLocalScale(originScale * 0.1f);
    tweens.Scale(TweenDef{.duration = 0.3f}, transform(), originScale);
}

void DragableObject::OnSelected(bool isInstant) {
    if (Rigidbody* body = rig.Get()) body->SetConstraints(BodyConstraints::FreezeAll);
    TweenService& tweens = scene().Tweens();
    tweens.Scale(TweenDef{.duration = 0.2f}, transform(), originScale * 1.3f);

    MeshRenderer* outline = Outline();
    if (!outline) return;
    outline->outlineEnabled = true;
    tweens.Kill(_Tweener);
    _Tweener = {};
    if (isInstant) {
        outline->outlineWidth = OUTLINE_WIDTH;
    } else {
        // A short hover shows nothing; a held finger brings the full outline in 0.35 s.
        outline->outlineWidth = 0;
        _Tweener = OutlineWidthTween(tweens, outline, TweenDef{.duration = 0.2f, .delay = 0.15f}, OUTLINE_WIDTH);
    }
}

void DragableObject::OnDeselected() {
    if (Rigidbody* body = rig.Get()) body->SetConstraints(BodyConstraints::None);
    TweenService& tweens = scene().Tweens();
    tweens.Scale(TweenDef{.duration = 0.2f}, transform(), originScale);

    MeshRenderer* outline = Outline();
    if (!outline) return;
    tweens.Kill(_Tweener);
    Ref<MeshRenderer> ref(outline);
    _Tweener = OutlineWidthTween(tweens, ref,
                                 TweenDef{.duration = 0.2f,
                                          .onComplete = [ref] {
                                              if (MeshRenderer* r = ref.Get()) r->outlineEnabled = false;
                                          }},
                                 0.0f);
}

void DragableObject::OnDropToTarget(const Vec3& target) {
    // Its merge flight is under way; a tray rearrangement must not pull it back.
    if (isPrepareToDespawn) return;
    // Tray objects stay put while the ball turns.
    transform().SetParent(nullptr, true);
    if (Rigidbody* body = rig.Get()) {
        body->SetConstraints(BodyConstraints::FreezeRotation);
        body->SetVelocity(Vec3{0});
    }
    if (MeshCollider* collider = meshCollider.Get()) collider->SetTrigger(true);

    TweenService& tweens = scene().Tweens();
    tweens.Kill(gameObject().Id());
    tweens.RotateEuler(TweenDef{.duration = 0.3f}, transform(), originRot);
    // Seven tenths of its size in the ball, but never more than its slot holds: the
    // objects have sizes of their own, and a large one must not spill onto its neighbours.
    // It spins in its slot, so what must fit is the sphere it sweeps, not one side: a
    // cube's corners reach 0.87 of its side from its middle.
    float share = 0.7f;
    if (GameManager::Exists()) {
        const float room = GameManager::I().TraySlotSize();
        const float across = 2 * ReachAt(originScale);
        if (room > 0 && across > 0) share = std::min(share, room / across);
    }
    tweens.Scale(TweenDef{.duration = 0.2f}, transform(), originScale * share);
    tweens.Move(TweenDef{.duration = 0.2f}, transform(), target);
}

float DragableObject::ReachAt(const Vec3& scale) {
    float reach = 0;
    auto take = [&](const Vec3& p) { reach = std::max(reach, glm::length(p * scale)); };
    if (const MeshRenderer* look = gameObject().GetComponent<MeshRenderer>()) {
        const Mesh* mesh = look->mesh ? look->mesh.get()
                           : look->meshPath.empty() ? nullptr
                                                    : scene().GetResources().GetMesh(look->meshPath);
        if (mesh) {
            for (const MeshVertex& v : mesh->vertices) take(v.position);
        }
    }
    if (const MeshCollider* collider = meshCollider.Get()) {
        for (const Vec3& p : collider->HullPoints()) take(p);
    }
    // Nothing to measure: a unit cube's corners.
    if (reach <= 0) reach = 0.5f * glm::length(scale);
    return reach;
}

void DragableObject::OnContinue() {
    Ref<DragableObject> self(this);
    scene().Tweens().Scale(TweenDef{.duration = 0.1f,
                                    .onComplete = [self] {
                                        if (DragableObject* obj = self.Get()) obj->ReturnToBall();
                                    }},
                           transform(), 0.1f);
}

void DragableObject::ReturnToBall() {
    GameManager& gm = GameManager::I();
    if (GameObject* ball = gm.GameParent.Get()) transform().SetParent(&ball->transform(), true);
    Random& rng = scene().Rng();
    const Vec3 spawn = gm.SpawnPos ? gm.SpawnPos->transform().Position() : Vec3{0};
    transform().SetPosition(spawn + rng.InsideUnitSphere());
    scene().Tweens().Scale(TweenDef{.duration = 0.3f}, transform(), originScale);
    if (MeshCollider* collider = meshCollider.Get()) collider->SetTrigger(false);
    if (Rigidbody* body = rig.Get()) {
        body->SetConstraints(BodyConstraints::None);
        body->SetVelocity(rng.InsideUnitSphere());
    }
}

void DragableObject::OnUseForMagnet() {
    if (Rigidbody* body = rig.Get()) {
        body->SetConstraints(BodyConstraints::FreezeRotation);
        body->SetVelocity(Vec3{0});
    }
    if (MeshCollider* collider = meshCollider.Get()) collider->SetTrigger(true);
    Random& rng = scene().Rng();
    const Vec2 c = rng.InsideUnitCircle();
    scene().Tweens().MoveLocal(TweenDef{.duration = rng.Range(0.3f, 0.7f), .ease = Ease::InSine}, transform(),
                               Vec3{c.x / 4, c.y / 4, 0});
}

void DragableObject::_Update() { transform().Rotate(Vec3{0, 1, 0}, 1.0f, Space::World); }

bool DragableObject::IsOut() const {
    if (!gameObject().ActiveInHierarchy()) return false;
    const GameManager& gm = GameManager::I();
    const GameObject* ball = gm.GameParent.Get();
    const Vec3 local = ball ? ball->transform().InverseTransformPoint(transform().Position()) : transform().LocalPosition();
    return glm::length(local) > gm.Radius();
}

void DragableObject::Relocate() {
    scene().GetLog().Info("Relocate");
    OnContinue();
}

}  // namespace pl
