/*
 * Turns a change of a component's enabled flag into a matching OnEnable or OnDisable call, and
 * forwards its other requests to the owning object and its scene.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/RoutineRunner.h"
#include "platform/Scene.h"

namespace pl {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->GetScene(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Before Awake only the flag is stored; GameObject checks it when it activates the component.
    if (!owner_ || !awoken_) return;
    if (enabled_ && !live_ && owner_->ActiveInHierarchy()) {
        // Set before the callback, so a SetEnabled(false) made inside OnEnable finds the component
        // live and runs OnDisable.
        live_ = true;
        scene().QueueStart(*this);
        OnEnable();
    } else if (!enabled_ && live_) {
        live_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) { return scene().Routines().Start(*owner_, std::move(routine)); }

void Component::StopAllRoutines() { scene().Routines().StopAll(*owner_); }

}  // namespace pl
