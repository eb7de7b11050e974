/*
 * Carries the result of the dependency check into the frame loop. Awake starts the check, its
 * callback stores the result in a shared atomic, and Update polls that until it can log the
 * outcome once.
 */
#include "frontend/AppAnalyticsStartup.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/sdk/AppAnalyticsService.h"

void AppAnalyticsStartup::Awake() {
    AppAnalyticsService::CheckAndFixDependenciesAsync([status = status_](DependencyStatus result) {
        if (result == DependencyStatus::Available)
            AppAnalyticsService::SetAnalyticsCollectionEnabled(true);
        // Stored last, so when Update sees Available the call that switches collection on has
        // already been made.
        status->store(static_cast<int>(result));
    });
}

void AppAnalyticsStartup::Update() {
    if (reported_) return;
    const int result = status_->load();
    if (result == kPending) return;
    reported_ = true;
    const auto status = static_cast<DependencyStatus>(result);
    if (status == DependencyStatus::Available)
        Debug::Log("App analytics: dependencies available, collection enabled");
    else
        Debug::Log("App analytics: could not resolve all dependencies: " +
                   std::string(DependencyStatusName(status)));
}
