/*
 * Builds a Bullet-backed scene with its own log and offers helpers that put a sphere, box or
 * convex hull into it with one call. Each helper creates the object, places it, adds a Rigidbody
 * where one is wanted and then the collider, so the caller gets back a finished body. Tests then
 * set velocities or poses on it and advance time through Frames, which ticks the whole scene.
 */
#pragma once
// Small helpers for physics tests: a scene on the Bullet world, bodies in one call, and
// object-sized point clouds (assets are generated elsewhere; tests must not need them).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/ConvexHullPoints.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshCollider.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/SphereCollider.h"
#include "platform/bullet/BulletPhysicsWorld.h"

namespace pl::test {

constexpr float kFrame = 1.0f / 60.0f;

// A lumpy object about one unit across: points on an ellipsoid with some noise, like the
// collectables' meshes.
inline std::vector<Vec3> BlobPoints(uint64_t seed, int count = 80) {
    Random rng(seed);
    const Vec3 radii{rng.Range(0.38f, 0.52f), rng.Range(0.3f, 0.5f), rng.Range(0.35f, 0.52f)};
    std::vector<Vec3> pts;
    for (int i = 0; i < count; ++i) {
        Vec3 d = rng.InsideUnitSphere();
        // A vector this close to zero has no usable direction and normalizing it would divide by
        // almost nothing, so a fixed axis stands in for it.
        if (glm::length(d) < 1e-3f) d = Vec3{1, 0, 0};
        // The sample's length is dropped and just its direction kept; the noise then pulls the
        // point at most 8 percent inside the ellipsoid.
        pts.push_back(glm::normalize(d) * radii * rng.Range(0.92f, 1.0f));
    }
    return pts;
}

struct PhysicsScene {
    explicit PhysicsScene(PhysicsWorldDef def = {}) : scene(MakeDef(log, def)) {}

    static SceneDef MakeDef(Log& log, PhysicsWorldDef def) {
        // def is a by-value copy, so pointing it at this fixture's log leaves the caller's
        // settings untouched.
        def.log = &log;
        SceneDef s;
        s.log = &log;
        s.physics = std::make_unique<BulletPhysicsWorld>(def);
        return s;
    }

    PhysicsWorld& World() { return *scene.Physics(); }

    GameObject& Sphere(const std::string& name, Vec3 pos, float radius = 0.5f, bool dynamic = true,
                       RigidbodyDef rb = {}) {
        GameObject& go = scene.CreateObject(name);
        go.transform().SetPosition(pos);
        if (dynamic) go.AddComponent<Rigidbody>(rb);
        go.AddComponent<SphereCollider>(SphereColliderDef{.radius = radius});
        return go;
    }

    GameObject& Box(const std::string& name, Vec3 pos, Vec3 size, bool dynamic, RigidbodyDef rb = {}) {
        GameObject& go = scene.CreateObject(name);
        go.transform().SetPosition(pos);
        if (dynamic) go.AddComponent<Rigidbody>(rb);
        go.AddComponent<BoxCollider>(BoxColliderDef{.size = size});
        return go;
    }

    GameObject& Hull(const std::string& name, Vec3 pos, const std::vector<Vec3>& points, RigidbodyDef rb = {},
                     Transform* parent = nullptr) {
        GameObject& go = scene.CreateObject(name, parent);
        go.transform().SetPosition(pos);
        go.AddComponent<Rigidbody>(rb);
        go.AddComponent<MeshCollider>().SetHullPoints(points);
        return go;
    }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) scene.Tick(dt);
    }

    // log must stay declared before scene: members are built in this order and destroyed in
    // reverse, and the scene and its physics world are handed the log's address during
    // construction.
    Log log;
    Scene scene;
};

}  // namespace pl::test
