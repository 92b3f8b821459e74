#pragma once
// The component of every collectable object: its kind, type flags, base scale and
// rotation, and its visual and physical transitions (placement, highlight, flight into a
// tray slot, return to the ball, magnet pull, tray spin). It decides nothing itself; the
// level controller calls it. It stays on a pooled instance across reuse, so a reused
// instance keeps the base values of its first creation.
#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Ref.h"
#include "platform/TweenId.h"

namespace pl {

class Rigidbody;
class MeshCollider;
class MeshRenderer;

class DragableObject : public Component {
public:
    static constexpr float OUTLINE_WIDTH = 5.0f;

    Ref<Rigidbody> rig;
    Ref<MeshCollider> meshCollider;
    int index = 0;
    bool isPrepareToDespawn = false;
    Vec3 originScale{1, 1, 1};
    Vec3 originRot{0, 0, 0};
    // The outline lives on the object's mesh renderer (enable flag and width in pixels).
    Ref<MeshRenderer> _Outline;
    TweenId _Tweener;
    bool isText = false, isButterfly = false, isEgg = false;

    Rigidbody* Rig() const { return rig.Get(); }
    MeshCollider* GetMeshCollider() const { return meshCollider.Get(); }
    int Index() const { return index; }
    bool IsText() const { return isText; }
    bool IsButterfly() const { return isButterfly; }
    bool IsEgg() const { return isEgg; }
    void SetIsText(bool v) { isText = v; }
    void SetIsButterfly(bool v) { isButterfly = v; }
    void SetIsEgg(bool v) { isEgg = v; }

    void OnFirstSpawn(bool text, bool butterfly, bool egg);
    void InitStep1(int i);
    void InitStep2(const Vec3& pos, const Vec3& rot, bool pileHead = false, bool isTutorial = false);
    void OnSelected(bool isInstant);
    void OnDeselected();
    void OnDropToTarget(const Vec3& target);
    void OnContinue();
    void OnUseForMagnet();
    void PrepareToDespawn() { isPrepareToDespawn = true; }
    // Spin while waiting in the tray: one degree about the world vertical per call.
    void _Update();
    bool IsOut() const;
    void Relocate();

    // The outline renderer: the object's own MeshRenderer, else the first one below it.
    MeshRenderer* Outline();
    // The farthest its mesh and hull reach from its pivot at `scale`: half of what it
    // sweeps as it turns.
    float ReachAt(const Vec3& scale);

private:
    // Second half of OnContinue, once the object has shrunk away.
    void ReturnToBall();

    // The template's gravity, taken at first creation (see InitStep1).
    bool templateGravity_ = true;
};

}  // namespace pl
