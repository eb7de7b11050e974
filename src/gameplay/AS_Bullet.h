#pragma once
#include "platform/kits/AS_BulletBase.h"

// The slow-motion bullet's hit test, with the game's hook: praise text, the
// bullet's after-hit look, and the HUD back two seconds later.
class AS_Bullet : public AS_BulletBase {
  public:
    void wait_for_kill();

  protected:
    void OnRayHit(const RaycastHit& hit) override;
};
