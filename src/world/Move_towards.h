#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"

// An animal that walks a loop of waypoints, resting 5 s of game time at each.
class Move_towards : public Component {
  public:
    std::vector<Ref<GameObject>> target;  // the waypoints, hidden markers
    float speed = 0;
    bool CanMove = true;
    int32_t current_point = 0;
    Ref<Animator> my_animator;
    float sound_time = 0;

    static constexpr float kPause = 5.0f;

    void OnEnable() override;
    void Update() override;
    void References(RefVisitor& v) override;

  private:
    Sequence Pause();
};
