/*
 * Gives the current UTC time and local offset from the system or from values set by hand, and
 * converts between UTC milliseconds and ISO 8601 text. Time and offset are overridden separately,
 * and UseSystem drops both overrides. Advance moves only a clock that was set by hand.
 */
#include "platform/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace pl {

int64_t WallClock::NowUtcMs() const {
    if (manual_) return manualUtcMs_;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int WallClock::LocalOffsetMinutes() const {
    if (manualOffset_) return offsetMinutes_;
    // Built on NowUtcMs, so a hand-set date gets the offset in force on that date, daylight saving
    // included.
    const std::time_t t = std::time_t(NowUtcMs() / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return int(local.tm_gmtoff / 60);
}

void WallClock::Set(int64_t utcMs) {
    manual_ = true;
    manualUtcMs_ = utcMs;
    carryMs_ = 0;
}

void WallClock::SetLocalOffsetMinutes(int minutes) {
    manualOffset_ = true;
    offsetMinutes_ = minutes;
}

void WallClock::UseSystem() {
    manual_ = false;
    manualOffset_ = false;
}

void WallClock::Advance(double realSeconds) {
    if (!manual_ || realSeconds <= 0) return;
    // The fraction is carried over: two steps of 16.6 ms add 16 and then 17, where cutting each
    // one off would lose a millisecond.
    carryMs_ += realSeconds * 1000.0;
    const double whole = std::floor(carryMs_);
    manualUtcMs_ += int64_t(whole);
    carryMs_ -= whole;
}

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
static int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end. 1970-01-01 becomes year
    // 1969 with era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

// Leaves utcMs untouched when it returns false. A zone is required: either Z or a signed offset
// such as +02:00.
bool WallClock::ParseIso8601(const std::string& s, int64_t& utcMs) {
    int y, mo, d, h, mi;
    double sec;
    int consumed = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%lf%n", &y, &mo, &d, &h, &mi, &sec, &consumed) != 6) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec >= 61) return false;
    const std::string rest = s.substr(size_t(consumed));
    int offsetMin = 0;
    if (rest == "Z" || rest == "z") {
        offsetMin = 0;
    } else if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':') {
        int oh, om;
        if (std::sscanf(rest.c_str() + 1, "%2d:%2d", &oh, &om) != 2) return false;
        offsetMin = (oh * 60 + om) * (rest[0] == '-' ? -1 : 1);
    } else {
        return false;
    }
    const int64_t days = DaysFromCivil(y, unsigned(mo), unsigned(d));
    // The offset is subtracted to get UTC: 12:00 at +02:00 is 10:00Z.
    const double ms = (double(days) * 86400.0 + h * 3600.0 + mi * 60.0 + sec - offsetMin * 60.0) * 1000.0;
    utcMs = int64_t(std::llround(ms));
    return true;
}

std::string WallClock::FormatIso8601(int64_t utcMs) {
    // Rounds down before 1970 too: -1 ms gives second -1, 23:59:59 on 31 December 1969, where
    // plain division would give 0.
    const std::time_t t = std::time_t(utcMs >= 0 ? utcMs / 1000 : (utcMs - 999) / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

}  // namespace pl
