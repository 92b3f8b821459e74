#include "profile/TimeFromEventHelper.h"

#include <cstdio>

#include "platform/Assert.h"
#include "platform/Scene.h"
#include "profile/GameData.h"

namespace pl {

namespace {

Scene& CurrentScene() {
    Scene* scene = Scene::Current();
    PL_ASSERT(scene != nullptr && "No current scene. Create a pl::Scene before using the daily timers.");
    return *scene;
}

void RequireStampKey(std::string_view key) {
    const GameData::KeyInfo* info = GameData::FindKey(key);
    if (info == nullptr || info->kind != GameData::Kind::DateStamp) {
        std::fprintf(stderr, "timer key \"%.*s\" is not a date stamp key\n", int(key.size()), key.data());
        PL_ASSERT(false && "Daily timers use the date-stamp keys of GameData's key table; add the key there.");
    }
}

}  // namespace

UtcTime TimeFromEventHelper::Now() { return DateStamp::FromUnixMs(CurrentScene().Wall().NowUtcMs()); }

void TimeFromEventHelper::OnEventExecute(std::string_view key) {
    RequireStampKey(key);
    GameData::SetText(key, DateStamp::Format(Now()));
}

std::optional<UtcTime> TimeFromEventHelper::ReadStamp(std::string_view key) {
    RequireStampKey(key);
    if (!GameData::HasKey(key)) return std::nullopt;
    const std::string text = GameData::GetText(key);
    auto stamp = DateStamp::Parse(text);
    if (!stamp) {
        CurrentScene().GetLog().Warning("Damaged date stamp under \"" + std::string(key) + "\" ('" + text +
                                        "'); treated as never stamped.");
    }
    return stamp;
}

std::optional<UtcTime> TimeFromEventHelper::GetDateTimeExecuteEvent(std::string_view key) { return ReadStamp(key); }

TimeFromEventHelper::Span TimeFromEventHelper::TimeFromEvent(std::string_view key) {
    const auto stamp = ReadStamp(key);
    if (!stamp) return Span::zero();
    return Now() - *stamp;
}

TimeFromEventHelper::Span TimeFromEventHelper::TimeToNewDay(std::string_view key) {
    using namespace std::chrono;
    const auto stamp = ReadStamp(key);
    if (!stamp) return Span::zero();
    // The end of the stamp's universal-time day, not the device-local day: counting to a
    // local 23:59:59 would disagree with the calendar-day rule by the zone offset, and east
    // of UTC the countdown would reach zero hours before the offer returns.
    const UtcTime endOfDay = floor<days>(*stamp) + hours(23) + minutes(59) + seconds(59);
    return endOfDay - Now();
}

bool TimeFromEventHelper::MeetConditionToExecuteNextEvent(std::string_view key, double waitingHours) {
    using namespace std::chrono;
    const auto stamp = ReadStamp(key);
    if (!stamp) return true;
    const Span elapsed = Now() - *stamp;
    if (elapsed < Span::zero()) return false;
    // No shortcut for a zero span: the wall clock only moves between frames, so an offer
    // stamped and asked again within one frame (a double tap) must still wait its hours.
    return duration<double, std::ratio<3600>>(elapsed).count() >= waitingHours;
}

bool TimeFromEventHelper::MeetConditionToExecuteNextEvent(std::string_view key, const std::function<void()>& onSkip) {
    using namespace std::chrono;
    const auto stamp = ReadStamp(key);
    if (!stamp) return true;
    // Whole universal-time dates between the stamp and now; counting days rather than
    // comparing year and day-of-year keeps the rule right across any number of new years.
    const auto datesMoved = (floor<days>(Now()) - floor<days>(*stamp)).count();
    if (datesMoved < 1) return false;
    if (datesMoved >= 2 && onSkip) onSkip();
    return true;
}

std::string TimeFromEventHelper::FormatCountdown(Span span) {
    using namespace std::chrono;
    if (span < Span::zero()) span = Span::zero();
    const auto h = duration_cast<hours>(span);
    const auto m = duration_cast<minutes>(span - h);
    const auto s = duration_cast<seconds>(span - h - m);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(h.count()),
                  static_cast<long long>(m.count()), static_cast<long long>(s.count()));
    return buf;
}

}  // namespace pl
