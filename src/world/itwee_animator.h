#pragma once
#include <glm/vec3.hpp>
#include <optional>

#include "platform/core/Component.h"
#include "platform/kits/Tween.h"

class GameObject;

// A pulse of its object's scale, from where it stood when first shown to 1.1
// on x and y and back, 0.4 s each way, on real time: it keeps going in pauses.
class itwee_animator : public Component {
  public:
    void OnEnable() override;

    // Starts the pulse to (x, y) on object's runner, from the scale it had when
    // first pulsed: shown again, a panel pulses as it did, not from mid-pulse.
    static void Pulse(GameObject& object, std::optional<glm::vec3>& from, float x, float y,
                      float seconds);

  private:
    std::optional<glm::vec3> startScale_;
};
