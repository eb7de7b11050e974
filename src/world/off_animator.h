#pragma once
#include "platform/core/Component.h"

// Switches off the animator beside it, from an animation event or a control.
class off_animator : public Component {
  public:
    void off_anim();
};
