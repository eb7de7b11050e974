#pragma once
#include "platform/core/Component.h"

// The hint hand on the zoom slider: shown until the player zooms.
class hand_handler : public Component {
  public:
    Ref<GameObject> hand;

    void OnEnable() override;
    void References(RefVisitor& v) override { v(hand); }

    void hand_off();
    void hand_on();  // only while the slider is back at 0
};
