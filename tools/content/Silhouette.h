#pragma once
// The outline of a picture: what is opaque in it, traced as one closed polygon that can
// be extruded into a piece.
#include "content/Image.h"
#include "content/Polygon2D.h"

namespace pl::content {

struct SilhouetteDef {
    float threshold = 0.5f;  // alpha that counts as opaque
    // Gaps and notches narrower than about twice this many pixels are bridged, so that a
    // stem or a thin handle stays attached to the body it belongs to.
    int closeRadius = 2;
    int points = 28;     // corners of the simplified outline
    int maxPoints = 40;  // allowed when fewer would make the outline cross itself
};

class Silhouette {
public:
    // Outline of the largest opaque region, in pixel coordinates of the picture (x right,
    // y down, pixel i spanning [i, i + 1)); counter-clockwise in that frame's numbers.
    // Empty when the picture has nothing opaque.
    static Polygon Trace(const Image& picture, const SilhouetteDef& def);
    // Every closed iso-line of the picture's alpha at `threshold`, unsimplified; exposed
    // for tests.
    static std::vector<Polygon> Contours(const Image& picture, float threshold, int closeRadius);
};

}  // namespace pl::content
