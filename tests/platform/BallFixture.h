#pragma once
// The ball as the game sets it up: a root with a SphereContainer, and objects released at
// one spawn point, one in the first frame and two a frame after that, each growing from a
// tenth of its size to full size in 0.3 s (the spawn tween, played here by GrowIn).
#include <algorithm>
#include <vector>

#include "platform/SphereContainer.h"
#include "platform/PhysicsFixture.h"

namespace pl::test {

// The spawn tween: local scale from 0.1x to 1x of `full` over 0.3 s of game time.
class GrowIn : public Component {
public:
    explicit GrowIn(float full) : full_(full) {}
    void Update() override {
        if (t_ >= kDuration) return;
        t_ = std::min(kDuration, t_ + scene().Time().deltaTime());
        transform().SetLocalScale(full_ * (0.1f + 0.9f * t_ / kDuration));
    }

private:
    static constexpr float kDuration = 0.3f;
    float full_;
    float t_ = 0;
};

struct BallSetup {
    float radius = 4.18f;          // the largest ball the game makes
    Vec3 centre{0, 0, 0};
    Vec3 spawnOffset{0, 0, 0};     // spawn point relative to the centre
    float pull = 9.81f;
    int objects = 144;
    int hullPoints = ConvexHullPoints::kDefaultMaxPoints;
    float objectScale = 1.1f;      // templates at scale 1, times the 1.1 base scale
    RigidbodyDef body{.mass = 1, .drag = 1, .angularDrag = 0.5f};
};

struct Ball {
    Ball(PhysicsScene& ps, const BallSetup& setup) : s(ps), cfg(setup) {
        root = &s.scene.CreateObject("GameParent");
        root->transform().SetPosition(cfg.centre);
        root->AddComponent<SphereContainer>(SphereContainerDef{.radius = cfg.radius, .pull = cfg.pull});
        for (int i = 0; i < 12; ++i) shapes.push_back(ConvexHullPoints::Reduce(BlobPoints(100 + uint64_t(i)), cfg.hullPoints));
    }

    GameObject& Release(int i) {
        GameObject& go = s.scene.CreateObject("obj" + std::to_string(i));
        go.transform().SetPosition(cfg.centre + cfg.spawnOffset);
        go.transform().SetLocalScale(cfg.objectScale * 0.1f);
        go.SetLayer(9);
        go.AddComponent<Rigidbody>(cfg.body);
        go.AddComponent<MeshCollider>().SetHullPoints(shapes[size_t(i) % shapes.size()]);
        go.AddComponent<GrowIn>(cfg.objectScale);
        go.transform().SetParent(&root->transform(), true);
        objects.push_back(&go);
        return go;
    }

    // The release routine: object 0 alone, then two a frame.
    void ReleaseAll() {
        int i = 0;
        while (i < cfg.objects) {
            Release(i++);
            if (i % 2 == 0 || i == 1) s.Frames(1);
        }
    }

    int CountOutside(float slack = 0) const {
        int n = 0;
        for (GameObject* o : objects) n += glm::length(o->transform().LocalPosition()) > cfg.radius + slack ? 1 : 0;
        return n;
    }

    int CountAwake() const {
        int n = 0;
        for (GameObject* o : objects) n += o->GetComponent<Rigidbody>()->IsSleeping() ? 0 : 1;
        return n;
    }

    PhysicsScene& s;
    BallSetup cfg;
    GameObject* root = nullptr;
    std::vector<std::vector<Vec3>> shapes;
    std::vector<GameObject*> objects;
};

}  // namespace pl::test
