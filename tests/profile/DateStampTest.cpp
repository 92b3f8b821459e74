/*
 * Checks the conversion between moments in time and the decimal text a profile stores for them:
 * ticks of 100 ns with a marker bit for universal time. Moments go in as ISO text, pass through
 * Unix milliseconds to a UtcTime, and come back through Format and Parse.
 */
#include <gtest/gtest.h>

#include "platform/WallClock.h"
#include "profile/DateStamp.h"

using namespace pl;

namespace {

UtcTime At(const char* iso) {
    int64_t ms = 0;
    EXPECT_TRUE(WallClock::ParseIso8601(iso, ms)) << iso;
    return DateStamp::FromUnixMs(ms);
}

}  // namespace

TEST(DateStamp, KnownMomentPacksToTheUniversalTimeBinaryForm) {
    // 2000-01-01T00:00:00Z is 630822816000000000 ticks; bit 62 marks universal time.
    EXPECT_EQ(DateStamp::Format(At("2000-01-01T00:00:00Z")), "5242508834427387904");
    EXPECT_EQ(DateStamp::ToBinary(At("1970-01-01T00:00:00Z")), DateStamp::kUnixEpochTicks | DateStamp::kUtcKindBit);
}

TEST(DateStamp, RoundTripsEveryMillisecond) {
    // Covers both ends of the calendar, the last millisecond before 1970, where Unix time is
    // negative, and a leap day.
    for (const char* iso : {"0001-01-01T00:00:00Z", "1969-12-31T23:59:59.999Z", "1970-01-01T00:00:00Z",
                            "2026-12-22T23:50:00.123Z", "2028-02-29T12:00:00Z", "9999-12-31T23:59:59.999Z"}) {
        const UtcTime t = At(iso);
        const auto back = DateStamp::Parse(DateStamp::Format(t));
        ASSERT_TRUE(back.has_value()) << iso;
        EXPECT_EQ(*back, t) << iso;
    }
}

TEST(DateStamp, MomentsOutsideTheCalendarClampInsteadOfWritingGarbage) {
    // 2^60 ms is over 36 million years, and at 10,000 ticks per millisecond it would not fit in 64
    // bits, so the limit has to apply before such a product is formed.
    const UtcTime farFuture = DateStamp::FromUnixMs(int64_t(1) << 60);
    const auto back = DateStamp::Parse(DateStamp::Format(farFuture));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, At("9999-12-31T23:59:59.999Z"));
}

TEST(DateStamp, DamagedTextDoesNotParse) {
    const std::string noUtcMark = std::to_string(int64_t(630822816000000000));
    const std::string ticksTooLarge = std::to_string(DateStamp::kUtcKindBit | (DateStamp::kMaxTicks + 1));
    const std::string localKind = std::to_string(int64_t(630822816000000000) | (int64_t(1) << 63));
    // Parsing takes the whole string or nothing: a leading space or plus sign, a trailing
    // character or a fraction is refused, as is a number beyond 64 bits. The last three are
    // well-formed numbers whose marker bits or tick count are wrong.
    for (const std::string& text : {std::string(""), std::string("garbage"), std::string("5242508834427387904x"),
                                    std::string(" 5242508834427387904"), std::string("+5242508834427387904"),
                                    std::string("5242508834427387904.0"), std::string("99999999999999999999"),
                                    noUtcMark, ticksTooLarge, localKind}) {
        EXPECT_FALSE(DateStamp::Parse(text).has_value()) << "'" << text << "'";
    }
}
