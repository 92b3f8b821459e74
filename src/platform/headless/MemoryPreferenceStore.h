#pragma once
// In-memory preference store for tests: same contract as the SQLite store, no file.
#include <map>
#include <variant>

#include "platform/PreferenceStore.h"

namespace pl {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

private:
    std::map<std::string, std::variant<int32_t, std::string>> values_;
};

}  // namespace pl
