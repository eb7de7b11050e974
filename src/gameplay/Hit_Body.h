#pragma once
#include <memory>

#include "gameplay/DamageManager.h"
#include "platform/core/StaticState.h"
#include "platform/kits/AS_HitReceiver.h"

// A body part of an animal: damage and praise by the part's tag.
class Hit_Body : public AS_HitReceiver {
  public:
    static inline std::shared_ptr<Hit_Body> instance;  // the receiver that became active last
    float DamageMult = 1.0f;
    Ref<DamageManager> damageManage;  // looked up under the root when empty

    void OnEnable() override;
    void Start() override;
    void OnHit(const RaycastHit& hit, AS_BulletBase& bullet) override;
    void References(RefVisitor& v) override;

  private:
    static inline StaticReset reset_{[] { instance.reset(); }};
};
