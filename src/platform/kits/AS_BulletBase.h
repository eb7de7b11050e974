#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

class AS_HitReceiver;

// The bullet kit's bullet. Each frame it tests the stretch it travelled since
// the last frame with one ray (RayShoot): the first collider on the way is its
// hit. A bullet with Speed above 0 flies itself along its forward direction
// with the scene's wind; with Speed 0 something else moves it. It hits once.
class AS_BulletBase : public Component {
  public:
    float Speed = 0.0f;      // units per second of its own flight (0: moved by others)
    float HitForce = 50.0f;  // scales the velocity handed to the damage
    float LifeTime = 5.0f;   // a flying bullet is destroyed after this (scaled time)
    bool RealTime = false;   // own flight on real time
    int HitLayers = Physics::AllLayers;
    glm::vec3 Wind{0.0f};           // from the scene's environment when created
    glm::vec3 shootingPoint{0.0f};  // where it was created
    bool hasHit = false;
    int HitCount = 0;  // the kit's hit counting
    std::string lastHitName;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The kit's hit test for the stretch from..to; the game's hook runs inside.
    void RayShoot(const glm::vec3& from, const glm::vec3& to);

  protected:
    // The game's hook: after the hit receiver's OnHit, before the kit's own counting.
    virtual void OnRayHit(const RaycastHit&) {}

  private:
    glm::vec3 last_{0.0f};  // where the last test ended
    bool tracking_ = false;
    double age_ = 0;  // of its own flight, on the flight's clock
    bool expired_ = false;
};
