#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

// Notification texts a scene may carry; nothing reads them.
class NotificationScript : public Component {
  public:
    std::vector<std::string> Notifications;
};
