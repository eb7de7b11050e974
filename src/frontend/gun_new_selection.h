#pragma once
#include "platform/core/Component.h"
#include "platform/core/StaticState.h"

// The gun shop's carousel. Its position is the chosen gun for the process.
class gun_new_selection : public Component {
  public:
    static inline int counter = 0;

  private:
    static inline StaticReset reset_{[] { counter = 0; }};
};
