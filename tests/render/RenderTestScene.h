#pragma once
// A level-like scene for the renderer's tests and benchmark: a glass ball in the middle
// of a portrait screen, filled with small objects of a few kinds, seen by a camera in
// front of it.
#include <memory>
#include <vector>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "render/RenderTestMeshes.h"

namespace pl::test {

inline const Color kKindColors[] = {
    {0.96f, 0.33f, 0.36f, 1}, {1.00f, 0.70f, 0.25f, 1}, {0.45f, 0.80f, 0.38f, 1},
    {0.35f, 0.62f, 0.98f, 1}, {0.74f, 0.50f, 0.95f, 1}, {1.00f, 0.55f, 0.78f, 1},
};

struct BallScene {
    Camera* camera = nullptr;
    GameObject* ball = nullptr;
    std::vector<GameObject*> objects;
    std::vector<std::shared_ptr<Mesh>> kinds;
};

// The camera looks along +Z at the origin from z = -13 (the ball's radius is 2.4).
inline Camera& AddCamera(Scene& scene, float fieldOfView = 40) {
    GameObject& go = scene.CreateObject("Main Camera");
    go.transform().SetPosition({0, 0, -13});
    Camera& cam = go.AddComponent<Camera>();
    cam.fieldOfView = fieldOfView;
    cam.background = {0.56f, 0.76f, 0.96f, 1};
    return cam;
}

inline std::vector<std::shared_ptr<Mesh>> MakeKinds(int count, int sphereRings = 8, int sphereSegments = 14) {
    std::vector<std::shared_ptr<Mesh>> kinds;
    for (int k = 0; k < count; ++k) {
        const Color c = kKindColors[k % 6];
        if (k % 2 == 0) {
            kinds.push_back(Sphere(0.5f, sphereRings, sphereSegments, c));
        } else {
            kinds.push_back(Box({0.8f, 0.8f, 0.8f}, c));
        }
    }
    return kinds;
}

inline BallScene BuildBallScene(Scene& scene, int objectCount, int kindCount, bool withGlass = true) {
    BallScene s;
    s.camera = &AddCamera(scene);
    s.kinds = MakeKinds(kindCount);
    Random rng(7);
    GameObject& root = scene.CreateObject("GameParent");
    for (int i = 0; i < objectCount; ++i) {
        GameObject& go = scene.CreateObject("Object" + std::to_string(i), &root.transform());
        const Vec3 p = rng.InsideUnitSphere() * 1.7f;
        go.transform().SetLocalPosition(p);
        go.transform().SetLocalEulerAngles({rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f)});
        go.transform().SetLocalScale(0.62f);
        auto& r = go.AddComponent<MeshRenderer>();
        r.mesh = s.kinds[size_t(i % kindCount)];
        s.objects.push_back(&go);
    }
    if (withGlass) {
        GameObject& ball = scene.CreateObject("SphereParent");
        ball.transform().SetLocalScale(4.8f);
        auto& r = ball.AddComponent<MeshRenderer>();
        r.mesh = Sphere(0.5f, 32, 48);
        r.material = MeshMaterial::Glass;
        r.tint = {0.86f, 0.94f, 1.0f, 0.10f};
        s.ball = &ball;
    }
    return s;
}

}  // namespace pl::test
