#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "platform/gl/GlTextureArray.h"
#include "render/RenderTestFixture.h"

using namespace pl;
using namespace pl::test;

using GlTextureArray_ = RenderFixture;

TEST_F(GlTextureArray_, PicturesKeepTheirLayersWhenTheArrayGrows) {
    // The array starts small, so a level with more pictures than layers makes it grow while
    // the pictures drawn so far are in use: each must keep its layer and its texels, at the
    // finest and the coarsest level, and a picture of another size is resampled to fit.
    const std::array<Color, 5> colours = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1},
                                          Color{1, 1, 0, 1}, Color{0, 1, 1, 1}};
    for (size_t i = 0; i < colours.size(); ++i) {
        Bitmap picture;
        const int side = i == 3 ? 16 : 8;
        picture.Resize(side, side);
        for (size_t p = 0; p < picture.Pixels().size(); p += 4) {
            picture.Pixels()[p] = uint8_t(colours[i].r * 255);
            picture.Pixels()[p + 1] = uint8_t(colours[i].g * 255);
            picture.Pixels()[p + 2] = uint8_t(colours[i].b * 255);
            picture.Pixels()[p + 3] = 255;
        }
        ASSERT_TRUE(picture.SavePng(assetRoot + "/p" + std::to_string(i) + ".png"));
    }
    GlTextureArray array(assetRoot, log, 8, 2);
    ASSERT_EQ(array.Capacity(), 2);
    std::array<int, 5> layers{};
    for (size_t i = 0; i < colours.size(); ++i) {
        // Every picture is drawn in the same frame: none is idle, so none can be replaced.
        layers[i] = array.Layer("p" + std::to_string(i) + ".png", 1);
        ASSERT_GE(layers[i], 0) << i;
    }
    EXPECT_EQ(array.Capacity(), 8);
    EXPECT_EQ(std::set<int>(layers.begin(), layers.end()).size(), layers.size());
    EXPECT_EQ(array.PictureCount(), colours.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(array.Layer("p" + std::to_string(i) + ".png", 2), layers[i]) << i;
        for (const int level : {0, 3}) {
            const std::array<uint8_t, 4> t = LayerTexel(array.Id(), layers[i], level, 0, 0);
            EXPECT_EQ(t[0], uint8_t(colours[i].r * 255)) << i << " level " << level;
            EXPECT_EQ(t[1], uint8_t(colours[i].g * 255)) << i << " level " << level;
            EXPECT_EQ(t[2], uint8_t(colours[i].b * 255)) << i << " level " << level;
        }
    }
}
