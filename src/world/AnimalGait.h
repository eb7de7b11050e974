#pragma once
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"

// An animal's procedural rig: joints are child objects (body, neck, head,
// tail, each leg's hip or shoulder and its knee), posed every frame from the
// animator's "AnimState" and the speed the animal really moves at. The step
// cycle advances with the distance travelled, and the swing of a leg is what
// carries its foot one stride, so feet stay planted while they bear weight.
// The hit parts, direct children of the animal, are put where their joints are.
class AnimalGait : public Component {
  public:
    enum Leg { kHindLeft, kForeLeft, kHindRight, kForeRight, kLegs };

    struct Joint {
        Ref<GameObject> object;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // A hit part held at a placement in a joint's space.
    struct Follower {
        Ref<GameObject> part;
        Ref<GameObject> joint;
        glm::vec3 at{0.0f};
    };

    // How the animal goes (lengths in body units, angles in degrees).
    struct Gait {
        bool biped = false;
        bool bounds = false;      // runs in bounds (deer), else a trot
        float walkStride = 1.0f;  // one full cycle of the legs at a walk
        float runStride = 2.0f;   // ... at a run
        float runSpeed = 4.0f;    // body units a second where the stride is longest
        float knee = 35.0f;       // bend of a knee as its foot swings forward
        float bob = 0.03f;        // the body's rise with each step
        float breath = 2.0f;      // the head's slow nod while it stands
        float tailSwing = 10.0f;
        float attackNod = 25.0f;  // the head's lunge in an attack
        float lying = 0.4f;       // the body's height over the ground on its side
    };

    Gait gait;
    Joint body, neck, head, tail;
    std::array<Joint, kLegs> upper, lower;  // a biped has only the hind pair
    std::array<float, kLegs> legLength{};   // hip to foot, for the swing
    std::vector<Follower> followers;
    Ref<Animator> animator;
    // The renderer the aim outline switches, its usual material, and the parts
    // that take the outline while it is switched.
    Ref<Renderer> skin;
    std::string skinMaterial;
    std::vector<Ref<Renderer>> parts;

    // Where the cycle stands, in cycles, and the speed it was last driven at.
    double phase() const { return phase_; }
    float speed() const { return speed_; }

    void Start() override;
    void LateUpdate() override;
    void References(RefVisitor& v) override;

    // Poses the joints for a state (0 idle .. 3 attack) at a speed in body
    // units a second, the cycle at phase and the clock at time: what the frame
    // does, open to a test.
    void Pose(int state, float speed, double phase, double time);
    // Puts the hit parts where their joints are now.
    void Follow();

  private:
    void Outline();

    glm::vec3 last_{0.0f};
    bool placed_ = false;
    double phase_ = 0;
    float speed_ = 0;
    double clock_ = 0;
    bool outlined_ = false;
};
