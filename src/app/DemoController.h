#pragma once
// The demo's own little controller: releases a full level's worth of objects into the ball
// (one in the first frame, then two a frame, each growing in from a tenth of its size), lets
// a swipe turn the ball and outlines the object under a finger that is held still. It plays
// no level: nothing is picked, matched or counted.
#include <vector>

#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace pl {

class Camera;
class GameObject;
class MeshRenderer;
class Prefab;

struct DemoControllerDef {
    // Of a finger's movement in one frame: beyond this a press is a swipe...
    float swipePixels = 8;
    // ...and, while swiping, below this the ball holds still (a finger at rest does not drift).
    float turnPixels = 1.5f;
    float degreesPerPixel = 0.2f;
    float outlineWidth = 5;
    float rayLength = 20;
};

class DemoController : public Component {
public:
    DemoController() = default;
    explicit DemoController(const DemoControllerDef& def) : def_(def) {}

    Ref<Camera> camera;
    Ref<GameObject> ballRoot;
    Ref<GameObject> spawnPoint;

    // Starts releasing these templates (one instance each, in this order) from the pool.
    void Release(std::vector<const Prefab*> order);
    // One object of the template from the pool, placed at the spawn point at a tenth of its
    // size and growing in; null when the pool has nothing for it.
    GameObject* ReleaseOne(const Prefab& prefab);
    bool Releasing() const { return releasing_; }
    const std::vector<Ref<GameObject>>& Objects() const { return objects_; }
    GameObject* Highlighted() const;

protected:
    void Update() override;

private:
    Routine ReleaseRoutine();
    void Turn(const Vec2& delta);
    void Hover(const Vec2& pointer);
    void ClearHighlight();
    GameObject* ObjectAt(const Vec2& pointer) const;

    DemoControllerDef def_;
    std::vector<const Prefab*> order_;
    std::vector<Ref<GameObject>> objects_;
    bool releasing_ = false;
    Vec2 previous_{0, 0};
    bool dragging_ = false;
    Ref<MeshRenderer> highlighted_;
};

}  // namespace pl
