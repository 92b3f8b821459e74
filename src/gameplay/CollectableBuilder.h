#pragma once
// Builds the scene object of a collectable template (kind "object", docs/assets.md): its
// mesh renderer, physics body and convex collider, at the template's base scale. The
// DragableObject component is not part of the template: the spawner attaches it on an
// instance's first use, when the base scale is recorded.
//
//   CollectableBuilder::Register(scene.GetResources());   // once, before any level starts
#include <vector>

#include "platform/MathTypes.h"

namespace pl {

class GameObject;
class Prefab;
class Resources;

class CollectableBuilder {
public:
    static constexpr const char* kKind = "object";
    // Physics settings that templates do not carry.
    static constexpr float kAngularDrag = 0.5f;

    static void Register(Resources& resources);

    // The collider points of a template: its "hull" when it has a usable one, else its
    // mesh's, reduced to a small hull. Empty when neither can be read (logged); the
    // collider then falls back to a sphere.
    static std::vector<Vec3> HullOf(const Prefab& prefab, Resources& resources);
};

}  // namespace pl
