#pragma once
// Closed 2D outlines: the silhouettes that pieces are extruded from, and the helpers that
// make them fit a triangle budget. Outlines wind counter-clockwise (positive area) in a
// y-up plane unless a function says otherwise.
#include <array>
#include <vector>

#include "platform/MathTypes.h"

namespace pl::content {

using Polygon = std::vector<Vec2>;
using Triangle2 = std::array<int, 3>;

namespace poly {

float SignedArea(const Polygon& p);
// Reverses the outline if it winds clockwise.
void MakeCounterClockwise(Polygon& p);
void Transform(Polygon& p, Vec2 scale, Vec2 offset);  // p' = p * scale + offset
Vec2 BoundsMin(const Polygon& p);
Vec2 BoundsMax(const Polygon& p);

// Removes points one at a time, always the one whose triangle with its neighbours has the
// smallest area, until `target` points remain.
Polygon SimplifyTo(const Polygon& p, int target);
// Drops points that lie on the line through their neighbours (within `tolerance` of
// twice the triangle area, relative to the outline's size squared).
Polygon DropCollinear(const Polygon& p, float tolerance = 1e-5f);
// True when no two non-adjacent edges cross or touch.
bool IsSimple(const Polygon& p);
// Moves every point along its corner's bisector so that each edge moves `distance`
// outward (negative: inward). Miters are limited at sharp corners.
Polygon Offset(const Polygon& p, float distance);
// Ear clipping of a simple counter-clockwise outline into size - 2 triangles, each
// counter-clockwise. Prefers the ear with the widest smallest angle, which keeps caps
// free of slivers.
std::vector<Triangle2> Triangulate(const Polygon& p);
bool Contains(const Polygon& p, Vec2 point);

// Counter-clockwise convex hull (monotone chain), collinear points dropped.
Polygon ConvexHull(Polygon points);
// Drops hull corners, least area first, until at most `maxPoints` remain.
Polygon ReduceHull(const Polygon& hull, int maxPoints);

// Outline generators, centred on the origin.
Polygon Circle(float radius, int points, float startDegrees = 90);
Polygon Ellipse(Vec2 radii, int points, float startDegrees = 90);
Polygon RoundedRect(Vec2 half, float radius, int pointsPerCorner);
// `points` tips; the first tip points up.
Polygon Star(int points, float outer, float inner);
// A heart about one unit across, point down, from the classic parametric curve.
Polygon Heart(int points);

}  // namespace poly
}  // namespace pl::content
