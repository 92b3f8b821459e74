#pragma once
// In-memory preference store: the same contract as the SQLite store without a file, for
// tests and as the stand-in when no file can be kept. Made with a failure reason (the
// stand-in), it still holds every write for the run but answers each one false and reports
// the reason, since nothing it holds outlives the run.
#include <map>
#include <string>
#include <utility>
#include <variant>

#include "platform/PreferenceStore.h"

namespace pl {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;
    explicit MemoryPreferenceStore(std::string failure) : failure_(std::move(failure)) {}

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
    bool SetInt(const std::string& key, int32_t value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    void BeginBatch() override {}
    bool CommitBatch() override { return failure_.empty(); }
    std::string Failure() const override { return failure_; }

private:
    std::map<std::string, std::variant<int32_t, std::string>> values_;
    std::string failure_;
};

}  // namespace pl
