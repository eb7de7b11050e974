#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/StaticState.h"

// The aim component: its Shootpoint is the aim origin, its forward the aim.
class AutoFire : public Component {
  public:
    static inline std::shared_ptr<AutoFire> instance;

    Ref<GameObject> Shootpoint;
    Ref<GameObject> guns;    // carries the gun
    Ref<GameObject> player;  // distances are measured from it
    float distance_ = 0;

    void Awake() override;
    void References(RefVisitor& v) override;

  private:
    static inline StaticReset reset_{[] { instance.reset(); }};
};
