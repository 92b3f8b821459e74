/*
 * Runs HTTP requests on one worker thread and hands each answer to the main thread's queue. Send
 * checks the address and queues a job, Run takes jobs off the front, Transfer performs one
 * blocking curl call, and Finish posts the callback. The mutex guards the queue and the busy and
 * stopping flags, and is released while a transfer runs. Setting the stopping flag ends the loop
 * and aborts a running transfer, after which the remaining jobs are answered with an error.
 */
#include "platform/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/MainThreadQueue.h"

namespace pl {

namespace {

// One flag for the whole process, so several clients still set curl up once.
std::once_flag gCurlInit;

struct Download {
    std::string body;
    size_t limit = 0;
    bool truncated = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Download*>(user);
    const size_t n = size * count;
    // A body may fill the limit exactly: with limit 10 and 8 bytes held, a chunk of 2 is kept,
    // while a chunk of 3 makes 11 and is refused whole.
    if (t.body.size() + n > t.limit) {
        t.truncated = true;
        return 0;  // makes curl stop with a write error
    }
    t.body.append(data, n);
    return n;
}

}  // namespace

CurlHttpClient::CurlHttpClient(std::shared_ptr<MainThreadQueue> mainThread) : mainThread_(std::move(mainThread)) {
    // Started in the body, once every member is built, because Run uses the mutex and the queue at
    // once.
    worker_ = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the worker cannot miss it between testing its wait condition and
        // going to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void CurlHttpClient::Send(HttpRequest request, std::function<void(const HttpResponse&)> done) {
    Job job{std::move(request), std::move(done)};
    if (!IsHttpUrl(job.request.url)) {
        // Even a refusal goes through the queue, so the callback never runs inside Send.
        Finish(job, HttpResponse{.error = "refused: not an http or https address"});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            jobs_.push_back(std::move(job));
            wake_.notify_one();
            return;
        }
    }
    Finish(job, HttpResponse{.error = "cancelled: the client is shutting down"});
}

void CurlHttpClient::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void CurlHttpClient::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The progress callback locks this same non-recursive mutex on this thread, so holding it
        // through Transfer would deadlock.
        lock.unlock();
        // Only this thread calls curl. Its set-up (and the TLS library's with it) costs a few
        // megabytes, which a session that never goes on line need not pay.
        std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        HttpResponse response = Transfer(job.request);
        Finish(job, std::move(response));
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    // Whatever was still queued is answered, unsent, so every caller hears back once.
    while (!jobs_.empty()) {
        // Send queues nothing once stopping_ is set, so this loop only shrinks the queue and must
        // end.
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        Finish(job, HttpResponse{.error = "cancelled: the client is shutting down"});
        lock.lock();
    }
    busy_ = false;
    idle_.notify_all();
}

HttpResponse CurlHttpClient::Transfer(const HttpRequest& request) {
    HttpResponse out;
    CURL* curl = curl_easy_init();
    if (!curl) {
        out.error = "curl could not start a transfer";
        return out;
    }
    Download t{.limit = request.maxResponseBytes};
    // Shutdown reaches a running transfer through the progress callback, which curl calls
    // many times a second while it waits; returning non-zero aborts the transfer.
    const auto onProgress = +[](void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        auto* self = static_cast<CurlHttpClient*>(user);
        std::lock_guard lock(self->mutex_);
        return self->stopping_ ? 1 : 0;
    };
    curl_slist* headers = nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // curl leaves the progress callback uncalled unless this is switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "pebble-loft");
    if (request.method == "POST") {
        headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so the body must outlive the transfer; the
        // explicit size lets it contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        // Completed means an answer arrived, not that it was a success: a 404 or an unfollowed 302
        // lands here too, with its status.
        out.completed = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
        out.body = std::move(t.body);
    } else if (t.truncated) {
        out.error = "the answer is longer than " + std::to_string(request.maxResponseBytes) + " bytes";
    } else {
        out.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        out.error = curl_easy_strerror(code);
    }
    // Freed only after the transfer, which reads the list; for a request without headers it is
    // null, which curl accepts.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return out;
}

void CurlHttpClient::Finish(Job& job, HttpResponse response) {
    if (!job.done) return;
    // The closure owns the response, so the reference passed to the callback holds only during
    // that call.
    mainThread_->Post([done = std::move(job.done), response = std::move(response)] { done(response); });
}

}  // namespace pl
