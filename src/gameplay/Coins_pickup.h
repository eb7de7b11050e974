#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// A coin lying in the level: the player's touch adds amount_ to the running
// pickup total, plays the effect and removes the coin.
class Coins_pickup : public Component {
  public:
    int amount_ = 0;
    Ref<GameObject> paricles_;  // pickup effect

    void OnTriggerEnter(Collider& other) override;
    void References(RefVisitor& v) override;

  private:
    bool collected_ = false;  // the coin lingers 0.1 s; a second contact must not pay again
};
