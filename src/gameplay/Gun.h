#pragma once
#include <glm/glm.hpp>

#include "platform/kits/GunBase.h"

// The rifle as the game has it: the kit gun with the game's shot (aim ray per
// pellet, the 100-damage kill, the last animal's slow-motion finisher) and its
// zoom, reload and scope steps.
class Gun : public GunBase {
  public:
    void Shoot() override;
    void Zoom() override;
    void ZoomDelta(int step) override;
    void ZoomToggle() override;
    void Reload() override;

    // (Offset.x + a, Offset.y + b, c) * 0.001, each of a, b, c drawn in [-Spread, Spread).
    glm::vec3 SpreadVector() const;

  protected:
    void ScopeDisplay() override;

  private:
    void Pellet();
    void StartFinisher(GameObject& animal, const Transform& shootpoint);
    void EjectShell();

    Ref<GameObject> finisher_;       // the slow-motion bullet this gun launched last
    bool finisherThisShot_ = false;  // one finisher per shot, however many pellets
    long lastAttempt_ = -2;          // frame of the last shot attempt
};
