#pragma once
// A flying butterfly: the decoration a merged triple of butterflies releases. It takes off
// from where it was placed, flaps along the next of the scene's flight paths (PathManager)
// and, once at rest, goes back to the object pool. It changes no game state.
//
//   GameObject* fly = GPoolManager::I().Spawn(templ);
//   fly->transform().SetPosition(mergePoint);
//   fly->GetComponent<Butterfly>()->FlyAway();
//
// A flight: the path is moved to start at the butterfly and sampled at `pointCount`
// fractions 0, 1/N, ..., (N-1)/N (short of its end); the butterfly then follows those
// points for 5 s of game time on a Catmull-Rom path, facing 0.025 of the path ahead, and
// rests at the last one for 3 s of real time before it is returned. Returned or
// deactivated early (the pool took it back), it drops the rest of its flight, so a reused
// instance never carries an old flight's timers.
#include <vector>

#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Ref.h"

namespace pl {

class WingFlap;

class Butterfly : public Component {
public:
    static constexpr int kDefaultPointCount = 15;
    static constexpr float kFlightSeconds = 5.0f;
    static constexpr float kRestSeconds = 3.0f;  // real time
    static constexpr float kLookAhead = 0.025f;  // of the path's length

    // Both wings flap from the one beat (set with the template).
    Ref<WingFlap> AnimWings;
    // Points sampled from a flight path; a template setting (at least 2).
    int pointCount = kDefaultPointCount;

    void FlyAway();
    // Restarts the wing beat from closed wings.
    void InitAnim();

    bool IsFlying() const { return flying_; }
    const Vec3& StartPos() const { return startPos; }
    const std::vector<Vec3>& Path() const { return path; }

protected:
    void OnDisable() override;

private:
    void BackToPool();

    Vec3 startPos{0, 0, 0};
    // Made with `pointCount` entries at the first flight and overwritten by later ones.
    std::vector<Vec3> path;
    bool flying_ = false;
};

}  // namespace pl
