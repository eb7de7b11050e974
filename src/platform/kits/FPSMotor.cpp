#include "platform/kits/FPSMotor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace {
constexpr float kKickDegrees = 10.0f;  // view kick per unit of recoil per second
constexpr float kGroundStick = 1.0f;   // keeps a grounded controller pressed to the ground
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
const glm::vec3 kRight{1.0f, 0.0f, 0.0f};
const glm::vec3 kForward{0.0f, 0.0f, 1.0f};

bool SameRotation(const glm::quat& a, const glm::quat& b) {
    // The absolute value is needed because q and -q are the same rotation. The all-zero start
    // value has a dot of 0 with anything, so it matches nothing and the first read takes the
    // object's own rotation.
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

float Heading(const glm::vec3& d) {
    // Measured from +Z towards +X: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
    return glm::degrees(std::atan2(d.x, d.z));
}

// Positive looks down, as a turn about +X does.
float Elevation(const glm::vec3& d) {
    return glm::degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)));
}
}  // namespace

void FPSMotor::Move(const glm::vec3& direction) {
    moveInput = direction;
}

void FPSMotor::Awake() {
    controller_ = gameObject()->GetComponent<CharacterController>();
}

void FPSMotor::AimFrom(const glm::vec3& from, const glm::vec3& target) {
    const glm::vec3 d = target - from;
    if (!(glm::length(d) > 1e-6f)) return;
    yaw = Heading(d);
    const float limit = std::abs(PitchLimit);
    pitch = std::clamp(Elevation(d), -limit, limit);
    kick = 0.0f;  // a new aim: no earlier kick to return from
    ApplyRotation();
}

void FPSMotor::ReadPlacement() {
    if (!SameRotation(transform().Rotation(), bodyWritten_))
        yaw = Heading(transform().Rotation() * kForward);
    if (GameObject* h = head.Get(); h && !SameRotation(h->transform.localRotation, headWritten_)) {
        pitch = Elevation(h->transform.localRotation * kForward);
        kick = 0.0f;
    }
}

void FPSMotor::ApplyRotation() {
    transform().SetRotation(glm::angleAxis(glm::radians(yaw), kUp));
    bodyWritten_ = transform().Rotation();
    if (GameObject* h = head.Get()) {
        h->transform.localRotation = glm::angleAxis(glm::radians(pitch), kRight);
        headWritten_ = h->transform.localRotation;
    }
}

void FPSMotor::Update() {
    const float dt = static_cast<float>(Time::deltaTime());
    if (!(dt > 0.0f)) return;  // frozen game: no look, no walk, no fall
    ReadPlacement();

    if (std::isfinite(aimDirection.x) && std::isfinite(aimDirection.y)) {
        yaw += aimDirection.x * Sensitivity;
        pitch -= aimDirection.y * Sensitivity;
    }
    const float limit = std::abs(PitchLimit);
    pitch = std::clamp(pitch, -limit, limit);
    // The kick is kept apart from the aim: a look made meanwhile stays, and only
    // what the recoil lifted is eased back, however many shots came before.
    if (!std::isfinite(kick)) kick = 0.0f;
    if (std::isfinite(stun) && stun > 0.0f) {
        const float before = pitch;
        pitch = std::clamp(pitch - stun * dt * kKickDegrees, -limit, limit);
        kick += before - pitch;
        stun = std::max(0.0f, stun - StunRecover * dt);
    } else {
        stun = 0.0f;
        if (kick > 0.0f) {
            const float back = std::min(kick, std::max(kick * KickReturn, KickReturnMin) * dt);
            kick -= back;
            pitch = std::min(pitch + back, limit);
        } else {
            kick = 0.0f;
        }
    }
    yaw = std::remainder(yaw, 360.0f);
    ApplyRotation();

    glm::vec3 walk(moveInput.x, 0.0f, moveInput.z);
    if (!std::isfinite(walk.x) || !std::isfinite(walk.z)) walk = glm::vec3(0.0f);
    if (glm::length(walk) > 1.0f) walk = glm::normalize(walk);
    glm::vec3 velocity = glm::angleAxis(glm::radians(yaw), kUp) * walk * MoveSpeed * boostMults;

    if (CharacterController* body = controller_.Get()) {
        if (body->isGrounded())
            verticalSpeed = jumpInput ? JumpSpeed : -kGroundStick;
        else
            verticalSpeed -= Gravity * dt;
        velocity.y = verticalSpeed;
        if (body->isActiveAndEnabled()) body->Move(velocity * dt);
    } else {
        verticalSpeed = 0.0f;  // nothing to stand on or fall with
        transform().Translate(velocity * dt);
    }

    const float step = BreathSpeed * dt;
    breath = std::abs(breathTarget - breath) <= step
                 ? breathTarget
                 : breath + (breathTarget > breath ? step : -step);
}
