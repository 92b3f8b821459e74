/*
 * Reads a JSON value as a flag, a whole number or text without converting between kinds. A
 * mismatch goes through one shared helper that writes the reason, if the caller wants it, and
 * returns an empty optional; RemoteConfigMgr puts that reason in its warning.
 */
#include "services/RemoteConfigService.h"

namespace pl {

namespace {

const char* KindOf(const Json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a flag";
    // Must precede the general number test, which is true for whole numbers too.
    if (v.is_number_integer()) return "a whole number";
    if (v.is_number()) return "a number with a fraction";
    if (v.is_string()) return "text";
    if (v.is_array()) return "a list";
    return "an object";
}

template <class T>
std::optional<T> Refuse(const RemoteValue& v, const char* wanted, std::string* why) {
    if (why) {
        *why = v.source == RemoteValue::Source::Absent ? std::string("absent")
                                                        : std::string(KindOf(v.value)) + ", not " + wanted;
    }
    return std::nullopt;
}

}  // namespace

std::optional<bool> RemoteValue::AsBool(std::string* why) const {
    if (source == Source::Absent || !value.is_boolean()) return Refuse<bool>(*this, "a flag", why);
    return value.get<bool>();
}

std::optional<int64_t> RemoteValue::AsInt64(std::string* why) const {
    if (source != Source::Absent) {
        // Tested before the general integer case, which also matches unsigned values:
        // 9223372036854775808, one above INT64_MAX, would otherwise turn negative instead of being
        // refused.
        if (value.is_number_unsigned()) {
            // The reader keeps integers above the signed range as unsigned.
            const uint64_t u = value.get<uint64_t>();
            if (u <= uint64_t(INT64_MAX)) return int64_t(u);
            if (why) *why = "a whole number beyond 64 bits";
            return std::nullopt;
        }
        if (value.is_number_integer()) return value.get<int64_t>();
    }
    return Refuse<int64_t>(*this, "a whole number", why);
}

std::optional<std::string> RemoteValue::AsString(std::string* why) const {
    if (source == Source::Absent || !value.is_string()) return Refuse<std::string>(*this, "text", why);
    return value.get<std::string>();
}

}  // namespace pl
