/*
 * Turns the alpha of a picture into closed outlines. Contours thresholds the alpha into a padded
 * mask, closes small gaps, blurs the result and runs marching squares over it, then chains the
 * segments into loops. Trace keeps the loop with the largest area and simplifies it, allowing more
 * corners while the result crosses itself.
 */
#include "content/Silhouette.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace pl::content {

namespace {

// Binary mask with a border wide enough for the closing and for every contour to close.
struct Grid {
    int w = 0, h = 0;
    std::vector<float> v;
    float& at(int x, int y) { return v[size_t(y) * size_t(w) + size_t(x)]; }
    // Reads outside the grid count as transparent, so the filters need no border cases; at() has
    // no such check.
    float get(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return v[size_t(y) * size_t(w) + size_t(x)];
    }
};

Grid Morph(const Grid& in, int radius, bool dilate) {
    Grid out = in;
    for (int y = 0; y < in.h; ++y) {
        for (int x = 0; x < in.w; ++x) {
            bool hit = !dilate;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    // The brush is a disc, so closing does not square off round shapes; radius 2
                    // covers 13 pixels.
                    if (dx * dx + dy * dy > radius * radius) continue;
                    const bool on = in.get(x + dx, y + dy) > 0.5f;
                    if (dilate && on) hit = true;
                    if (!dilate && !on) hit = false;
                }
            }
            out.at(x, y) = hit ? 1.0f : 0.0f;
        }
    }
    return out;
}

}  // namespace

std::vector<Polygon> Silhouette::Contours(const Image& picture, float threshold, int closeRadius) {
    // With closeRadius 2 the pad is 4: dilation takes up 2 pixels and the blur 1, so the outermost
    // ring stays 0 and no contour runs off the grid.
    const int pad = std::max(closeRadius, 0) + 2;
    Grid mask{picture.Width() + 2 * pad, picture.Height() + 2 * pad, {}};
    mask.v.assign(size_t(mask.w) * size_t(mask.h), 0.0f);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            mask.at(x + pad, y + pad) = picture.At(x, y).w >= threshold ? 1.0f : 0.0f;
    // Dilating first bridges the gaps, and eroding by the same radius brings the outer edge back.
    // The reverse order would remove thin parts instead.
    if (closeRadius > 0) mask = Morph(Morph(mask, closeRadius, true), closeRadius, false);
    // A 3x3 blur turns the staircase of the mask into diagonals at the iso-line.
    Grid field = mask;
    for (int y = 0; y < mask.h; ++y) {
        for (int x = 0; x < mask.w; ++x) {
            float sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) sum += mask.get(x + dx, y + dy);
            // Along a straight edge the last opaque pixel gets 6/9 and the first clear one 3/9, so
            // the 0.5 line stays midway between them. A lone pixel reaches only 1/9 and leaves no
            // contour.
            field.at(x, y) = sum / 9.0f;
        }
    }
    // Marching squares over cells whose corners are pixel centres. A crossing is named
    // by its grid edge (2 per grid point: the one to the right, the one below) so that
    // the two cells sharing it agree exactly.
    const float iso = 0.5f;
    struct Segment {
        int from, to;
        Vec2 start;
    };
    std::vector<Segment> segments;
    // In a grid 10 wide, the right edge of cell (2, 1) is (1 * 10 + 3) * 2 + 1 = 27, the same
    // number as the left edge of cell (3, 1).
    auto edgeId = [&](int x, int y, bool vertical) { return (y * field.w + x) * 2 + (vertical ? 1 : 0); };
    for (int y = 0; y + 1 < field.h; ++y) {
        for (int x = 0; x + 1 < field.w; ++x) {
            const float tl = field.get(x, y), tr = field.get(x + 1, y), br = field.get(x + 1, y + 1),
                        bl = field.get(x, y + 1);
            const int code = (tl >= iso ? 1 : 0) | (tr >= iso ? 2 : 0) | (br >= iso ? 4 : 0) | (bl >= iso ? 8 : 0);
            if (code == 0 || code == 15) continue;
            enum { T, R, B, L };
            auto crossing = [&](int e) {
                // Only edges with one end at or above iso and the other below are asked for, so vb
                // - va is not zero. Both cells interpolate a shared edge in the same direction and
                // get the same point.
                auto lerp = [&](Vec2 a, Vec2 b, float va, float vb) { return a + (b - a) * ((iso - va) / (vb - va)); };
                const Vec2 p{float(x), float(y)};
                switch (e) {
                    case T: return lerp(p, p + Vec2{1, 0}, tl, tr);
                    case R: return lerp(p + Vec2{1, 0}, p + Vec2{1, 1}, tr, br);
                    case B: return lerp(p + Vec2{0, 1}, p + Vec2{1, 1}, bl, br);
                    default: return lerp(p, p + Vec2{0, 1}, tl, bl);
                }
            };
            auto id = [&](int e) {
                switch (e) {
                    case T: return edgeId(x, y, false);
                    case R: return edgeId(x + 1, y, true);
                    case B: return edgeId(x, y + 1, false);
                    default: return edgeId(x, y, true);
                }
            };
            // Pairs of crossed edges; the saddles are resolved by the cell's mean.
            std::vector<std::pair<int, int>> pairs;
            const bool centreIn = (tl + tr + br + bl) * 0.25f >= iso;
            switch (code) {
                case 1: case 14: pairs = {{T, L}}; break;
                case 2: case 13: pairs = {{T, R}}; break;
                case 4: case 11: pairs = {{R, B}}; break;
                case 8: case 7: pairs = {{B, L}}; break;
                case 3: case 12: pairs = {{L, R}}; break;
                case 6: case 9: pairs = {{T, B}}; break;
                // Top-left and bottom-right are opaque. An opaque middle joins them, so the
                // segments cut off the two clear corners; otherwise each opaque corner is cut off
                // alone.
                case 5: pairs = centreIn ? std::vector<std::pair<int, int>>{{T, R}, {B, L}}
                                         : std::vector<std::pair<int, int>>{{T, L}, {R, B}}; break;
                case 10: pairs = centreIn ? std::vector<std::pair<int, int>>{{T, L}, {R, B}}
                                          : std::vector<std::pair<int, int>>{{T, R}, {B, L}}; break;
                default: break;
            }
            for (auto [e1, e2] : pairs) {
                // Orient every segment with the opaque side on the same hand, judged
                // by a corner off the segment: the corner the two edges share, or the
                // top-left one for a straight cut.
                Vec2 q{float(x), float(y)};
                bool qIn = tl >= iso;
                auto shared = [&](int a, int b) {
                    auto has = [&](int e) { return e == a || e == b; };
                    if (has(T) && has(R)) return 1;
                    if (has(R) && has(B)) return 2;
                    if (has(B) && has(L)) return 3;
                    if (has(T) && has(L)) return 0;
                    return -1;
                };
                switch (shared(e1, e2)) {
                    case 1: q = {float(x + 1), float(y)}, qIn = tr >= iso; break;
                    case 2: q = {float(x + 1), float(y + 1)}, qIn = br >= iso; break;
                    case 3: q = {float(x), float(y + 1)}, qIn = bl >= iso; break;
                    default: break;
                }
                Vec2 p1 = crossing(e1), p2 = crossing(e2);
                int i1 = id(e1), i2 = id(e2);
                const Vec2 d = p2 - p1, r = q - p1;
                const bool left = d.x * r.y - d.y * r.x > 0;
                // Points and ids must swap together. Afterwards the opaque side has a positive
                // cross product, so outer contours get positive area and holes negative.
                if (left != qIn) std::swap(p1, p2), std::swap(i1, i2);
                segments.push_back({i1, i2, p1});
            }
        }
    }
    // The shared orientation makes a crossing the end of one segment and the start of the next, so
    // one entry per start is enough.
    std::map<int, size_t> byStart;
    for (size_t i = 0; i < segments.size(); ++i) byStart[segments[i].from] = i;
    std::vector<uint8_t> used(segments.size(), 0);
    std::vector<Polygon> loops;
    for (size_t s = 0; s < segments.size(); ++s) {
        if (used[s]) continue;
        Polygon loop;
        size_t cur = s;
        while (!used[cur]) {
            used[cur] = 1;
            // Grid points are pixel centres: with pad 4, pixel 0 sits at 4 and maps to 4 - 3.5 =
            // 0.5. Only starts are stored, since a segment's end is the start of the next.
            loop.push_back(segments[cur].start - Vec2{float(pad) - 0.5f});
            auto it = byStart.find(segments[cur].to);
            if (it == byStart.end()) break;
            cur = it->second;
        }
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops;
}

Polygon Silhouette::Trace(const Image& picture, const SilhouetteDef& def) {
    const auto loops = Contours(picture, def.threshold, def.closeRadius);
    const Polygon* best = nullptr;
    // Absolute area, because holes come out negative.
    for (const auto& l : loops)
        if (!best || std::fabs(poly::SignedArea(l)) > std::fabs(poly::SignedArea(*best))) best = &l;
    if (!best) return {};
    Polygon outline = *best;
    poly::MakeCounterClockwise(outline);
    // With the defaults this tries 28, 30 and so on up to 40 corners, each time from the full
    // outline. The last attempt is returned even if it still crosses itself.
    for (int n = def.points; n <= std::max(def.points, def.maxPoints); n += 2) {
        Polygon simple = poly::SimplifyTo(outline, n);
        if (poly::IsSimple(simple) || n + 2 > def.maxPoints) return simple;
    }
    return poly::SimplifyTo(outline, def.points);
}

}  // namespace pl::content
