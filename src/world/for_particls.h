#pragma once
#include "platform/core/Component.h"

// Beside a particle system: while game time is frozen (the slow-motion shot),
// the effect and those below it go on at real-time speed.
class for_particls : public Component {
  public:
    void Update() override;
};
