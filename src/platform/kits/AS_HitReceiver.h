#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

class AS_BulletBase;

// The bullet kit's hit receiver, on a collider: the bullet calls OnHit when it
// hits that collider. The kit's own handling plays the hit sound and leaves
// the hit effect at the point.
class AS_HitReceiver : public Component {
  public:
    std::string Suffix;
    std::string HitSound;   // played on the object's AudioSource, when it has one
    Ref<GameObject> HitFX;  // template left at the hit point
    int Hits = 0;

    virtual void OnHit(const RaycastHit& hit, AS_BulletBase& bullet);
    void References(RefVisitor& v) override { v(HitFX); }

  protected:
    void KitHit(const RaycastHit& hit);
};
