/*
 * Collects callbacks under a mutex and runs them in batches. Drain swaps the list out and calls it
 * after unlocking, so a callback can Post without deadlocking.
 */
#include "platform/MainThreadQueue.h"

namespace pl {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& work : batch) work();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace pl
