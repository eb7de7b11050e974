#pragma once
#include <string_view>

// Design events kept in the debug log only (no service sees them), with spaces
// made underscores so each is one token for log searches.
class CustomAnalytics {
  public:
    CustomAnalytics() = delete;

    static void logDesignEvent(std::string_view eventName);
};
