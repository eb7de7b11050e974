#include "gameplay/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
const glm::vec3 kRight{1.0f, 0.0f, 0.0f};

glm::quat About(const glm::vec3& axis, float degrees) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// Angle of a rotation about one axis, in [0, 360).
float AngleAbout(const glm::quat& q, const glm::vec3& axis) {
    float degrees = glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), axis), q.w));
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees >= 360.0f - 1e-4f ? 0.0f : degrees;
}

// Shortest angle between two rotations in degrees. q and -q are the same rotation,
// and a turn past 360 degrees leaves the sign flipped, so compare the short way.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    glm::quat d = glm::normalize(glm::inverse(a) * b);
    if (d.w < 0.0f) d = -d;
    d.w = std::min(d.w, 1.0f);  // keep acos in its domain
    return glm::degrees(glm::angle(d));
}

// Linear interpolation of rotations, the short way round, renormalised.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0.0f) to = -to;  // else it can turn the long way round
    return glm::normalize(glm::lerp(from, to, t));
}

// Pulls value onto the limit around centre when it is further away.
glm::quat Constrain(const glm::quat& value, const glm::quat& centre, float limit) {
    limit = std::max(limit, 0.0f);
    float d = AngleBetween(value, centre);
    if (d <= limit) return value;
    return glm::normalize(glm::slerp(value, centre, (d - limit) / d));
}
}  // namespace

float OrbitCamera::Yaw() const {
    return AngleAbout(_yaw, kUp);
}
void OrbitCamera::Yaw(float degrees) {
    _yaw = About(kUp, degrees);
}
float OrbitCamera::Pitch() const {
    return AngleAbout(_pitch, kRight);
}
void OrbitCamera::Pitch(float degrees) {
    _pitch = About(kRight, degrees);
}

void OrbitCamera::Move(float yawChange, float pitchChange) {
    _yaw = glm::normalize(_yaw * About(kUp, yawChange));
    _pitch = glm::normalize(_pitch * About(kRight, pitchChange));
    ApplyConstraints();
}

void OrbitCamera::ApplyConstraints() {
    FocusPoint* target = _target.Get();
    if (!target) return;  // nothing to measure the limits from
    glm::vec3 euler = target->transform().EulerAngles();
    _yaw = Constrain(_yaw, About(kUp, euler.y), target->YawLimit());
    _pitch = Constrain(_pitch, About(kRight, euler.x), target->PitchLimit());
}

void OrbitCamera::Awake() {
    glm::vec3 euler = transform().EulerAngles();
    _pitch = About(kRight, euler.x);
    _yaw = About(kUp, euler.y);
    _targetRotation = _yaw * _pitch;
    _targetPosition = transform().Position();
}

void OrbitCamera::LateUpdate() {
    FocusPoint* target = _target.Get();
    if (!target) return;
    glm::vec3 pivot = target->transform().Position();
    glm::vec3 back{0.0f, 0.0f, -_distance};
    _targetRotation = _yaw * _pitch;
    _targetPosition = pivot + _targetRotation * back;
    float t = std::clamp(static_cast<float>(Time::deltaTime()) * _damping, 0.0f, 1.0f);
    glm::quat rotation = Nlerp(transform().Rotation(), _targetRotation, t);
    transform().SetRotation(rotation);
    transform().SetPosition(pivot + rotation * back);
}

void OrbitCamera::References(RefVisitor& v) {
    v(_target);
}
