#pragma once
// HttpClient over libcurl. One worker thread takes the requests in the order they were
// sent, one at a time; the service traffic of a run is a handful of small documents, so a
// queue is plenty and keeps the order of the analytics batches. Each answer is posted to
// the main thread's queue.
//
// Destruction cancels the transfer in flight (through curl's progress callback), fails the
// ones still queued without sending them, and joins the worker; it never waits for a
// server's time limit.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/HttpClient.h"

namespace pl {

class MainThreadQueue;

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(std::shared_ptr<MainThreadQueue> mainThread);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Send(HttpRequest request, std::function<void(const HttpResponse&)> done) override;
    void WaitIdle() override;

private:
    struct Job {
        HttpRequest request;
        std::function<void(const HttpResponse&)> done;
    };

    void Run();
    HttpResponse Transfer(const HttpRequest& request);
    void Finish(Job& job, HttpResponse response);

    std::shared_ptr<MainThreadQueue> mainThread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace pl
