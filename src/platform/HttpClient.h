#pragma once
// Plain HTTP requests for the outside services (remote settings, analytics collector,
// realtime database). A request runs in the background and its answer comes back on the
// main thread through the MainThreadQueue the client was made with, never inside Send.
//
// Contract:
//   - Only http: and https: addresses are sent; anything else fails at once ("refused").
//   - Every request has a time limit; a server that never answers ends as a failure with
//     `timedOut` set, not as a wait.
//   - A body longer than `maxResponseBytes` is cut off and the request fails: a service
//     document is small, and an endless one must not fill the memory.
//   - `completed` means an HTTP answer arrived (any status); `Ok()` means 2xx.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pl {

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;                  // for POST
    std::string contentType = "application/json";
    int timeoutMs = 3000;              // connect and transfer together
    size_t maxResponseBytes = 256 * 1024;
};

struct HttpResponse {
    bool completed = false;
    bool timedOut = false;
    long status = 0;
    std::string body;
    std::string error;  // why, when not completed
    bool Ok() const { return completed && status >= 200 && status < 300; }
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // `done` runs exactly once, on the main thread, in a later frame.
    virtual void Send(HttpRequest request, std::function<void(const HttpResponse&)> done) = 0;
    // Blocks until every request sent so far has finished and its answer is posted. For
    // shutdown and for tests, which then tick a frame to receive the answers.
    virtual void WaitIdle() = 0;

    static bool IsHttpUrl(const std::string& url);
};

}  // namespace pl
