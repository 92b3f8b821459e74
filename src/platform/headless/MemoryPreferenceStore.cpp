#include "platform/headless/MemoryPreferenceStore.h"

namespace pl {

int32_t MemoryPreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return defaultValue;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int32_t value) { values_[key] = value; }

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void MemoryPreferenceStore::DeleteKey(const std::string& key) { values_.erase(key); }

void MemoryPreferenceStore::DeleteAll() { values_.clear(); }

}  // namespace pl
