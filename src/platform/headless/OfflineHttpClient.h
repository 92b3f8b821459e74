#pragma once
// The HTTP client of a machine without a network: every request fails, answered on the
// main thread like a real failure, so the services take the same paths as when a cable
// is pulled. Used when a run simulates a cut and where a build has no transport.
#include <memory>

#include "platform/HttpClient.h"

namespace pl {

class MainThreadQueue;

class OfflineHttpClient final : public HttpClient {
public:
    static constexpr const char* kError = "offline: no network";

    explicit OfflineHttpClient(std::shared_ptr<MainThreadQueue> mainThread) : mainThread_(std::move(mainThread)) {}

    void Send(HttpRequest request, std::function<void(const HttpResponse&)> done) override;
    void WaitIdle() override {}
    int Requests() const { return requests_; }

private:
    std::shared_ptr<MainThreadQueue> mainThread_;
    int requests_ = 0;
};

}  // namespace pl
