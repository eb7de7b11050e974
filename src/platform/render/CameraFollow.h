#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Camera;

// Keeps the camera on its object looking like source: the same field of view and
// clip planes each frame, after the game's Update has zoomed source. A second
// view of one eye (the night-vision camera beside the gun camera) stays in step.
class CameraFollow : public Component {
  public:
    Ref<Camera> source;

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
    void References(RefVisitor& v) override { v(source); }
};
