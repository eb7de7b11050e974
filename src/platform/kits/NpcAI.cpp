/*
 * Decides each frame what an NPC does, from its flat distance to the player: flee or attack within
 * attackRange, pursue within lookRange, otherwise roam. Update picks the branch and mode_ carries
 * the choice between frames, so that a flight, pursuit or rest can continue. Movement goes through
 * the NavMeshAgent, while the pose comes mostly from the ground speed measured between two
 * updates. During an attack attackFinished is false, which holds back new decisions until the
 * Attack sequence sets it again.
 */
#include "platform/kits/NpcAI.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace {
constexpr float kStill = 0.05f;        // units per second below which it stands
constexpr float kRunPace = 1.25f;      // times walkSpeed: faster than this shows as running
constexpr float kArrive = 0.25f;       // beyond the agent's stopping distance
constexpr float kReplan = 0.5f;        // a pursued player moved this far: head for the new place
constexpr float kLeash = 1.25f;        // times lookRange: a pursuit gives up beyond it
constexpr float kStuckSeconds = 3.0f;  // no headway this long: take the goal as reached
constexpr float kFleeFarther = 10.0f;  // beyond attackRange: where a flight without refuge ends

float Flat(const glm::vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}
}  // namespace

void NpcAI::Awake() {
    if (!agent) agent = gameObject()->GetComponent<NavMeshAgent>();
    if (!animator) animator = gameObject()->GetComponent<Animator>();
}

// The centre of later wandering, so moving the NPC afterwards does not move its wander area.
void NpcAI::Start() {
    home_ = transform().Position();
}

void NpcAI::SetAnimState(int state) {
    if (Animator* a = animator.Get()) a->SetInteger("AnimState", state);
}

int NpcAI::NextWaypoint(int index, int count, bool jeep) {
    if (count <= 0) return -1;
    // On a route of 4, index 2 gives 3, and 3 gives 0, or 1 for a jeep. A negative index also
    // takes the wrap below.
    if (index >= 0 && index + 1 < count) return index + 1;
    return jeep && count > 1 ? 1 : 0;
}

GameObject* NpcAI::Waypoint(int index) {
    WaypointGroup* group = wayPointGroup.Get();
    if (!group || index < 0 || static_cast<size_t>(index) >= group->wayPoints.size())
        return nullptr;
    return group->wayPoints[static_cast<size_t>(index)].Get();
}

bool NpcAI::Arrived() const {
    const NavMeshAgent* legs = agent.Get();
    // Without a path the remaining distance says nothing about the goal, so that counts as not
    // arrived.
    return legs && legs->hasPath() && legs->remainingDistance() <= legs->stoppingDistance + kArrive;
}

void NpcAI::GoTo(const glm::vec3& at, float pace) {
    NavMeshAgent* legs = agent.Get();
    if (!legs) return;
    speed = pace;
    // speed keeps the unscaled pace; only the agent gets the scaled one, so a speedAmount of 0
    // holds it still without losing its path.
    legs->speed = pace * speedAmount;
    legs->isStopped = false;
    glm::vec3 gap = legs->destination() - at;
    // Keeps the current path while the goal has moved no more than 0.5 units, sparing a path
    // search each frame. Squared lengths are compared.
    if (!legs->hasPath() || glm::dot(gap, gap) > kReplan * kReplan) legs->SetDestination(at);
}

void NpcAI::Pursue(const glm::vec3& at, float distance) {
    mode_ = Mode::Pursue;
    GoTo(at, distance < runRange ? runSpeed : walkSpeed);
}

void NpcAI::Roam(float dt) {
    NavMeshAgent* legs = agent.Get();
    if (!legs || !legs->enabled()) return;
    WaypointGroup* group = wayPointGroup.Get();
    // Fills a group that has children but no list yet, before its count is taken.
    if (group && group->wayPoints.empty() && group->gameObject()->childCount() > 0) group->Fill();
    const int count = group ? static_cast<int>(group->wayPoints.size()) : 0;
    if (count == 0 && !(wanderRadius > 0)) {
        if (mode_ != Mode::Idle) legs->isStopped = true;
        mode_ = Mode::Idle;
        return;
    }
    if (mode_ == Mode::Rest) {
        legs->isStopped = true;
        rest_ -= dt;
        if (rest_ > 0) return;
        // The route moves on when the rest ends, not on arrival. Clearing roaming_ does the same
        // for a wanderer: it draws a new target below.
        if (count > 0) currentWaypoint = NextWaypoint(currentWaypoint, count, jeep_);
        roaming_ = false;
    }
    mode_ = Mode::Roam;
    glm::vec3 goal = roamTarget_;
    if (count > 0) {
        if (currentWaypoint < 0 || currentWaypoint >= count) {
            if (!warned_)
                Debug::Warn("NpcAI: " + gameObject()->Path() + " has no waypoint " +
                            std::to_string(currentWaypoint) + "; starting again from 0");
            warned_ = true;
            currentWaypoint = 0;
        }
        GameObject* point = Waypoint(currentWaypoint);
        if (!point) {
            if (!warned_)
                Debug::Warn("NpcAI: waypoint " + std::to_string(currentWaypoint) + " of " +
                            group->gameObject()->Path() + " is gone; skipping it");
            warned_ = true;
            // Moves one step and waits for the next frame, so a route whose waypoints are all gone
            // cannot loop here.
            currentWaypoint = NextWaypoint(currentWaypoint, count, jeep_);
            return;
        }
        goal = point->transform.Position();
    } else if (!roaming_) {
        const float angle = glm::radians(Random::Range(0.0f, 360.0f));
        // The root spreads targets evenly over the disc: a value of 0.25 gives half the radius,
        // and that inner circle holds a quarter of the area.
        const float reach = wanderRadius * std::sqrt(Random::value());
        roamTarget_ = home_ + glm::vec3(std::sin(angle), 0, std::cos(angle)) * reach;
        roaming_ = true;
        goal = roamTarget_;
    }
    GoTo(goal, walkSpeed);
}

void NpcAI::Update() {
    const double step = Time::deltaTime();
    if (!(step > 0)) return;  // time stands: no decision, and the pose stays
    const auto dt = static_cast<float>(step);
    const glm::vec3 here = transform().Position();
    // The first update has no earlier position, so its pace would be false; measured keeps it out
    // of the pose and the stuck timer.
    const bool measured = placed_;
    const float pace = measured ? Flat(here - lastPosition_) / dt : 0.0f;
    lastPosition_ = here;
    placed_ = true;
    // Puts back the speedAmount saved when the attack began, before any branch below uses it for
    // the agent's speed.
    if (restoreAmount_ && attackFinished) {
        speedAmount = heldAmount_;
        restoreAmount_ = false;
    }

    GameObject* target = player.Get();
    NavMeshAgent* legs = agent.Get();
    glm::vec3 toPlayer{0.0f};
    // Without a player the distance stays infinite, so the range tests fail and the NPC roams;
    // target is therefore set wherever sees is true.
    float distance = std::numeric_limits<float>::infinity();
    if (target) {
        toPlayer = target->transform.Position() - here;
        toPlayer.y = 0.0f;
        distance = Flat(toPlayer);
    }
    if (distance < attackRange) {
        if (should_run && legs && legs->enabled()) {
            const bool fleeing = mode_ == Mode::Flee;
            mode_ = Mode::Flee;
            speed = runSpeed;
            legs->speed = runSpeed * speedAmount;
            legs->isStopped = false;
            if (GameObject* refuge = new_point.Get()) {
                // Asked again only when the refuge moved: a new way costs a search.
                const glm::vec3 to = refuge->transform.Position();
                if (!fleeing || glm::distance(legs->destination(), to) > kReplan)
                    legs->SetDestination(to);
            } else if (distance > 0.01f && (!fleeing || Arrived())) {
                // No refuge: straight away from the player, out of reach.
                legs->SetDestination(here - toPlayer / distance * (attackRange + kFleeFarther));
            }
            SetAnimState(2);
            return;
        }
        if (!attackFinished) return;
        if (distance > 0.01f) transform().LookAt(here + toPlayer);
        if (Time::time() >= attackTime) {
            // A pursuer goes on with its pursuit after the blow.
            mode_ = lookRange > 0 ? Mode::Pursue : Mode::Idle;
            // Must be saved before the routine starts, since the routine may change speedAmount.
            heldAmount_ = speedAmount;
            restoreAmount_ = true;
            StartCoroutine(Attack());
            return;
        }
        if (legs && mode_ == Mode::Pursue) legs->isStopped = true;  // stands its ground
    } else {
        if (!attackFinished) return;
        const bool sees =
            !should_run && lookRange > 0 &&
            (distance < lookRange || (mode_ == Mode::Pursue && distance < lookRange * kLeash));
        if (sees && legs && legs->enabled()) {
            Pursue(target->transform.Position(), distance);
        } else {
            // Coming back from a chase or flight, a wanderer needs a new target; a patrol resumes
            // at its currentWaypoint.
            if (mode_ == Mode::Pursue || mode_ == Mode::Flee) {
                mode_ = Mode::Roam;
                roaming_ = false;
                stuck_ = 0.0f;
            }
            Roam(dt);
            // An agent that makes no headway (blocked, or a goal off the mesh)
            // takes its goal as reached, so a patrol never hangs.
            stuck_ = mode_ == Mode::Roam && measured && pace < kStill ? stuck_ + dt : 0.0f;
            if (mode_ == Mode::Roam && (Arrived() || stuck_ > kStuckSeconds)) {
                mode_ = Mode::Rest;
                rest_ = delay_;
                stuck_ = 0.0f;
                if (legs) legs->isStopped = true;
            }
        }
    }
    // With walkSpeed 2, a pace above 2.5 shows as running, above 0.05 as walking, and less as
    // standing.
    if (measured) SetAnimState(pace > walkSpeed * kRunPace ? 2 : pace > kStill ? 1 : 0);
}

void NpcAI::OnDisable() {
    // Hiding the object ended a running attack: let the next one start.
    if (gameObject() && !gameObject()->activeInHierarchy()) attackFinished = true;
}

void NpcAI::References(RefVisitor& v) {
    v(player);
    v(agent);
    v(animator);
    v(voice);
    v(new_point);
    v(wayPointGroup);
}

Sequence NpcAI::Attack() {
    attackFinished = false;
    FireAttack();
    co_await WaitForSeconds(ShootDelay);
    attackTime = static_cast<float>(Time::time()) + 2.0f;
    attackFinished = true;
}
