#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// The scene's wind for the bullet kit's bullets.
class AS_Environment : public Component {
  public:
    glm::vec3 WindSpeed{0.0f};
};
