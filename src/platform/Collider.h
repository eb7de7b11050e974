#pragma once
#include "platform/Component.h"

// A collision volume. A trigger reports contacts through OnTriggerEnter instead of blocking.
class Collider : public Component {
  public:
    bool isTrigger = false;
};
