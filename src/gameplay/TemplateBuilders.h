#pragma once
// Turns the data templates of the asset folders (docs/assets.md) into scene objects: the
// builders for the template kinds the game ships, registered on a scene's Resources.
//
//   object     a collectable: mesh, texture and tint; a body with the template's mass and
//              drag; a convex collider from its "hull" (or from the mesh when it has none);
//              the template's base scale. The game puts it on the "Dragable" layer when it
//              prepares it for a level, so it is left on the default layer here.
//   butterfly  a flying butterfly: a body and two wings from "parts", the wings flapping
//              about their hinges every "flapSeconds" of game time (WingFlap), and its
//              flight (Butterfly) with "pointCount" points sampled from a path.
//   wing       a single wing picture, as the pack previews show it.
//   path       a curve from "anchors" (BezierPath::ReadAnchors), such as a flight path.
//
// Template data is never trusted: a missing field takes its default, a part without a
// mesh is left out, each with a line in the scene's log.
#include "platform/Prefab.h"

#include <functional>

namespace pl {

class Resources;

struct TemplateBuildersDef {
    // Not in the templates: the same for every object, tuned with the ball's pull so that
    // a released pile settles loosely instead of rolling about.
    float angularDrag = 0.6f;
    float friction = 0.45f;
    float restitution = 0.0f;
    // Multiplies every object's template scale when it is built; empty means 1. The play
    // scene sizes its objects with its ball, which is fixed before the first is built.
    std::function<float()> sizeFactor;
};

class TemplateBuilders {
public:
    // Registers the builders for "object", "butterfly", "wing" and "path" (replacing earlier
    // ones).
    static void Register(Resources& resources, TemplateBuildersDef def = {});

    // Defaults of fields a template may leave out.
    static constexpr float kDefaultMass = 1.0f;
    static constexpr float kDefaultDrag = 1.0f;
    static constexpr float kDefaultScale = 1.0f;
    static constexpr float kDefaultFlapSeconds = 0.3f;
    static constexpr float kDefaultFlapDegrees = 60.0f;
};

}  // namespace pl
