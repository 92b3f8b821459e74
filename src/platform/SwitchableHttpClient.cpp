/*
 * Passes requests to the inner client, or while cut posts a kCutError response to the main-thread
 * queue. Cutting does not recall requests already passed on.
 */
#include "platform/SwitchableHttpClient.h"

#include "platform/MainThreadQueue.h"

namespace pl {

void SwitchableHttpClient::Send(HttpRequest request, std::function<void(const HttpResponse&)> done) {
    if (!cut_) {
        inner_->Send(std::move(request), std::move(done));
        return;
    }
    if (!done) return;
    mainThread_->Post([done = std::move(done)] { done(HttpResponse{.error = kCutError}); });
}

}  // namespace pl
