#pragma once
#include "platform/kits/NpcAI.h"

// An animal driven by the NPC AI kit, with the game's attack: it stops, plays
// the attack, wounds the player by 30 and shows the red hit overlay.
class AnimalAI : public NpcAI {
  protected:
    Sequence Attack() override;
};
