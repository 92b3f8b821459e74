#pragma once
// Where Bullet and the engine exchange a body's pose. Bullet writes the interpolated pose
// of an awake dynamic body here after stepping; the world then copies it to the owner's
// transform, visiting only bodies that were written (sleeping bodies cost nothing).
// Kinematic bodies are read from here at each step, so moving one means setting it here.
#include <LinearMath/btMotionState.h>

#include <cstdint>
#include <vector>

namespace pl {

class BulletMotionState : public btMotionState {
public:
    // `written` is the world's list of bodies to copy back; it outlives the motion state
    // (both belong to the same world).
    BulletMotionState(const btTransform& pose, std::vector<uint32_t>& written, uint32_t index)
        : pose_(pose), written_(written), index_(index) {}

    void getWorldTransform(btTransform& out) const override { out = pose_; }
    void setWorldTransform(const btTransform& pose) override;

    const btTransform& Pose() const { return pose_; }
    void SetPose(const btTransform& pose) { pose_ = pose; }
    void ClearWritten() { listed_ = false; }

private:
    btTransform pose_;
    std::vector<uint32_t>& written_;
    uint32_t index_;
    bool listed_ = false;
};

}  // namespace pl
