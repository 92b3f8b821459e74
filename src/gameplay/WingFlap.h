#pragma once
// Flaps a butterfly's two wings: each wing pivot turns about its hinge axis from flat (0°)
// up to its flap angle and back, once every `seconds` of game time, so a paused game (time
// scale 0) holds the wings still. Both wings move together, as a butterfly's do.
#include <vector>

#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Ref.h"

namespace pl {

class GameObject;

struct WingFlapDef {
    float seconds = 0.3f;  // one full beat: open and closed again
};

class WingFlap : public Component {
public:
    struct Wing {
        Ref<GameObject> pivot;  // placed at the hinge; its local rotation is the flap
        Vec3 axis{0, 0, 1};     // unit, in the butterfly's space
        float degrees = 60;     // the open angle
    };

    WingFlap() = default;
    explicit WingFlap(const WingFlapDef& def);

    void AddWing(GameObject& pivot, const Vec3& axis, float degrees);
    const std::vector<Wing>& Wings() const { return wings_; }
    float Seconds() const { return seconds_; }
    // Restarts the beat from closed wings.
    void Restart();
    // Fraction of the open angle the wings stand at now, 0 (flat) to 1 (open).
    float Openness() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Pose();

    std::vector<Wing> wings_;
    float seconds_ = 0.3f;
    float phase_ = 0;  // seconds into the current beat
};

}  // namespace pl
