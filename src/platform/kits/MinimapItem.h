#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// The minimap kit's icon for one object.
class MinimapItem : public Component {
  public:
    bool iconShown = true;
    // Removes the icon; with destroy set the item component goes too.
    void DestroyItem(bool destroy);
};
