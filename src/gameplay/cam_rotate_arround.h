#pragma once
#include "platform/core/Component.h"

// Circles its object around a target about the world vertical. Runs on real time,
// so a result view keeps turning while the game is paused.
class cam_rotate_arround : public Component {
  public:
    float value = 0.0f;  // degrees per second
    Ref<GameObject> target;

    void Update() override;
    void References(RefVisitor& v) override;
};
