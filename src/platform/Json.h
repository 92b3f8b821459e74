#pragma once
// JSON documents for templates, the level snapshot and other data files.
//
// `Json` keeps object members in the order they were written, so a file written by the
// game or by the content tools reads back (and diffs) in the same order.
//
// Everything here is safe on data from outside: parsing reports the error as text instead
// of throwing, and the typed getters fall back to a default when a member is missing or
// of the wrong kind. (nlohmann's own `value()` and `get()` throw on a wrong kind.)
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/JsonFwd.h"

namespace pl {

struct JsonReadOptions {
    // Accept // and /* */ comments (hand-written data files); off for machine-written text.
    bool comments = false;
};

struct JsonResult {
    Json value;         // null when parsing failed
    std::string error;  // empty on success; otherwise says what and where

    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

inline JsonResult ParseJson(std::string_view text, JsonReadOptions options = {}) {
    JsonResult result;
    try {
        result.value = Json::parse(text.begin(), text.end(), nullptr, true, options.comments);
    } catch (const Json::exception& e) {
        result.value = nullptr;
        result.error = e.what();
    }
    return result;
}

// Reads and parses a whole file; the error names the file.
inline JsonResult ReadJsonFile(const std::string& path, JsonReadOptions options = {}) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, "cannot open " + path};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return {nullptr, "cannot read " + path};
    JsonResult result = ParseJson(text.str(), options);
    if (!result.Ok()) result.error = path + ": " + result.error;
    return result;
}

// The member `key` of `object` as T (bool, an integer type, float/double or std::string),
// or nullopt when `object` is not an object, the member is missing, or it holds another
// kind. An integer that does not fit T counts as another kind; integers are accepted
// where a floating-point value is asked for.
template <class T>
std::optional<T> JsonGet(const Json& object, std::string_view key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    const Json& v = *it;
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) return v.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) return v.get<std::string>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (v.is_number()) return v.get<T>();
    } else if constexpr (std::is_integral_v<T>) {
        if (v.is_number_unsigned()) {
            const auto n = v.get<uint64_t>();
            if (n <= uint64_t(std::numeric_limits<T>::max())) return T(n);
        } else if (v.is_number_integer()) {
            const auto n = v.get<int64_t>();
            if (n >= int64_t(std::numeric_limits<T>::min()) &&
                (n < 0 || uint64_t(n) <= uint64_t(std::numeric_limits<T>::max())))
                return T(n);
        }
    } else {
        static_assert(sizeof(T) == 0, "JsonGet supports bool, integers, floating point and std::string");
    }
    return std::nullopt;
}

template <class T>
T JsonGetOr(const Json& object, std::string_view key, T fallback) {
    return JsonGet<T>(object, key).value_or(std::move(fallback));
}

}  // namespace pl
