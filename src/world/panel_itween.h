#pragma once
#include <glm/vec3.hpp>
#include <optional>

#include "platform/core/Component.h"
#include "platform/kits/Tween.h"

// A gentler pulse for panels: to 1.02 on x and y over 0.35 s, linear, back and
// forth, on real time. Its fields are scene data the pulse does not read.
class panel_itween : public Component {
  public:
    float x = 0.0f;
    float y = 0.0f;
    float time_ = 0.0f;
    TweenEase easetype = TweenEase::Linear;

    void OnEnable() override;

  private:
    std::optional<glm::vec3> startScale_;
};
