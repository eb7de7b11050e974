#pragma once
#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/kits/WaypointGroup.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/Animator.h"

// The NPC AI kit's character. Left to itself it patrols its waypoint group
// (pausing delay_ at each) or, without one, wanders around where it started;
// a player within lookRange is watched and pursued, within attackRange
// attacked, or, with should_run, fled from towards new_point at runSpeed.
// The attack routine is the game's (Attack). Nothing moves while time stands.
class NpcAI : public Component {
  public:
    Ref<GameObject> player;            // who is watched and attacked
    Ref<NavMeshAgent> agent;           // found on the object when empty
    Ref<Animator> animator;            // found on the object when empty
    Ref<AudioSource> voice;            // taunt sound
    Ref<GameObject> new_point;         // where a should_run animal flees to
    Ref<WaypointGroup> wayPointGroup;  // its patrol; none: it wanders or stands
    float attackRange = 8.0f;
    float lookRange = 0.0f;     // 0: it never pursues
    float runRange = 15.0f;     // a pursuit runs from this near, walks from farther
    float wanderRadius = 0.0f;  // 0: without waypoints it stands where it is
    float delay_ = 2.0f;        // seconds of rest at each waypoint
    bool jeep_ = false;         // after the last waypoint go on from waypoint 1, not 0
    int currentWaypoint = 0;
    float walkSpeed = 2.0f;
    float runSpeed = 6.0f;
    float speed = 2.0f;        // the speed it moves at now
    float speedAmount = 1.0f;  // scales speed
    float ShootDelay = 0.5f;   // seconds between the blow and the hit overlay
    float shotDuration = 0.5f;
    bool cancelTauntOnAttack = true;
    bool should_run = false;
    bool attackFinished = true;
    float attackTime = 0.0f;  // game time before which no new attack starts
    int AttacksFired = 0;     // the kit's attack component

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void References(RefVisitor& v) override;

    // The waypoint after `index` on a route of `count`: forward, then back to 0,
    // or to 1 for a jeep_ route. -1 for an empty route.
    static int NextWaypoint(int index, int count, bool jeep);

  protected:
    // The attack routine, a timed sequence on game time.
    virtual Sequence Attack();
    // The kit's attack component: the blow itself.
    void FireAttack() { ++AttacksFired; }
    void SetAnimState(int state);

  private:
    enum class Mode { Idle, Roam, Rest, Pursue, Flee };
    void Roam(float dt);
    void Pursue(const glm::vec3& at, float distance);
    void GoTo(const glm::vec3& at, float pace);
    GameObject* Waypoint(int index);  // a present waypoint of the route, or null
    bool Arrived() const;

    Mode mode_ = Mode::Idle;
    float rest_ = 0.0f;  // seconds of rest left
    glm::vec3 home_{0.0f};
    glm::vec3 roamTarget_{0.0f};
    bool roaming_ = false;  // roamTarget_ is set
    bool warned_ = false;   // the route's missing waypoint was logged
    float heldAmount_ = 1.0f;
    bool restoreAmount_ = false;  // an attack zeroed speedAmount
    float stuck_ = 0.0f;          // seconds without headway on a patrol
    glm::vec3 lastPosition_{0.0f};
    bool placed_ = false;  // lastPosition_ is set
};
