#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

// A perspective view from its object's placement, looking along +Z.
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;

    // The world point under a viewport point: x and y in [0, 1] from the bottom
    // left, z the distance in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // The same for a screen point in pixels (Screen::width x Screen::height).
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
};
