#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// On a loading object: its banners go while it is up.
class banner_off : public Component {
  public:
    Ref<GameObject> loading_;  // carries the ShowAds whose banner is hidden

    void OnEnable() override;
    void References(RefVisitor& v) override;
};
