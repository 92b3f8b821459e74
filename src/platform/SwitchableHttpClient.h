#pragma once
// An HttpClient that can be cut off: while cut, every request fails on the main thread as
// on a machine without a network, without reaching the client behind it. The game's run
// with --offline starts cut; the driver's "net" command cuts and restores it.
#include <atomic>
#include <memory>

#include "platform/HttpClient.h"

namespace pl {

class MainThreadQueue;

class SwitchableHttpClient final : public HttpClient {
public:
    static constexpr const char* kCutError = "offline: the network is cut";

    SwitchableHttpClient(std::unique_ptr<HttpClient> inner, std::shared_ptr<MainThreadQueue> mainThread, bool cut = false)
        : inner_(std::move(inner)), mainThread_(std::move(mainThread)), cut_(cut) {}

    void Send(HttpRequest request, std::function<void(const HttpResponse&)> done) override;
    void WaitIdle() override { inner_->WaitIdle(); }

    void SetCut(bool cut) { cut_ = cut; }
    bool Cut() const { return cut_; }

private:
    std::unique_ptr<HttpClient> inner_;
    std::shared_ptr<MainThreadQueue> mainThread_;
    std::atomic<bool> cut_;
};

}  // namespace pl
