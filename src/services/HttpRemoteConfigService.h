#pragma once
// The remote configuration service over plain HTTP: the server's values are one JSON
// object served at a configured address, e.g. {"CoinToContinue": 150, "ShowTimer": false}.
//
//   fetch     GET <url> with a short time limit; the body must be a JSON object (at most
//             64 KiB). No address configured: the fetch fails at once.
//   activate  the fetched object becomes the active one and is written to the cache file
//             beside the profile, so a later launch without a network starts from what
//             this one activated. Activation takes effect in the call; its completion is
//             still delivered later, on the main thread, like every other.
//   read      the active value of a key, else its registered default, else absent.
#include <memory>
#include <string>

#include "services/RemoteConfigService.h"

namespace pl {

class HttpClient;
class Log;
class MainThreadQueue;

struct HttpRemoteConfigServiceDef {
    // Empty: no server (the default of the build).
    std::string url;
    // Borrowed; must outlive the service. Null behaves as if no address were configured.
    HttpClient* http = nullptr;
    std::shared_ptr<MainThreadQueue> mainThread;
    // The cache of the last activated values; empty: no cache.
    std::string cacheFile;
    int timeoutMs = 3000;
    Log* log = nullptr;
};

class HttpRemoteConfigService final : public RemoteConfigService {
public:
    static constexpr const char* kCacheFileName = "remote-config.json";
    static constexpr size_t kMaxDocumentBytes = 64 * 1024;

    explicit HttpRemoteConfigService(HttpRemoteConfigServiceDef def);

    void SetDefaultsAsync(Json defaults, std::function<void()> done) override;
    void FetchAsync(double cacheExpirySeconds, std::function<void(FetchStatus)> done) override;
    void ActivateAsync(std::function<void(bool)> done) override;
    RemoteValue GetValue(const std::string& key) const override;

    const Json& Active() const { return active_; }

private:
    void LoadCache();
    void Post(std::function<void()> work);
    void Warn(const std::string& text);

    HttpRemoteConfigServiceDef def_;
    Json defaults_ = Json::object();
    Json active_ = Json::object();
    std::optional<Json> fetched_;
    // Answers of a fetch that arrive after the service is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pl
