/*
 * Passes each message on unchanged to the platform's debug log.
 */
#include "ads/Logging.h"

#include "platform/core/Debug.h"

void Logging::Log(const std::string& message) {
    Debug::Log(message);
}
