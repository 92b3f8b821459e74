#pragma once
// Placeholder: the physics interface is being written. Scene calls Step once a frame
// with the game-time delta.
namespace pl {
class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;
    virtual void Step(float gameDt) = 0;
};
}  // namespace pl
