#pragma once
#include <string>

#include "platform/core/Signal.h"
#include "platform/core/StaticState.h"
#include "platform/kits/DamageManagerBase.h"
#include "platform/physics/Physics.h"

// Health of an animal or of the player, with the game's death step: an
// animal's death counts an objective (or respawns in free hunting); the
// player's death fails the level once.
class DamageManager : public DamageManagerBase {
  public:
    void AfterDead(const std::string& suffix);
    // Lowers hp by amount straight away (no hit recorded), stopping at the
    // lowest health rather than wrapping round.
    void Wound(int amount);

    // The object a hit counts against. An animal is the nearest ancestor of the
    // collider (or the collider's object) that carries a DamageManager, so an
    // animal placed under a level object can still be hit; anything else is
    // the topmost ancestor. Null without a hit.
    static GameObject* HitRoot(const RaycastHit& hit);
    static GameObject* HitRoot(GameObject* hitObject);

    // An animal's death in free hunting asks for the next animal. The spawner
    // lives in the world, which the kill path does not see: the scene wires it.
    static inline Signal<void()> onFreeHuntingDeath;

  protected:
    void Dead() override;

  private:
    bool failed_ = false;  // the player's death has failed the level
    static inline StaticReset reset_{[] { onFreeHuntingDeath.Clear(); }};
};
