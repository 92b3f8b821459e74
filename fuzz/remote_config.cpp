// The remote settings come from a server the game does not control and are cached beside
// the profile: any document a server answers must leave every setting in its range, and
// what was activated must come back the same from the cache at the next launch.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Scene.h"
#include "services/HttpRemoteConfigService.h"
#include "services/RemoteConfigMgr.h"

namespace {

// Answers every request with the fuzzed document, on the main thread a frame later, as
// the real client does.
class DocumentHttpClient final : public pl::HttpClient {
public:
    DocumentHttpClient(std::shared_ptr<pl::MainThreadQueue> mainThread, std::string body)
        : mainThread_(std::move(mainThread)), body_(std::move(body)) {}
    void Send(pl::HttpRequest request, std::function<void(const pl::HttpResponse&)> done) override {
        pl::HttpResponse r{.completed = true, .status = 200, .body = body_};
        if (r.body.size() > request.maxResponseBytes) {
            r = pl::HttpResponse{.completed = false, .error = "cut off"};
        }
        mainThread_->Post([done = std::move(done), r] { done(r); });
    }
    void WaitIdle() override {}

private:
    std::shared_ptr<pl::MainThreadQueue> mainThread_;
    std::string body_;
};

std::string CacheFile() {
    static const std::string path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "pl_fuzz_remote_XXXXXX").string();
        PL_FUZZ_CHECK(mkdtemp(dir.data()) != nullptr, "temporary folder");
        return dir + "/" + pl::HttpRemoteConfigService::kCacheFileName;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string document(reinterpret_cast<const char*>(data), size);
    std::filesystem::remove(CacheFile());
    pl::Log log;
    log.SetEnabled(false);
    pl::Json activated;
    {
        pl::Scene scene(pl::SceneDef{.log = &log});
        DocumentHttpClient http(scene.MainThread(), document);
        pl::RemoteConfigMgr::I().StartFetch(std::make_unique<pl::HttpRemoteConfigService>(pl::HttpRemoteConfigServiceDef{
            .url = "http://127.0.0.1:1/config", .http = &http, .mainThread = scene.MainThread(),
            .cacheFile = CacheFile(), .log = &log}));
        for (int frame = 0; frame < 10 && !pl::RemoteConfigMgr::I().isFinish; ++frame) scene.Tick(1.0f / 60);
        const pl::RemoteConfigMgr& config = pl::RemoteConfigMgr::I();
        PL_FUZZ_CHECK(config.isFinish, "the fetch sequence ends");
        PL_FUZZ_CHECK(config.coinToContinue >= 0, "a price is never negative");
        PL_FUZZ_CHECK(config.optionLimitContinueVideo == 0 || config.optionLimitContinueVideo == 1,
                      "the video option is one of its two");
        activated = static_cast<const pl::HttpRemoteConfigService*>(config.Service())->Active();
        PL_FUZZ_CHECK(activated.is_object(), "the active values are an object");
    }
    // The next launch, offline, starts from the cache.
    pl::Scene scene(pl::SceneDef{.log = &log});
    pl::HttpRemoteConfigService next(pl::HttpRemoteConfigServiceDef{.mainThread = scene.MainThread(),
                                                                   .cacheFile = CacheFile(), .log = &log});
    PL_FUZZ_CHECK(next.Active() == activated, "the cache gives back what was activated");
    return 0;
}
