#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"

// Chases the scene object named "deer" on real time, so it keeps on while game
// time stands still.
class move_to_target : public Component {
  public:
    static inline std::shared_ptr<move_to_target> instance;  // the last activated
    glm::vec3 target{0.0f};
    Ref<GameObject> target_2;
    float speed = 1;
    float speed2 = 1;
    float step = 0;
    static inline bool go_ = false;
    Ref<GameObject> new_cam;
    Ref<GameObject> old_cam;

    void OnEnable() override;
    void Update() override;
    void References(RefVisitor& v) override;

  private:
    static inline StaticReset reset_{[] {
        instance.reset();
        go_ = false;
    }};
};
