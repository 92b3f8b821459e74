#pragma once
// The demo (`pebble-loft --demo`): the ball of the largest level, with no level around it.
// A camera above and in front of the ball, the glass ball with its container, and 144
// objects of 48 kinds (three each) released at one spawn point and left to settle. A swipe
// turns the ball; a finger held on an object outlines it.
//
//   DemoScene demo = DemoSceneBuilder::Build(scene);   // objects start falling next frame
#include <string>
#include <vector>

#include "platform/MathTypes.h"
#include "platform/Ref.h"

namespace pl {

class Camera;
class DemoController;
class GameObject;
class Prefab;
class Scene;

struct DemoSceneDef {
    // Kinds are taken from these folders in order until there are enough: the toy box and
    // the first packs, as the largest level draws them.
    std::vector<std::string> folders{"Pack00", "Pack01", "Pack02", "Pack03", "Pack04"};
    int kinds = 48;
    int copies = 3;
    // Camera distance from the ball's centre and the downward pitch of the play camera.
    float cameraDistance = 14;
    float cameraPitch = 55;
    float fieldOfView = 60;
    Color background{0.52f, 0.62f, 0.96f, 1};
    // Acceleration toward the ball's centre (units/s^2) that holds the pile together.
    float pull = 9.81f;
    // Start releasing the objects at once (benchmarks release them themselves).
    bool release = true;
};

struct DemoScene {
    Ref<Camera> camera;
    Ref<GameObject> ballRoot;
    Ref<GameObject> sphere;
    Ref<GameObject> spawnPoint;
    Ref<DemoController> controller;
    float radius = 0;
    // The release order: one template per object, shuffled.
    std::vector<const Prefab*> order;
};

class DemoSceneBuilder {
public:
    // Needs the template builders registered on the scene's resources (TemplateBuilders).
    static DemoScene Build(Scene& scene, const DemoSceneDef& def = {});

    // The largest ball the game makes, as a diameter in world units.
    static constexpr float kMaxDiameter = 8.35789966583252f;
    // The game's rule for the ball: 104 % of the width the camera sees at the ball's
    // depth, capped at kMaxDiameter. The radius.
    static float BallRadius(const Camera& camera, float depth);
};

}  // namespace pl
