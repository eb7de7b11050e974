#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

// A steady spin about the vertical axis, 100 degrees a second of game time.
class Rotate : public Component {
  public:
    glm::vec3 angle{0.0f};  // Euler angles, degrees

    void Start() override;
    void Update() override;
};
