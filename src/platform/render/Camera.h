#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

// A perspective view from its object's placement, looking along +Z. The window
// draws through the enabled camera on an active object with the highest depth
// (the later one in the scene on a tie).
class Camera : public Component {
  public:
    enum class Filter { None, NightVision };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 2000.0f;
    int depth = 0;
    Filter filter = Filter::None;  // a look over the whole view

    // The world point under a viewport point: x and y in [0, 1] from the bottom
    // left, z the distance in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // The same for a screen point in pixels (Screen::width x Screen::height).
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

    // The view the window draws through: the enabled camera on an active object
    // of the scene with the highest depth, the later one in the scene's order on
    // a tie (roots in order, each depth first); null when there is none.
    static Camera* Active();
};
