/*
 * Counts every request, even one without a callback, and posts a fixed error as the answer.
 */
#include "platform/headless/OfflineHttpClient.h"

#include "platform/MainThreadQueue.h"

namespace pl {

void OfflineHttpClient::Send(HttpRequest, std::function<void(const HttpResponse&)> done) {
    ++requests_;
    if (!done) return;
    mainThread_->Post([done = std::move(done)] { done(HttpResponse{.error = kError}); });
}

}  // namespace pl
