#pragma once
#include "platform/core/Component.h"

// On the player rig: while the player rides the safari jeep, the rig's own
// character controller is shrunk and switched off, so it neither walks nor
// falls nor catches on the jeep it sits in.
class for_jeep_pos : public Component {
  public:
    void OnEnable() override;
};
