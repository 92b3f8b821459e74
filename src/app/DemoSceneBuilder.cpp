/*
 * Assembles the demo scene in a single pass whose order matters. The camera comes first because
 * the ball's size is measured through it, and the container wall, glass scale and spawn height are
 * then derived from that radius. The prefabs are gathered, multiplied and shuffled last, and the
 * controller gets its references before it is told to release them.
 */
#include "app/DemoSceneBuilder.h"

#include <algorithm>

#include "app/DemoController.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SphereContainer.h"

namespace pl {

float DemoSceneBuilder::BallRadius(const Camera& camera, float depth) {
    const Vec2 px = camera.PixelSize();
    // The top-right corner at that depth, in the camera's own frame: its x is half the
    // visible width whatever way the camera points.
    const Vec3 corner = camera.transform().InverseTransformPoint(camera.ScreenToWorldPoint(Vec3{px.x, px.y, depth}));
    // A half width of 3 gives a diameter of 6.24 and a radius of 3.12; a half width of 5 gives
    // 10.4, which the cap cuts to about 8.36, so the radius is about 4.18.
    return std::min(corner.x * 2 * 1.04f, kMaxDiameter) * 0.5f;
}

DemoScene DemoSceneBuilder::Build(Scene& scene, const DemoSceneDef& def) {
    PL_ASSERT(def.kinds > 0 && def.copies > 0 && "DemoSceneDef: kinds and copies must be positive.");
    DemoScene demo;

    GameObject& camObject = scene.CreateObject("Main Camera");
    const Quat pitch = EulerDegrees(def.cameraPitch, 0, 0);
    // Backing off along the view direction keeps the world origin, where the ball sits, at the
    // centre of the view for whatever pitch is set.
    camObject.transform().SetPositionAndRotation(-(pitch * Vec3{0, 0, 1}) * def.cameraDistance, pitch);
    Camera& camera = camObject.AddComponent<Camera>();
    camera.fieldOfView = def.fieldOfView;
    camera.background = def.background;
    demo.camera = camera;
    demo.radius = BallRadius(camera, def.cameraDistance);

    GameObject& root = scene.CreateObject("GameParent");
    // The wall holds object centres a little inside the glass, so that no object pokes
    // through it where the ball is seen edge on.
    root.AddComponent<SphereContainer>(SphereContainerDef{.radius = demo.radius * 0.94f, .pull = def.pull});
    demo.ballRoot = root;

    GameObject& sphere = scene.CreateObject("SphereParent", &root.transform());
    sphere.transform().SetLocalScale(demo.radius * 2);
    auto& glass = sphere.AddComponent<MeshRenderer>();
    glass.meshPath = "meshes/ball.mesh";
    glass.material = MeshMaterial::Glass;
    glass.tint = Color{0.86f, 0.94f, 1.0f, 0.10f};
    demo.sphere = sphere;

    GameObject& spawn = scene.CreateObject("SpawnPos");
    spawn.transform().SetPosition(Vec3{0, demo.radius * 0.25f, 0});
    demo.spawnPoint = spawn;

    std::vector<const Prefab*> kinds;
    for (const std::string& folder : def.folders) {
        for (const Prefab* p : scene.GetResources().LoadAll(folder)) {
            // Folder order decides which kinds get in: once the quota is full, further prefabs are
            // passed over.
            if (int(kinds.size()) < def.kinds) kinds.push_back(p);
        }
    }
    if (int(kinds.size()) < def.kinds) {
        scene.GetLog().Warning("demo: only " + std::to_string(kinds.size()) + " of " + std::to_string(def.kinds) +
                               " kinds found under the asset root");
    }
    for (const Prefab* p : kinds) {
        for (int c = 0; c < def.copies; ++c) demo.order.push_back(p);
    }
    scene.Rng().Shuffle(demo.order);

    GameObject& controllerObject = scene.CreateObject("Demo");
    auto& controller = controllerObject.AddComponent<DemoController>();
    controller.camera = camera;
    controller.ballRoot = root;
    controller.spawnPoint = spawn;
    // Has to follow the three assignments above. With release off, the caller finds the same list
    // in demo.order.
    if (def.release) controller.Release(demo.order);
    demo.controller = controller;
    return demo;
}

}  // namespace pl
