#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"

// The minimap kit's icon for one object.
class MinimapItem : public Component {
  public:
    bool iconShown = true;
    // Removes the icon; with destroy set the item component goes too.
    void DestroyItem(bool destroy);

    // The items whose icons show now: enabled on an active object, with the
    // icon not removed. The map reads this list instead of searching the scene.
    static std::vector<MinimapItem*> Shown();

    void OnEnable() override;
    void OnDisable() override;

  private:
    static inline std::vector<Ref<MinimapItem>> live_;
    static inline StaticReset reset_{[] { live_.clear(); }};
};
