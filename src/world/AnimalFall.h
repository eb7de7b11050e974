#pragma once
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "world/AnimalGait.h"

// The dead body's fall: from the pose it was given, the legs give way, the body
// sinks and rolls onto its side, and it lies there.
class AnimalFall : public Component {
  public:
    AnimalGait::Joint body;
    std::array<AnimalGait::Joint, AnimalGait::kLegs> upper, lower;
    float lying = 0.4f;     // the body's height on its side, body units
    float duration = 1.2f;  // seconds of game time
    float side = 1.0f;      // +1 rolls onto the left flank, -1 the right

    void Start() override;
    void Update() override;
    void References(RefVisitor& v) override;
    float progress() const { return t_ / duration; }

  private:
    float t_ = 0;
    glm::vec3 fromPosition_{0.0f};
    glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::array<glm::quat, AnimalGait::kLegs> fromUpper_{}, fromLower_{};
};
