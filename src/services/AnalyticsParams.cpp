/*
 * Keeps the parameters in a flat vector searched key by key, which preserves insertion order; Set
 * keeps keys unique, and the two conversions dispatch on the kind a value holds.
 */
#include "services/AnalyticsParams.h"

#include <charconv>

#include "platform/Json.h"

namespace pl {

namespace {

// Works in the value's own type: 0.1f gives "0.1", whereas widened to double first it would give
// "0.10000000149011612".
template <class F>
std::string FloatText(F v) {
    char buf[64];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

}  // namespace

// Goes through Set, so a repeated key keeps its first place and takes its last value: a=1, b=2,
// a=3 gives a=3, b=2.
AnalyticsParams::AnalyticsParams(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.first, e.second);
}

void AnalyticsParams::Set(std::string key, AnalyticsValue value) {
    for (Entry& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

// The pointer leads into the vector, so a later Set that appends may invalidate it.
const AnalyticsValue* AnalyticsParams::Find(std::string_view key) const {
    for (const Entry& e : entries_) {
        if (e.first == key) return &e.second;
    }
    return nullptr;
}

std::string AnalyticsParams::ToText(const AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return FloatText(v); }
        std::string operator()(double v) const { return FloatText(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
    };
    return std::visit(Visitor{}, value);
}

Json AnalyticsParams::ToJson() const {
    Json out = Json::object();
    for (const Entry& e : entries_) {
        std::visit([&](const auto& v) { out[e.first] = v; }, e.second);
    }
    return out;
}

}  // namespace pl
