#pragma once
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"
#include "platform/headless/MemoryPreferenceStore.h"

namespace pl::test {

// A memory store that notes, for each write, which batch it fell in (0: none), so a test
// can tell that the writes of one change were saved as one.
class BatchWatchStore final : public PreferenceStore {
public:
    struct Write {
        std::string key;
        int batch;  // 0: on its own; otherwise the number of the batch it belonged to
    };
    std::vector<Write> writes;

    int32_t GetInt(const std::string& k, int32_t d) const override { return inner_.GetInt(k, d); }
    bool SetInt(const std::string& k, int32_t v) override { return Note(k) && inner_.SetInt(k, v); }
    std::string GetString(const std::string& k, const std::string& d) const override { return inner_.GetString(k, d); }
    bool SetString(const std::string& k, const std::string& v) override { return Note(k) && inner_.SetString(k, v); }
    bool HasKey(const std::string& k) const override { return inner_.HasKey(k); }
    bool DeleteKey(const std::string& k) override { return Note(k) && inner_.DeleteKey(k); }
    bool DeleteAll() override { return inner_.DeleteAll(); }
    void BeginBatch() override {
        if (depth_++ == 0) ++batches_;
    }
    bool CommitBatch() override {
        --depth_;
        return true;
    }
    std::string Failure() const override { return {}; }

    int BatchOf(const std::string& key) const {
        for (auto it = writes.rbegin(); it != writes.rend(); ++it) {
            if (it->key == key) return it->batch;
        }
        return -1;
    }

private:
    bool Note(const std::string& key) {
        writes.push_back({key, depth_ > 0 ? batches_ : 0});
        return true;
    }
    MemoryPreferenceStore inner_;
    int depth_ = 0, batches_ = 0;
};


}  // namespace pl::test
