#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Text.h"

class GameObject;
class movingObj;

// The aim component: its Shootpoint is the aim origin, its forward the aim.
// Each frame it finds the animal under the crosshair, aims the slow-motion
// bullet at it and colours the crosshair.
class AutoFire : public Component {
  public:
    static inline std::shared_ptr<AutoFire> instance;

    Ref<GameObject> Shootpoint;
    Ref<Text> tag_name;      // cleared to " " every frame
    Ref<GameObject> guns;    // carries the gun
    Ref<GameObject> player;  // distances are measured from it
    float distance_ = 0;
    Ref<GameObject> complete_, fail_, pause_;  // kept, not used

    void Awake() override;
    void Update() override;
    void References(RefVisitor& v) override;

  private:
    // The slow-motion bullet template's flight, or null.
    movingObj* SlowMotionBullet() const;
    static inline StaticReset reset_{[] { instance.reset(); }};
};
