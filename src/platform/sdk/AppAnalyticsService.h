#pragma once
#include <cstddef>
#include <functional>
#include <string_view>

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableUpdateRequired,
    UnavailableOther,
};

std::string_view DependencyStatusName(DependencyStatus status);  // the enum value's name

// Stand-in for the app-analytics service: named events without parameters go to
// AnalyticsLog as service "app".
//
// Collection starts disabled. Like the real service, events logged while it is
// off are not lost: the service queues them and writes them out, in order, once
// collection is enabled.
//
// The dependency check runs on a worker thread and calls back there; the worker
// is joined by the next check, Shutdown(), a state reset and at process end.
class AppAnalyticsService {
  public:
    static void LogEvent(std::string_view name);

    static void SetAnalyticsCollectionEnabled(bool enabled);  // any thread
    static bool IsAnalyticsCollectionEnabled();
    static std::size_t QueuedEventCount();

    // Not to be called from inside the callback.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> callback);
    // What start-up runs: enables collection when the dependencies are available,
    // and writes a debug line either way.
    static void PrepareAsync();
    static void Shutdown();  // waits for a running check; not from the callback either

    // What the next checks report; Available until set, and after a reset.
    static void SetDependencyStatusForTesting(DependencyStatus status);
};
