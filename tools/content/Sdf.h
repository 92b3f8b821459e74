#pragma once
// Signed distance shapes for drawing pictures: negative inside, in pixels. Combinations
// keep the value a lower bound of the true distance, which the canvas relies on to skip
// empty and full tiles.
#include <functional>
#include <vector>

#include "platform/MathTypes.h"

namespace pl::content {

using Sdf = std::function<float(Vec2)>;

namespace sdf {

Sdf Circle(Vec2 centre, float radius);
// Axis-aligned box with rounded corners, optionally turned about its centre.
Sdf Box(Vec2 centre, Vec2 half, float radius = 0, float degrees = 0);
// Capsule around a segment.
Sdf Segment(Vec2 a, Vec2 b, float radius);
Sdf Polygon(std::vector<Vec2> points);
// Approximate ellipse, good enough for anti-aliased edges.
Sdf Ellipse(Vec2 centre, Vec2 radii, float degrees = 0);
// Rounded star: `points` tips, the first pointing up (y down in pictures).
Sdf Star(Vec2 centre, float outer, float inner, int points, float rounding = 0);
// Circular band of `thickness` around `radius`, limited to the angles [from, to]
// (degrees, 0 = +x, increasing clockwise on screen as y points down).
Sdf Arc(Vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees);

Sdf Union(Sdf a, Sdf b);
Sdf Union(std::vector<Sdf> shapes);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
// Grows (positive) or shrinks the shape.
Sdf Grow(Sdf a, float distance);
Sdf Translate(Sdf a, Vec2 offset);
Sdf Rotate(Sdf a, Vec2 pivot, float degrees);
// The shape's outline as a band of `width`.
Sdf Outline(Sdf a, float width);
// Repeats the shape every `period` pixels along x (seamless wrap of lathe textures).
Sdf WrapX(Sdf a, float period);

}  // namespace sdf
}  // namespace pl::content
