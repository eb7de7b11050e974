#pragma once
#include <glm/vec2.hpp>

#include "gameplay/OrbitCamera.h"
#include "platform/core/Component.h"

// Drags an orbit camera with the primary mouse button: a drag across the full
// screen height turns it a full circle.
class CameraMouseInput : public Component {
  public:
    Ref<OrbitCamera> _cam;
    glm::vec2 _prevMousePos{0.0f};

    void Awake() override;
    void Update() override;
    void References(RefVisitor& v) override;
};
