#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// The shooter kit's health component: health, the damage operation, the
// dead-body swap and what a kill scores. Each frame, while health is below 1,
// it runs the death step, which the game supplies (Dead).
class DamageManagerBase : public Component {
  public:
    int hp = 100;
    bool IsPlayer = false;
    std::vector<Ref<GameObject>> deadbody;  // templates of the dead body
    float DeadBodyLifeTime = 10.0f;
    int GiveScore = 10;
    float distancedamage = 0.0f;  // distance of the last damaging shot
    std::string deadsuffix;       // suffix of the last damaging hit
    glm::vec3 lastVelocity{0.0f};
    Ref<GameObject> lastHit;  // object of the last damaging hit

    // Lowers hp by damage while hp is above 0, recording the hit.
    void ApplyDamage(int damage, const glm::vec3& velocity, GameObject* hitObject, float distance,
                     const std::string& suffix);
    void Update() override;
    void References(RefVisitor& v) override;

  protected:
    virtual void Dead() {}
    // Puts a random dead body where this object stands, in its pose, gone after
    // DeadBodyLifeTime. Null without templates.
    GameObject* SpawnDeadBody();
};
