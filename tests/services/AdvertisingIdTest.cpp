/*
 * Checks that an install's advertising identifier is made once, kept in the profile store,
 * delivered by callback on a later tick and replaced by a fixed value once tracking is refused.
 * The calls take no scene or store, so each block first opens a scene over the store that stands
 * for its install.
 */
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "profile/GameData.h"
#include "services/AdvertisingId.h"

using namespace pl;

TEST(AdvertisingId, OnePerInstallKeptInTheProfileAndZerosOnceTrackingIsRefused) {
    MemoryPreferenceStore profile, other;
    std::string first;
    {
        Scene scene{SceneDef{.store = &profile}};
        first = AdvertisingId::Current();
        EXPECT_TRUE(AdvertisingId::IsUuid(first)) << first;
        // In the 8-4-4-4-12 layout the third group starts at index 8 + 1 + 4 + 1 = 14, and its
        // first digit is the version.
        EXPECT_EQ(first[14], '4') << "a version-4 UUID";
        EXPECT_EQ(GameData::GetText(AdvertisingId::kKey), first);
        // Delivered later, on the main thread, as a platform lookup would be.
        std::string delivered;
        AdvertisingId::Request([&](const std::string& id) { delivered = id; });
        EXPECT_EQ(delivered, "");
        scene.Tick(1.0f / 60);
        EXPECT_EQ(delivered, first);
    }
    {
        Scene again{SceneDef{.store = &profile}};
        EXPECT_EQ(AdvertisingId::Current(), first) << "the same install keeps its identifier";
        GameData::SetTrackingChoice(GameData::TrackingChoice::Refused);
        EXPECT_EQ(AdvertisingId::Current(), AdvertisingId::kLimited);
    }
    {
        Scene elsewhere{SceneDef{.store = &other, .seed = 0x5eed}};
        EXPECT_NE(AdvertisingId::Current(), first) << "another install, even with the same seed";
    }
}

TEST(AdvertisingId, ADamagedStoredIdentifierIsReplaced) {
    MemoryPreferenceStore profile;
    Scene scene{SceneDef{.store = &profile}};
    // The last value has the shape of a version-4 UUID but contains an upper-case letter, so it
    // must be replaced as well.
    for (const char* bad : {"", "not-a-uuid", "00000000-0000-0000-0000-000000000000", "6F1A0000-0000-4000-8000-000000000000"}) {
        GameData::SetText(AdvertisingId::kKey, bad);
        const std::string id = AdvertisingId::Current();
        EXPECT_TRUE(AdvertisingId::IsUuid(id) && id != bad && id != AdvertisingId::kLimited) << bad;
    }
}
