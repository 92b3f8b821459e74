#pragma once
// A picture turned into a thick piece: the silhouette extruded, the picture on both faces,
// the rim coloured like the picture's edge. Emoji, drawn butterflies and wings go this way.
#include <vector>

#include "content/Image.h"
#include "content/MeshBuilder.h"
#include "content/Silhouette.h"

namespace pl::content {

struct PieceDef {
    int textureSize = 128;
    int margin = 6;  // transparent border around the picture in the texture, pixels
    SilhouetteDef outline{};
    float extent = 1.0f;  // largest width or height of the piece
    float depth = 0.24f;
    float bevel = 0.045f;
    Rgba rim = Hex(0xd0d0d0);  // darkens the sampled edge colour on the rim
    int hullCorners = 12;      // per face; the collider has twice as many points
    // When set, the picture keeps its own placement: model x = (px - origin.x) * unit,
    // y = (origin.y - py) * unit, instead of being centred and fitted to `extent`.
    bool keepPlacement = false;
    Vec2 origin{0};
    float unit = 1.0f / 128.0f;
};

struct Piece {
    MeshBuilder mesh;
    Image texture;
    std::vector<Vec3> hull;
    Polygon outline;       // in model units, counter-clockwise
    float coverage = 0;    // share of the picture's opacity inside the outline
};

class PicturePiece {
public:
    // `picture` is any RGBA picture; it is cropped to what is visible and fitted into the
    // texture (unless `keepPlacement`, when it must already be textureSize square).
    static Piece Build(const Image& picture, const PieceDef& def);
    // Fits a picture into a square texture with a margin, keeping its aspect.
    static Image FitToTexture(const Image& picture, int size, int margin);
};

}  // namespace pl::content
