#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// Plays the tween animations of a panel's parts from their start when it is
// shown (or OnEna is called), and backwards with OnDes.
class Dotween_Handler : public Component {
  public:
    std::vector<Ref<GameObject>> doTweens;  // each carries a TweenAnimation

    void OnEnable() override;
    void OnEna();
    void OnDes();
    void References(RefVisitor& v) override { v(doTweens); }
};
