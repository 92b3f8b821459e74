#pragma once
// Daily and hourly timers behind the once-a-day and every-few-hours offers (rating pop-up,
// free video continue, video coins, free coin gift). An event's moment is stamped into the
// profile under the event's key; the rules compare that stamp with the scene's wall clock.
//
// Every rule works in universal time, and calendar days are universal-time days: the
// offers return at 00:00 UTC for every player, whatever the device's zone.
//
// A stamp that does not parse (only this class writes stamps, so it can only be damage)
// is logged and treated as never stamped: the offer becomes available and its next use
// overwrites the stamp. Treating it as "just happened" instead would lock the offer for
// good, since nothing else ever rewrites the key.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "profile/DateStamp.h"

namespace pl {

class TimeFromEventHelper {
public:
    using Span = std::chrono::milliseconds;

    static UtcTime Now();
    static void OnEventExecute(std::string_view key);
    // Null when the key was never stamped or its stamp is damaged.
    static std::optional<UtcTime> GetDateTimeExecuteEvent(std::string_view key);
    // Now() minus the stamp; zero when there is no usable stamp. Negative for a stamp in
    // the future (the clock was set back).
    static Span TimeFromEvent(std::string_view key);
    // Time left until 23:59:59 UTC of the stamp's universal-time date, which is one second
    // before the calendar-day rule turns true; zero when there is no usable stamp. Negative
    // once that moment has passed.
    static Span TimeToNewDay(std::string_view key);

    // Hour rule: true without a stamp, else when at least `waitingHours` have passed since
    // it. A stamp in the future gives false until the clock passes it again.
    static bool MeetConditionToExecuteNextEvent(std::string_view key, double waitingHours);
    // Calendar-day rule: true without a stamp, else when today's universal-time date is
    // later than the stamp's. `onSkip` runs first when at least one whole calendar day
    // went by without the event (the date moved on by two or more).
    static bool MeetConditionToExecuteNextEvent(std::string_view key, const std::function<void()>& onSkip = {});

    // "hh:mm:ss" for countdown labels. Hours are the total hours, so a span of a day or
    // more does not wrap; a negative span (the countdown overran) shows "00:00:00".
    static std::string FormatCountdown(Span span);

private:
    static std::optional<UtcTime> ReadStamp(std::string_view key);
};

}  // namespace pl
