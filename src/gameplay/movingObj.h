#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"

// The slow-motion bullet's flight: game time frozen, real-time flight, the
// view handed over near the target, and the killing damage.
class movingObj : public Component {
  public:
    static inline std::shared_ptr<movingObj> instance;
    Ref<GameObject> particles_new;
    bool perspective_view = false;
    Ref<GameObject> animal;
    float speed = 5.0f;
    glm::vec3 my_transform{0.0f};
    bool stop_ = false;
    bool dead_stop_ = false;

    void OnEnable() override;
    void Update() override;
    void dead_();
    void References(RefVisitor& v) override;

  private:
    void ReachAimPoint(const glm::vec3& from, const glm::vec3& point);
    bool destroyQueued_ = false;
    static inline StaticReset reset_{[] { instance.reset(); }};
};
