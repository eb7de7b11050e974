#pragma once
#include <string_view>

// Stand-in for the engine's own analytics: custom events by name go to
// AnalyticsLog as service "engine". Always on; nothing to set up.
class EngineAnalyticsService {
  public:
    static void CustomEvent(std::string_view name);
};
