/*
 * Turns viewport and pixel points into world points and picks the camera to draw through. The
 * pixel version divides by the screen size and hands over to the viewport version, which scales
 * the view's half extents by the distance in front of the camera.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/services/Screen.h"

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float aspect =
        Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height)
                           : 1.0f;
    // With a field of view of 60 degrees and z = 10 this is tan(30°) * 10, about 5.77, so viewport
    // y = 1 lies 5.77 above the view axis and y = 0 as far below.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * viewport.z;
    const float halfWidth = halfHeight * aspect;
    const glm::vec3 local{(viewport.x * 2.0f - 1.0f) * halfWidth,
                          (viewport.y * 2.0f - 1.0f) * halfHeight, viewport.z};
    // The view is not scaled with its object (a zero scale would make it NaN).
    return transform().Position() + transform().Rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const float w = Screen::width > 0 ? static_cast<float>(Screen::width) : 1.0f;
    const float h = Screen::height > 0 ? static_cast<float>(Screen::height) : 1.0f;
    return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

Camera* Camera::Active() {
    Camera* best = nullptr;
    for (GameObject* root : World::Get().Roots())
        root->Walk(
            [&](GameObject& o) {
                for (Camera* c : o.GetComponents<Camera>())
                    if (c->enabled() && (!best || c->depth >= best->depth)) best = c;
            },
            false);
    return best;
}
