#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// Gives its renderer the material of the environment shown: child 0 of env is
// the jungle scenery, child 1 the snow.
class for_reflection_prob : public Component {
  public:
    Ref<GameObject> env;
    std::string jungle;  // materials
    std::string snow;

    void Start() override;
    void References(RefVisitor& v) override { v(env); }
};
