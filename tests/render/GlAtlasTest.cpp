#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <vector>

#include "platform/gl/GlAtlas.h"
#include "render/RenderTestFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

// Premultiplied rows of one opaque colour, told apart by `i`.
std::vector<uint8_t> Solid(int w, int h, int i) {
    std::vector<uint8_t> rows(size_t(w) * size_t(h) * 4);
    for (size_t p = 0; p < rows.size(); p += 4) {
        rows[p] = uint8_t(40 + i * 7 % 200);
        rows[p + 1] = uint8_t(i * 13 % 256);
        rows[p + 2] = uint8_t(255 - i * 5 % 200);
        rows[p + 3] = 255;
    }
    return rows;
}

// The texel at (x, y) of a page at a mip level.
std::array<uint8_t, 4> Texel(const GlAtlas& atlas, int page, int level, int x, int y) {
    return LayerTexel(atlas.Id(), page, level, x, y);
}

}  // namespace

using GlAtlas_ = RenderFixture;

TEST_F(GlAtlas_, EveryPictureKeepsItsTexelsWhileTheAtlasGrows) {
    // Small pages, so that pictures of mixed sizes need more pages and one needs a larger
    // page: every region handed out before must still hold its own colour, in its frame
    // and at the coarsest mip level too.
    GlAtlas atlas(3, 128, 1024);
    struct Placed {
        GlAtlas::Region region;
        std::vector<uint8_t> rows;
    };
    std::vector<Placed> placed;
    const int sizes[][2] = {{40, 40}, {100, 20}, {12, 90}, {64, 64}, {30, 30}, {300, 50}, {8, 8}, {90, 90}};
    for (int round = 0; round < 3; ++round) {
        for (const auto& s : sizes) {
            const int i = int(placed.size());
            std::vector<uint8_t> rows = Solid(s[0], s[1], i);
            const GlAtlas::Region r = atlas.Add(rows.data(), s[0], s[1]);
            ASSERT_TRUE(r.Valid()) << i;
            EXPECT_EQ(r.width, float(s[0]));
            placed.push_back({r, std::move(rows)});
        }
    }
    EXPECT_GT(atlas.Pages(), 1);
    EXPECT_GE(atlas.Width(), 512);  // grown for the 300-texel picture and its frame
    EXPECT_EQ(atlas.LiveRegions(), int(placed.size()));
    for (size_t i = 0; i < placed.size(); ++i) {
        const GlAtlas::Region& r = placed[i].region;
        const uint8_t* want = placed[i].rows.data();
        const int x0 = int(r.x), y0 = int(r.y), x1 = int(r.x + r.width) - 1, y1 = int(r.y + r.height) - 1;
        const std::pair<int, int> probes[] = {{x0, y0}, {x1, y1}, {x0 - 1, y0 - 1}, {x1 + 1, y1 + 1}};
        for (const auto& [x, y] : probes) {
            const auto t = Texel(atlas, r.page, 0, x, y);
            EXPECT_EQ(t[0], want[0]) << "picture " << i << " at " << x << "," << y;
            EXPECT_EQ(t[1], want[1]) << "picture " << i << " at " << x << "," << y;
        }
        const auto coarse = Texel(atlas, r.page, 2, (x0 + x1) / 8, (y0 + y1) / 8);
        EXPECT_NEAR(coarse[0], want[0], 1) << "picture " << i << " at level 2";
    }
    EXPECT_FALSE(atlas.Add(Solid(2000, 4, 0).data(), 2000, 4).Valid());
}

TEST_F(GlAtlas_, AReleasedPageIsEmptiedBetweenFramesOnly) {
    GlAtlas atlas(1, 64, 64);
    const std::vector<uint8_t> big = Solid(60, 60, 1);
    const GlAtlas::Region a = atlas.Add(big.data(), 60, 60);
    atlas.Release(a);
    // Still this frame: the space is not handed out again, a new picture needs a new page.
    const GlAtlas::Region b = atlas.Add(big.data(), 60, 60);
    EXPECT_NE(b.page, a.page);
    atlas.EndFrame();
    const GlAtlas::Region c = atlas.Add(big.data(), 60, 60);
    EXPECT_EQ(c.page, a.page);
    EXPECT_EQ(atlas.Pages(), 2);
}
