#include "world/AnimalGait.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/Time.h"

namespace {

constexpr float kTau = glm::two_pi<float>();
// Below this (body units a second) the animal stands; the legs reach their
// full swing by kMoving, so a stop settles them instead of freezing mid-stride.
constexpr float kStill = 0.05f;
constexpr float kMoving = 0.4f;
// A jump of more than this in one frame is a placement, not a step.
constexpr float kPlacement = 5.0f;

glm::quat Pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

void Set(const AnimalGait::Joint& j, const glm::vec3& position, const glm::quat& rotation) {
    if (GameObject* o = j.object.Get()) {
        o->transform.localPosition = position;
        o->transform.localRotation = rotation;
    }
}
void Turn(const AnimalGait::Joint& j, const glm::quat& by) {
    Set(j, j.restPosition, j.restRotation * by);
}

float Frac(double x) {
    return static_cast<float>(x - std::floor(x));
}

void VisitJoint(RefVisitor& v, AnimalGait::Joint& j) {
    v(j.object);
}

}  // namespace

void AnimalGait::Start() {
    last_ = transform().Position();
    placed_ = true;
}

void AnimalGait::LateUpdate() {
    const float dt = static_cast<float>(Time::deltaTime());
    const glm::vec3 at = transform().Position();
    const float scale = std::max(transform().LossyScale().x, 1e-3f);
    const glm::vec2 step{at.x - last_.x, at.z - last_.z};
    float travelled = glm::length(step) / scale;
    if (!placed_ || !std::isfinite(travelled) || travelled > kPlacement) travelled = 0;
    last_ = at;
    placed_ = true;
    if (dt > 0) {
        speed_ += (travelled / dt - speed_) * std::min(1.0f, dt * 8.0f);
        clock_ += dt;
    }
    // The cycle moves with the ground covered, one stride a cycle: a foot on
    // the ground keeps its place while the body passes over it.
    const float run = std::clamp(speed_ / gait.runSpeed, 0.0f, 1.0f);
    const float stride = gait.walkStride + (gait.runStride - gait.walkStride) * run;
    phase_ += travelled / std::max(stride, 0.05f);
    if (phase_ > 1e6) phase_ -= std::floor(phase_);
    const Animator* a = animator.Get();
    Pose(a ? a->GetInteger("AnimState") : 0, speed_, phase_, clock_);
    Follow();
    Outline();
}

void AnimalGait::Pose(int state, float speed, double phase, double time) {
    const float moving = std::clamp((speed - kStill) / (kMoving - kStill), 0.0f, 1.0f);
    const float run = std::clamp(speed / gait.runSpeed, 0.0f, 1.0f);
    const float stride = gait.walkStride + (gait.runStride - gait.walkStride) * run;
    const bool running = state == 2 || run > 0.6f;
    const float cycle = Frac(phase);
    const float t = static_cast<float>(time);

    // Where in its own cycle each leg is: a four-beat walk (left hind, left
    // fore, right hind, right fore), a trot's diagonal pairs, a bound's pairs
    // of hinds and fores, or a biped's alternate steps.
    std::array<float, kLegs> offset{0.0f, 0.25f, 0.5f, 0.75f};
    if (gait.biped)
        offset = {0.0f, 0.0f, 0.5f, 0.5f};
    else if (running && gait.bounds)
        offset = {0.0f, 0.5f, 0.06f, 0.56f};
    else if (running)
        offset = {0.0f, 0.5f, 0.5f, 0.0f};

    for (int leg = 0; leg < kLegs; ++leg) {
        if (!upper[leg].object) continue;
        const float length = std::max(legLength[leg], 0.05f);
        // Half the stride passes under a foot while it bears weight, so the
        // swing that carries it that far keeps it still on the ground.
        const float swing = std::asin(std::clamp(stride * 0.25f / length, 0.0f, 0.8f));
        const float p = Frac(cycle + offset[leg]);
        float angle, bend;
        if (p < 0.5f) {  // on the ground: from ahead to behind at an even pace
            angle = swing * (1.0f - 4.0f * p);
            bend = 0.0f;
        } else {  // lifted and brought forward
            const float s = (p - 0.5f) * 2.0f;
            angle = -swing * std::cos(glm::pi<float>() * s);
            bend = gait.knee * std::sin(glm::pi<float>() * s);
        }
        Turn(upper[leg], Pitch(-glm::degrees(angle) * moving));
        Turn(lower[leg], Pitch(bend * moving));
    }

    // The body rises over each step; a biped pitches with its steps and a
    // bounding runner rocks fore and aft.
    const float beats = gait.biped ? 2.0f : 4.0f;
    const float rise = gait.bob * moving * std::abs(std::sin(cycle * kTau * beats * 0.5f));
    float pitch = 0.0f;
    if (gait.biped) pitch = 3.0f * moving * std::sin(cycle * kTau * 2.0f);
    if (running && gait.bounds) pitch = 8.0f * moving * std::sin(cycle * kTau);
    Set(body, body.restPosition + glm::vec3(0, rise, 0), body.restRotation * Pitch(pitch));

    // The head: a slow breathing nod at rest, a bob with the steps, a lunge in an attack.
    float nod = gait.breath * std::sin(t * 1.6f) * (1.0f - moving);
    nod += 4.0f * moving * std::sin(cycle * kTau * 2.0f);
    if (state == 3) nod += gait.attackNod * (0.5f - 0.5f * std::cos(t * kTau * 1.2f));
    if (gait.biped) nod -= pitch;  // the head holds level against the body's pitch
    Turn(neck, Pitch(nod));
    Turn(head, Pitch(state == 3 ? -nod * 0.5f : 0.0f));

    // The tail sways with the gait; a biped's stiff tail counters the body's pitch.
    const float sway = gait.tailSwing * (moving * std::sin(cycle * kTau) +
                                         (1.0f - moving) * 0.3f * std::sin(t * 0.9f));
    Turn(tail, Yaw(sway) * Pitch(gait.biped ? -pitch : 0.0f));
}

void AnimalGait::Follow() {
    GameObject* root = gameObject();
    for (const Follower& f : followers) {
        GameObject* part = f.part.Get();
        GameObject* j = f.joint.Get();
        if (!part || !j) continue;
        // The joint's placement in the animal's space, up its short chain.
        glm::vec3 position = f.at;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        for (GameObject* o = j; o && o != root; o = o->parent()) {
            const glm::quat r = o->transform.localRotation.Get();
            position = o->transform.localPosition.Get() + r * position;
            rotation = r * rotation;
        }
        part->transform.localPosition = position;
        part->transform.localRotation = rotation;
    }
}

void AnimalGait::Outline() {
    const Renderer* leader = skin.Get();
    const bool outlined = leader && leader->material != skinMaterial;
    if (outlined == outlined_) return;
    outlined_ = outlined;
    for (const Ref<Renderer>& p : parts)
        if (Renderer* r = p.Get()) r->follow = outlined ? skin : Ref<Renderer>();
}

void AnimalGait::References(RefVisitor& v) {
    VisitJoint(v, body);
    VisitJoint(v, neck);
    VisitJoint(v, head);
    VisitJoint(v, tail);
    for (Joint& j : upper) VisitJoint(v, j);
    for (Joint& j : lower) VisitJoint(v, j);
    for (Follower& f : followers) {
        v(f.part);
        v(f.joint);
    }
    v(animator);
    v(skin);
    v(parts);
}
