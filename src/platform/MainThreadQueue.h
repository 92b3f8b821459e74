#pragma once
// Work handed back to the main thread. A background thread (an HTTP transfer, a service's
// readiness check) posts its continuation here; the scene runs everything posted at the
// start of its next frame, right after the clock, so a continuation sees the same world
// any Update would. Posting is safe from any thread; draining happens on the main thread.
//
// Shared ownership: a worker may finish after the scene is gone. It then posts into a
// queue nobody drains, instead of into freed memory.
#include <functional>
#include <mutex>
#include <vector>

namespace pl {

class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs what was posted before the call, in posting order. Work posted while draining
    // (a continuation that starts another step) waits for the next drain, so one frame
    // never spins on a chain of posts.
    void Drain();
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace pl
