/*
 * Converts moments in milliseconds to packed tick stamps and back. Format and Parse put the same
 * packing into decimal text, and since ToBinary clamps its input, Parse accepts whatever Format
 * writes.
 */
#include "profile/DateStamp.h"

#include <algorithm>
#include <charconv>

namespace pl {

namespace {

// Floor division: ticks before 1970 must still round toward the earlier millisecond.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    // C++ division truncates toward zero: -1 / 10000 gives 0 with remainder -1, so one is taken
    // off and the result is -1.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int64_t DateStamp::ToBinary(UtcTime t) {
    constexpr int64_t kMinMs = -kUnixEpochTicks / kTicksPerMs;
    constexpr int64_t kMaxMs = (kMaxTicks - kUnixEpochTicks) / kTicksPerMs;
    // Clamped before the multiplication, which could overflow for a far-off moment; the largest
    // tick count also stays below bit 62.
    const int64_t ms = std::clamp(ToUnixMs(t), kMinMs, kMaxMs);
    const int64_t ticks = ms * kTicksPerMs + kUnixEpochTicks;
    return ticks | kUtcKindBit;
}

std::optional<UtcTime> DateStamp::FromBinary(int64_t packed) {
    if (packed < 0) return std::nullopt;                  // bit 63: a local-time value
    if ((packed & kUtcKindBit) == 0) return std::nullopt;  // no universal-time mark
    const int64_t ticks = packed & kTickMask;
    if (ticks > kMaxTicks) return std::nullopt;
    return FromUnixMs(FloorDiv(ticks - kUnixEpochTicks, kTicksPerMs));
}

std::string DateStamp::Format(UtcTime t) { return std::to_string(ToBinary(t)); }

std::optional<UtcTime> DateStamp::Parse(std::string_view text) {
    // from_chars would accept a leading minus, so the first character must be a digit.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    int64_t packed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, packed);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return FromBinary(packed);
}

}  // namespace pl
