#pragma once
// The remote configuration service as RemoteConfigMgr uses it: register defaults, fetch
// the server's values, activate them, read one key. Every completion runs on the main
// thread in a later frame, never inside the call that started it.
//
// A key reads as the activated server value when there is one, else as its registered
// default, else as absent. The typed reads refuse a value of another kind instead of
// guessing, so the caller can keep its own default and say why.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Json.h"

namespace pl {

enum class FetchStatus { Success, Failure, Cancelled };

struct RemoteValue {
    enum class Source { Absent, Default, Remote };
    Source source = Source::Absent;
    Json value;

    // Null, with the reason in `why`, when the value is absent or of another kind.
    std::optional<bool> AsBool(std::string* why = nullptr) const;
    // Whole numbers within 64 bits only: 12.5, "12" and 2^64 are refused.
    std::optional<int64_t> AsInt64(std::string* why = nullptr) const;
    std::optional<std::string> AsString(std::string* why = nullptr) const;
};

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    // `defaults` is a JSON object of key to value.
    virtual void SetDefaultsAsync(Json defaults, std::function<void()> done) = 0;
    // Asks the server unless values younger than `cacheExpirySeconds` were fetched in this
    // run; 0 always asks.
    virtual void FetchAsync(double cacheExpirySeconds, std::function<void(FetchStatus)> done) = 0;
    // Makes the last fetched values the ones reads return; false when nothing was fetched.
    virtual void ActivateAsync(std::function<void(bool)> done) = 0;
    virtual RemoteValue GetValue(const std::string& key) const = 0;
};

}  // namespace pl
