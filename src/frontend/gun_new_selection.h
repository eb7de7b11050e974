#pragma once
#include "platform/core/Component.h"
#include "state/MenuChoices.h"

// The gun shop's carousel. Its position is the chosen gun for the process.
class gun_new_selection : public Component {
  public:
    static inline int& counter = MenuChoices::counter;
};
