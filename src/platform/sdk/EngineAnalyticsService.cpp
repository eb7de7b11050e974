/*
 * Forwards each named custom event straight to the shared analytics log.
 */
#include "platform/sdk/EngineAnalyticsService.h"

#include "platform/sdk/AnalyticsLog.h"

void EngineAnalyticsService::CustomEvent(std::string_view name) {
    AnalyticsLog::Write("engine", "custom", {{"name", name}});
}
