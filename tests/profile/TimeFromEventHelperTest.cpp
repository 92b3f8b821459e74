/*
 * Checks the rules that decide whether a once-a-day or every-few-hours event may happen again, and
 * the countdown shown until then. Each test sets the scene's wall clock by hand, has the helper
 * write a stamp into an in-memory store under the event's key, moves the clock and asks again. The
 * answers therefore depend on two things, the stored text and the current clock, and the clock has
 * to be set before stamping as well as before asking. The calendar rule compares universal dates,
 * while the hour rule compares elapsed time.
 */
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "profile/DateStamp.h"
#include "profile/GameData.h"
#include "profile/TimeFromEventHelper.h"

using namespace pl;
using namespace std::chrono_literals;
using Span = TimeFromEventHelper::Span;

namespace {

int64_t Ms(const char* iso) {
    int64_t ms = 0;
    // EXPECT rather than ASSERT, because ASSERT macros need a function returning void. A bad
    // literal is reported and the test runs on.
    EXPECT_TRUE(WallClock::ParseIso8601(iso, ms)) << iso;
    return ms;
}

struct DailyTimersTest : testing::Test {
    // Declared before the scene, which is given its address: members are built in this order and
    // destroyed in reverse, so the store outlives the scene.
    MemoryPreferenceStore store;
    Scene scene{SceneDef{.store = &store}};

    void SetNow(const char* iso) { scene.Wall().Set(Ms(iso)); }
    // Leaves the clock at the stamp's moment, so a test that wants time to pass must set the clock
    // again afterwards.
    void StampAt(const char* key, const char* iso) {
        SetNow(iso);
        TimeFromEventHelper::OnEventExecute(key);
    }
    // The calendar-day rule, and whether it ran its skip callback.
    std::pair<bool, bool> DayRule(const char* key) {
        bool skipped = false;
        // The callback captures a local by reference, so it must run during this call, not later.
        const bool result = TimeFromEventHelper::MeetConditionToExecuteNextEvent(key, [&] { skipped = true; });
        return {result, skipped};
    }
};

}  // namespace

TEST_F(DailyTimersTest, WithoutAStampEveryRuleLetsTheEventHappen) {
    SetNow("2026-06-01T12:00:00Z");
    for (const char* key : {"RateShow", "dailyFree", "VideoCoin", "FreeCoin"}) {
        EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(key)) << key;
        EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(key, 6.0)) << key;
        // Zero is also the answer right after stamping, so a caller who must tell the two apart
        // needs the empty optional checked below.
        EXPECT_EQ(TimeFromEventHelper::TimeFromEvent(key), Span::zero()) << key;
        EXPECT_EQ(TimeFromEventHelper::TimeToNewDay(key), Span::zero()) << key;
        EXPECT_FALSE(TimeFromEventHelper::GetDateTimeExecuteEvent(key).has_value()) << key;
    }
    EXPECT_FALSE(DayRule("RateShow").second) << "no stamp is not a skipped day";
}

TEST_F(DailyTimersTest, StampIsTheWallClockInTheProfileFormat) {
    StampAt("FreeCoin", "2026-12-22T23:50:00.250Z");
    EXPECT_EQ(store.GetString("FreeCoin"), DateStamp::Format(DateStamp::FromUnixMs(Ms("2026-12-22T23:50:00.250Z"))));
    // The clock has not moved since the stamp, so equality holds only if the stored text gives
    // back the very same moment.
    EXPECT_EQ(TimeFromEventHelper::GetDateTimeExecuteEvent("FreeCoin"), TimeFromEventHelper::Now());
    SetNow("2026-12-23T01:00:00Z");
    StampAt("FreeCoin", "2026-12-23T01:00:00Z");
    // Had the first stamp survived, the span would be 1 h 9 min 59.75 s.
    EXPECT_EQ(TimeFromEventHelper::TimeFromEvent("FreeCoin"), Span::zero()) << "a new stamp overwrites the old";
}

TEST_F(DailyTimersTest, CalendarDayRuleFollowsTheUniversalDate) {
    struct Case {
        const char* stamp;
        const char* now;
        bool allowed;
        bool skipped;
    };
    // Dates count, not hours: 11 minutes across midnight opens the event, while 23:59:59.999
    // within one date does not. A skip needs a stamp at least two dates back, so December 31 18:00
    // to January 2 09:00 is a skip after only 39 hours. A stamp later than now refuses and reports
    // no skip.
    const Case cases[] = {
        {"2026-12-22T23:50:00Z", "2026-12-22T23:59:00Z", false, false},  // same day, 9 minutes later
        {"2026-12-22T23:50:00Z", "2026-12-23T00:01:00Z", true, false},   // 11 minutes later, next date
        {"2026-12-22T00:00:00Z", "2026-12-22T23:59:59.999Z", false, false},
        {"2026-12-22T23:59:59.999Z", "2026-12-23T00:00:00Z", true, false},
        {"2026-12-31T18:00:00Z", "2027-01-01T00:01:00Z", true, false},  // new year, one date on
        {"2026-12-31T18:00:00Z", "2027-01-02T09:00:00Z", true, true},   // a whole day went by
        {"2026-12-30T18:00:00Z", "2027-01-01T09:00:00Z", true, true},
        {"2026-01-31T12:00:00Z", "2026-02-01T12:00:00Z", true, false},  // across a month
        {"2028-02-28T12:00:00Z", "2028-03-01T12:00:00Z", true, true},   // leap day in between
        {"2026-03-10T08:00:00Z", "2026-03-17T08:00:00Z", true, true},
        {"2024-12-31T12:00:00Z", "2026-01-01T12:00:00Z", true, true},   // more than a year, not a new-year step
        {"2026-12-23T10:00:00Z", "2026-12-22T10:00:00Z", false, false},  // stamp in the future
        {"2027-01-01T10:00:00Z", "2026-12-31T10:00:00Z", false, false},  // stamp in a later year
    };
    for (const Case& c : cases) {
        StampAt("RateShow", c.stamp);
        SetNow(c.now);
        const auto [allowed, skipped] = DayRule("RateShow");
        EXPECT_EQ(allowed, c.allowed) << c.stamp << " -> " << c.now;
        EXPECT_EQ(skipped, c.skipped) << c.stamp << " -> " << c.now;
        // A second question with the same clock must get the same answer: asking does not stamp,
        // otherwise the allowed cases would be refused here.
        EXPECT_EQ(TimeFromEventHelper::MeetConditionToExecuteNextEvent("RateShow"), c.allowed) << "without onSkip";
    }
}

TEST_F(DailyTimersTest, DeviceZoneChangesNeitherRuleNorCountdown) {
    // East and west of universal time, including zones where the local date differs from
    // the universal one at these moments.
    for (int offsetMinutes : {-600, -300, 0, 330, 540, 840}) {
        SCOPED_TRACE(offsetMinutes);
        // Set before stamping, so that the stamp is both written and read under this zone. At +330
        // minutes, 20:00 universal is already 01:30 on the next local date.
        scene.Wall().SetLocalOffsetMinutes(offsetMinutes);
        StampAt("VideoCoin", "2026-12-22T20:00:00Z");
        EXPECT_EQ(TimeFromEventHelper::TimeToNewDay("VideoCoin"), 3h + 59min + 59s);
        SetNow("2026-12-22T23:59:00Z");
        EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("VideoCoin"));
        EXPECT_EQ(TimeFromEventHelper::TimeToNewDay("VideoCoin"), 59s);
        SetNow("2026-12-23T00:00:00Z");
        EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("VideoCoin"));
        // The countdown aims at 23:59:59 of the stamp's date, so at midnight it stands at minus
        // one second; it is not clamped to zero.
        EXPECT_LT(TimeFromEventHelper::TimeToNewDay("VideoCoin"), Span::zero()) << "countdown done when the offer is back";
    }
}

TEST_F(DailyTimersTest, HourRuleNeedsTheFullWait) {
    struct Case {
        Span sinceStamp;
        double waitingHours;
        bool allowed;
    };
    // The limit is inclusive: exactly 6 h passes, one millisecond less does not. A wait of 1.5
    // means 90 minutes, so 89 are refused. Negative elapsed time fails even a wait of zero, since
    // -1 min is below 0.
    const Case cases[] = {
        {5h + 59min, 6, false},
        {5h + 59min + 59s + 999ms, 6, false},
        {6h, 6, true},
        {6h + 1ms, 6, true},
        {30h, 6, true},
        {1h + 30min, 1.5, true},    // fractional hours
        {1h + 29min, 1.5, false},
        {0ms, 6, false},            // asked again in the frame it was stamped
        {0ms, 0, true},
        {-1min, 6, false},          // stamp in the future: the clock was set back
        {-1min, 0, false},
    };
    for (const Case& c : cases) {
        StampAt("FreeCoin", "2026-12-22T10:00:00Z");
        scene.Wall().Set(Ms("2026-12-22T10:00:00Z") + c.sinceStamp.count());
        EXPECT_EQ(TimeFromEventHelper::MeetConditionToExecuteNextEvent("FreeCoin", c.waitingHours), c.allowed)
            << c.sinceStamp.count() << " ms after the stamp, waiting " << c.waitingHours << " h";
        EXPECT_EQ(TimeFromEventHelper::TimeFromEvent("FreeCoin"), c.sinceStamp);
    }
}

TEST_F(DailyTimersTest, HourRuleOpensWhileFramesRun) {
    StampAt("FreeCoin", "2026-12-22T10:00:00Z");
    // 21540 seconds, one minute short of the 21600 that six hours need.
    scene.AdvanceSeconds(5 * 3600 + 59 * 60, 60.0f);
    EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("FreeCoin", 6.0));
    scene.AdvanceSeconds(60, 60.0f);
    EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("FreeCoin", 6.0));
    // Exact equality: the advanced time must add up on the wall clock without rounding drift.
    EXPECT_EQ(TimeFromEventHelper::TimeFromEvent("FreeCoin"), 6h);
}

TEST_F(DailyTimersTest, CountdownToTheEndOfTheStampDay) {
    StampAt("VideoCoin", "2026-12-22T10:00:00Z");
    EXPECT_EQ(TimeFromEventHelper::TimeToNewDay("VideoCoin"), 13h + 59min + 59s);
    EXPECT_EQ(TimeFromEventHelper::FormatCountdown(TimeFromEventHelper::TimeToNewDay("VideoCoin")), "13:59:59");

    SetNow("2026-12-22T23:59:59Z");
    // Zero comes one second before the date changes, and the calendar rule still refuses during
    // that second.
    EXPECT_EQ(TimeFromEventHelper::TimeToNewDay("VideoCoin"), Span::zero());
    SetNow("2026-12-23T08:00:00Z");
    // The raw span here is -8 h 0 min 1 s; the clamping happens in the formatter.
    EXPECT_EQ(TimeFromEventHelper::FormatCountdown(TimeFromEventHelper::TimeToNewDay("VideoCoin")), "00:00:00")
        << "an overrun countdown shows zero, not a negative time";
}

TEST_F(DailyTimersTest, CountdownTextFormat) {
    // Fractions of a second are cut, not rounded, so 59.999 s shows 59. Hours run past 24 instead
    // of turning into days.
    const std::pair<Span, const char*> cases[] = {
        {0ms, "00:00:00"},           {59s + 999ms, "00:00:59"}, {5h + 7min + 3s, "05:07:03"},
        {23h + 59min + 59s, "23:59:59"}, {30h + 1s, "30:00:01"},    {-5s, "00:00:00"},
    };
    for (const auto& [span, text] : cases) EXPECT_EQ(TimeFromEventHelper::FormatCountdown(span), text);
}

TEST_F(DailyTimersTest, DamagedStampCountsAsNeverStampedUntilOverwritten) {
    // Created before the damaged reads, so that the warning checked below is captured.
    LogCapture log(scene.GetLog());
    SetNow("2026-12-22T10:00:00Z");
    for (const char* damaged : {"garbage", "", "630822816000000000"}) {
        store.SetString("dailyFree", damaged);
        EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("dailyFree")) << damaged;
        EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("dailyFree", 6.0)) << damaged;
        EXPECT_EQ(TimeFromEventHelper::TimeFromEvent("dailyFree"), Span::zero());
        EXPECT_EQ(TimeFromEventHelper::TimeToNewDay("dailyFree"), Span::zero());
        EXPECT_FALSE(TimeFromEventHelper::GetDateTimeExecuteEvent("dailyFree").has_value());
    }
    store.SetInt("dailyFree", 12345);  // a number where text belongs
    EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("dailyFree"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Damaged date stamp under \"dailyFree\""));

    TimeFromEventHelper::OnEventExecute("dailyFree");
    // The clock is still at the stamp's moment, so a refusal proves the new stamp is readable: a
    // damaged one would have allowed the event.
    EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("dailyFree")) << "the next use repairs it";
}

TEST_F(DailyTimersTest, KeysThatAreNotDateStampsAreProgrammingErrors) {
    // The death test runs its statement in a child process, so the abort does not end the test
    // run.
    EXPECT_DEATH(TimeFromEventHelper::OnEventExecute("level"), "not a date stamp key");
    // One letter more than a valid key: reading checks the key too, so a typo cannot pass as an
    // event that was never stamped.
    EXPECT_DEATH(TimeFromEventHelper::MeetConditionToExecuteNextEvent("FreeCoins", 6.0), "not a date stamp key");
}
