#pragma once
// The text form of a profile date stamp: the decimal text of a signed 64-bit packed
// date-time. Bit 62 marks universal time; the low 62 bits count 100 ns ticks since
// 0001-01-01 00:00:00 UTC. Stamps written by older builds use the same packing, so the
// format must not change even though the game itself only needs millisecond precision.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pl {

// A universal date-time at millisecond resolution (the wall clock's resolution).
using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

class DateStamp {
public:
    static constexpr int64_t kUtcKindBit = int64_t(1) << 62;
    static constexpr int64_t kTickMask = kUtcKindBit - 1;
    static constexpr int64_t kTicksPerMs = 10000;
    // Ticks at 1970-01-01 00:00:00 UTC.
    static constexpr int64_t kUnixEpochTicks = 621355968000000000;
    // Ticks at 9999-12-31 23:59:59.9999999 UTC, the last representable moment.
    static constexpr int64_t kMaxTicks = 3155378975999999999;

    static UtcTime FromUnixMs(int64_t ms) { return UtcTime(std::chrono::milliseconds(ms)); }
    static int64_t ToUnixMs(UtcTime t) { return t.time_since_epoch().count(); }

    // Packs a moment; moments outside years 1 to 9999 are clamped to the nearest end so
    // that a wildly wrong device clock still writes a stamp that reads back.
    static int64_t ToBinary(UtcTime t);
    // Null unless the value carries the universal-time mark, no other kind bit, and ticks
    // in range: anything else was not written by this game.
    static std::optional<UtcTime> FromBinary(int64_t packed);

    static std::string Format(UtcTime t);
    // Strict: the whole text must be a decimal integer (no sign, spaces or trailing text).
    static std::optional<UtcTime> Parse(std::string_view text);
};

}  // namespace pl
