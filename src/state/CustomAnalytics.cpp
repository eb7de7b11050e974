/*
 * Turns an event name into a single log line, working on a copy so the caller's text is untouched;
 * a standard exception while building or logging it becomes a log line instead of reaching the
 * caller.
 */
#include "state/CustomAnalytics.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Debug.h"

void CustomAnalytics::logDesignEvent(std::string_view eventName) {
    // Analytics must never take the game down with it.
    try {
        std::string name(eventName);
        std::replace(name.begin(), name.end(), ' ', '_');
        Debug::Log("Analytics: " + name);
    } catch (const std::exception& e) {
        Debug::Log(std::string("Analytics: Error in Analytics: ") + e.what());
    }
}
