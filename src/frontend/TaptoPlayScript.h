#pragma once
#include "platform/core/Component.h"

// The start screen's tap to play.
class TaptoPlayScript : public Component {
  public:
    void Awake() override;  // the game-analytics service starts with the first screen
    void LoadMenuScene();
};
