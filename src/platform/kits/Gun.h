#pragma once
#include "platform/Component.h"

// The shooter kit's gun. Zooming is on while the scope view is up.
class Gun : public Component {
  public:
    bool Zooming = false;
};
