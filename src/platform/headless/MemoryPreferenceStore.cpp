/*
 * Keeps integers and strings in one map, which the typed getters and setters share. Reads pay no
 * heed to failure_; it decides only what the writing calls answer.
 */
#include "platform/headless/MemoryPreferenceStore.h"

namespace pl {

int32_t MemoryPreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // A value of the other type counts as absent: after SetString("k", "5"), GetInt("k", 1)
    // returns 1, though HasKey is true.
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return defaultValue;
}

bool MemoryPreferenceStore::SetInt(const std::string& key, int32_t value) {
    // Replaces a string held under this key, since a key has one value of either type.
    values_[key] = value;
    return failure_.empty();
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

bool MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    return failure_.empty();
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

bool MemoryPreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    return failure_.empty();
}

bool MemoryPreferenceStore::DeleteAll() {
    values_.clear();
    return failure_.empty();
}

}  // namespace pl
