/*
 * Blends a body from the pose it holds at Start into one lying on its flank. Start records the
 * body's and legs' local pose, and Update moves t_ towards duration, blending from that record
 * each frame rather than from the last result. Once t_ reaches duration, Update leaves the pose
 * alone.
 */
#include "world/AnimalFall.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace {

// The clamp lets overlapping phases share one clock: before its window a phase reads 0, after it
// 1.
float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// A leg without an object, such as a biped's fore pair, gets its rest rotation and Rotate skips
// it.
glm::quat LocalRotation(const AnimalGait::Joint& j) {
    GameObject* o = j.object.Get();
    return o ? o->transform.localRotation.Get() : j.restRotation;
}

void Rotate(const AnimalGait::Joint& j, const glm::quat& rotation) {
    if (GameObject* o = j.object.Get()) o->transform.localRotation = rotation;
}

}  // namespace

// The pose it falls from is the one copied onto it when it was swapped in.
void AnimalFall::Start() {
    if (GameObject* o = body.object.Get()) {
        fromPosition_ = o->transform.localPosition.Get();
        fromRotation_ = o->transform.localRotation.Get();
    } else {
        fromPosition_ = body.restPosition;
        fromRotation_ = body.restRotation;
    }
    for (int leg = 0; leg < AnimalGait::kLegs; ++leg) {
        fromUpper_[leg] = LocalRotation(upper[leg]);
        fromLower_[leg] = LocalRotation(lower[leg]);
    }
}

void AnimalFall::Update() {
    if (t_ >= duration) return;
    t_ = std::min(duration, t_ + static_cast<float>(Time::deltaTime()));
    const float u = duration > 0 ? t_ / duration : 1.0f;
    // First the legs give way, then the body sinks and rolls onto its flank.
    const float give = Smooth(u / 0.45f);
    // With duration 1.2 the legs fold from 0 to 0.54 s, while the roll runs from 0.24 s to the
    // end.
    const float roll = Smooth((u - 0.2f) / 0.8f);
    for (int leg = 0; leg < AnimalGait::kLegs; ++leg) {
        const glm::quat hip = glm::angleAxis(glm::radians(-25.0f), glm::vec3(1, 0, 0));
        const glm::quat knee = glm::angleAxis(glm::radians(70.0f), glm::vec3(1, 0, 0));
        Rotate(upper[leg], glm::slerp(fromUpper_[leg], upper[leg].restRotation * hip, give));
        Rotate(lower[leg], glm::slerp(fromLower_[leg], lower[leg].restRotation * knee, give));
    }
    GameObject* o = body.object.Get();
    if (!o) return;
    // Multiplying on the left rolls about the parent's z axis, whatever the rest rotation is.
    const glm::quat onSide =
        glm::angleAxis(glm::radians(90.0f * side), glm::vec3(0, 0, 1)) * body.restRotation;
    o->transform.localRotation = glm::slerp(fromRotation_, onSide, roll);
    // Folding legs lower the body by a quarter of the drop at most, until the roll overtakes them.
    // Falling from 1.0 to 0.4, folded legs alone give 0.85.
    const float sink = std::max(give * 0.25f, roll);
    glm::vec3 p = fromPosition_;
    p.y = fromPosition_.y + (lying - fromPosition_.y) * sink;
    o->transform.localPosition = p;
}

void AnimalFall::References(RefVisitor& v) {
    v(body.object);
    for (auto& j : upper) v(j.object);
    for (auto& j : lower) v(j.object);
}
