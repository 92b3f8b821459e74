#pragma once
// Key-value store of signed 32-bit integers and text, the only persistence of the game.
// Every write is durable when the call returns (a crash or kill right after loses nothing).
// An integer key and a text key may share a name only in the sense that the last write
// decides the kind: a read of the other kind returns its default.
#include <cstdint>
#include <string>

namespace pl {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
};

}  // namespace pl
