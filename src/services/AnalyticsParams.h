#pragma once
// Parameters of an analytics event: text keys to typed values, in insertion order (the
// general analytics service converts them one by one in that order).
//
// The value kinds are the ones the game sends. A boolean stands for "anything else": the
// services that take typed values receive it in its text form ("true" / "false").
#include <cstdint>
#include <initializer_list>
#include "platform/JsonFwd.h"
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace pl {

using AnalyticsValue = std::variant<std::string, int32_t, int64_t, float, double, bool>;

class AnalyticsParams {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    AnalyticsParams() = default;
    AnalyticsParams(std::initializer_list<Entry> entries);

    // Replaces the value of an existing key in place, else appends.
    void Set(std::string key, AnalyticsValue value);
    const AnalyticsValue* Find(std::string_view key) const;
    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // Text form of a value: decimal integers, shortest round-trip floats, "true"/"false".
    static std::string ToText(const AnalyticsValue& value);
    // {"key": value, ...}; integers and floats stay numbers.
    Json ToJson() const;

    friend bool operator==(const AnalyticsParams&, const AnalyticsParams&) = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace pl
