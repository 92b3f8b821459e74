#pragma once
// An axis-aligned rectangle: x, y is the lower-left corner (screen pixels have their origin
// at the bottom-left, so "lower" is towards the bottom of the screen).
#include "platform/MathTypes.h"

namespace pl {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Size() const { return {width, height}; }
    bool Empty() const { return width <= 0 || height <= 0; }
    // Edges count as inside, so two rects that share an edge both claim a point on it; the
    // UI router resolves that by draw order.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace pl
