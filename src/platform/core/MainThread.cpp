/*
 * Keeps a mutex-guarded queue of actions that Post fills and Drain empties by running them.
 */
#include "platform/core/MainThread.h"

#include <mutex>
#include <vector>

#include "platform/core/StaticState.h"

namespace {
std::mutex mutex;
std::vector<std::function<void()>> queue;
StaticReset reset{[] {
    std::lock_guard lock(mutex);
    queue.clear();
}};
}  // namespace

void MainThread::Post(std::function<void()> action) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(action));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        batch.swap(queue);
    }
    // Runs outside the lock, so an action may itself call Post without deadlocking.
    for (auto& action : batch) action();
}

size_t MainThread::Pending() {
    std::lock_guard lock(mutex);
    return queue.size();
}
