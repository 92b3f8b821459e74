#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

using namespace pl;

namespace {

struct CameraCase {
    const char* name;
    Rect rect;
};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

// A camera that draws into part of the screen must map the world onto that part, both ways:
// a tap inside a small view has to find what the view shows.
TEST(Camera, ProjectionsMapOntoTheCamerasRectangle) {
    const CameraCase cases[] = {
        {"whole screen", {0, 0, 1, 1}},
        {"middle half", {0.25f, 0.25f, 0.5f, 0.5f}},
        {"wide strip", {0.1f, 0.6f, 0.8f, 0.2f}},
    };
    for (const CameraCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        Scene scene(SceneDef{.screenSize = {1000, 2000}});
        GameObject& go = scene.CreateObject("Camera");
        go.transform().SetPosition({0, 100, -6});
        Camera& camera = go.AddComponent<Camera>();
        camera.fieldOfView = 40;
        camera.rect = tc.rect;

        const Vec2 size{1000 * tc.rect.width, 2000 * tc.rect.height};
        EXPECT_EQ(camera.PixelSize(), size);
        EXPECT_FLOAT_EQ(camera.Aspect(), size.x / size.y);

        // The point straight ahead lands on the rectangle's centre, at its depth.
        const Vec2 centre = Vec2{1000, 2000} * tc.rect.Center();
        ExpectNear(camera.WorldToScreenPoint({0, 100, 0}), Vec3{centre.x, centre.y, 6}, 1e-3f);

        // Off-axis points go there and back, and the ray through their screen point hits them.
        for (const Vec3 world : {Vec3{1.2f, 100.8f, 0}, Vec3{-2, 99, 3}}) {
            const Vec3 screen = camera.WorldToScreenPoint(world);
            ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f);
            const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
            const Vec3 onRay = ray.GetPoint(glm::length(world - ray.origin));
            ExpectNear(onRay, world, 1e-3f);
        }
        // The rectangle's top-right corner is the edge of the view, not of the screen.
        const Vec3 corner = camera.ScreenToWorldPoint(Vec3{centre.x + size.x / 2, centre.y + size.y / 2, 6});
        ExpectNear(camera.WorldToViewportPoint(corner), Vec3{1, 1, 6}, 1e-3f);
    }
}
