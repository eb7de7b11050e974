/*
 * Records named events straight to AnalyticsLog, or holds them in a bounded queue while collection
 * is off. One AppState, built on first use, is shared by all the calls: LogEvent and
 * SetAnalyticsCollectionEnabled meet on its queue mutex, and dependency checks take turns on its
 * single worker thread. PrepareAsync ties the two halves together, as its callback turns
 * collection on from the worker, which writes out the queue.
 */
#include "platform/sdk/AppAnalyticsService.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/sdk/AnalyticsLog.h"

namespace {
// Far more than a session sends before start-up finishes; if collection never
// comes on, later events are dropped rather than kept forever.
constexpr std::size_t kMaxQueued = 1000;

// Two mutexes, because JoinWorker waits with workerMutex held while the worker's callback may need
// queueMutex to enable collection; with one mutex for both, that join would never end.
struct AppState {
    std::mutex queueMutex;  // also orders enabling against LogEvent, so none is stranded
    std::atomic<bool> enabled{false};
    std::vector<std::string> queued;

    // Read when the worker runs, not when the check is requested.
    std::atomic<DependencyStatus> forcedStatus{DependencyStatus::Available};

    std::mutex workerMutex;
    std::thread worker;

    // The worker may still log at exit, when the destructor joins it: make the
    // logs' state older than this, so that it is destroyed after it.
    AppState() {
        (void)Debug::Warnings();
        (void)AnalyticsLog::Events();
    }

    void JoinWorker() {
        std::lock_guard lock(workerMutex);
        if (worker.joinable()) worker.join();
    }

    ~AppState() { JoinWorker(); }
};

AppState& State() {
    static AppState state;
    return state;
}

void WriteNamed(std::string_view name) {
    AnalyticsLog::Write("app", "named", {{"name", name}});
}

StaticReset reset{[] {
    auto& s = State();
    // Join before taking queueMutex: the callback may be waiting for that mutex, and a callback
    // finishing later could enable collection again after the reset.
    s.JoinWorker();
    std::lock_guard lock(s.queueMutex);
    s.enabled = false;
    s.queued.clear();
    s.forcedStatus = DependencyStatus::Available;
}};
}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

void AppAnalyticsService::LogEvent(std::string_view name) {
    auto& s = State();
    std::lock_guard lock(s.queueMutex);
    if (s.enabled) {
        WriteNamed(name);
    } else if (s.queued.size() < kMaxQueued) {
        // Copies the name, as the caller's view may not outlive the call. When full, the oldest
        // 1000 names stay and the new one is dropped.
        s.queued.emplace_back(name);
    }
}

void AppAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.queueMutex);
    s.enabled = enabled;
    if (!enabled) return;
    // The lock is held throughout, so an event logged meanwhile waits and lands after the queued
    // ones.
    for (const auto& name : s.queued) WriteNamed(name);
    s.queued.clear();
}

bool AppAnalyticsService::IsAnalyticsCollectionEnabled() {
    return State().enabled;
}

std::size_t AppAnalyticsService::QueuedEventCount() {
    auto& s = State();
    std::lock_guard lock(s.queueMutex);
    return s.queued.size();
}

void AppAnalyticsService::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> callback) {
    auto& s = State();
    std::lock_guard lock(s.workerMutex);
    // Assigning to a thread that is still joinable ends the process, so the caller first waits out
    // the previous check and its callback.
    if (s.worker.joinable()) s.worker.join();
    s.worker = std::thread([callback = std::move(callback), &s] {
        // Nothing to fetch on this platform: the check only reports the status.
        const DependencyStatus status = s.forcedStatus;
        if (!callback) return;
        // An exception leaving a thread's function would terminate the program.
        try {
            callback(status);
        } catch (const std::exception& e) {
            Debug::Log(std::string("App analytics: dependency callback failed: ") + e.what());
        }
    });
}

void AppAnalyticsService::PrepareAsync() {
    CheckAndFixDependenciesAsync([](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            SetAnalyticsCollectionEnabled(true);
            Debug::Log("App analytics: dependencies available, collection enabled");
        } else {
            Debug::Log(std::string("App analytics: could not resolve all dependencies: ") +
                       std::string(DependencyStatusName(status)));
        }
    });
}

void AppAnalyticsService::Shutdown() {
    State().JoinWorker();
}

void AppAnalyticsService::SetDependencyStatusForTesting(DependencyStatus status) {
    State().forcedStatus = status;
}
