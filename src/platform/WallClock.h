#pragma once
// Calendar time for the daily timers. By default it reads the system clock; a test or the
// driver can set it to a moment, after which it runs on with the real time that the scene
// feeds it frame by frame (so setting it never makes a test wait).
#include <cstdint>
#include <string>

namespace pl {

class WallClock {
public:
    // Milliseconds since 1970-01-01T00:00:00Z.
    int64_t NowUtcMs() const;
    // Offset of the local zone from UTC, in minutes (east positive).
    int LocalOffsetMinutes() const;
    int64_t NowLocalMs() const { return NowUtcMs() + int64_t(LocalOffsetMinutes()) * 60000; }

    void Set(int64_t utcMs);
    void SetLocalOffsetMinutes(int minutes);
    void UseSystem();
    bool IsSet() const { return manual_; }
    // Called once a frame with the real delta; moves a set clock along.
    void Advance(double realSeconds);

    // "2026-12-22T23:50:00Z" (also "+01:00" offsets and fractional seconds); false if malformed.
    static bool ParseIso8601(const std::string& text, int64_t& utcMs);
    static std::string FormatIso8601(int64_t utcMs);

private:
    bool manual_ = false;
    bool manualOffset_ = false;
    int64_t manualUtcMs_ = 0;
    double carryMs_ = 0;
    int offsetMinutes_ = 0;
};

}  // namespace pl
