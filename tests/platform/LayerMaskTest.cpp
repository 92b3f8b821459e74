/*
 * Checks the mapping between layer names and numbers, and the bit masks built from them.
 */
#include "platform/LayerMask.h"

#include <gtest/gtest.h>

using namespace pl;

TEST(LayerMask, NamesAndMasks) {
    struct Case {
        std::string_view name;
        int layer;
    };
    for (const Case& c : {Case{"Dragable", 9}, Case{"Default", 0}, Case{"dragable", -1}, Case{"", -1},
                          Case{"Nothing", -1}}) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        // Unknown names give -1, which has no name to map back to.
        if (c.layer >= 0) {
            EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
        }
    }
    EXPECT_EQ(LayerMask::GetMask({"Dragable"}), 1u << 9);
    EXPECT_EQ(LayerMask::GetMask({"Dragable", "Default"}), (1u << 9) | 1u);
    EXPECT_EQ(LayerMask::GetMask({"Dragabel"}), 0u) << "a typo selects nothing, not everything";
    EXPECT_EQ(LayerMask::Of(31), 1u << 31);
    // Shifting a 32-bit value by 32 or by a negative amount is undefined in C++, so such layers
    // must give an empty mask.
    EXPECT_EQ(LayerMask::Of(32), 0u);
    EXPECT_EQ(LayerMask::Of(-1), 0u);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // Layer 3 is in range but unnamed, and reads the same as one out of range.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
}
