/*
 * Looks up its quarry by name on each activation, then closes on it every frame.
 */
#include "world/move_to_target.h"

#include "platform/core/Time.h"

void move_to_target::OnEnable() {
    target_2 = GameObject::Find("deer");
    instance = std::static_pointer_cast<move_to_target>(shared_from_this());
    // Replaces any speed set beforehand, so a frame of 0.02 s moves 0.2 units.
    speed = 10;
}

void move_to_target::Update() {
    step = speed * static_cast<float>(Time::unscaledDeltaTime());
    GameObject* chased = target_2.Get();
    if (!chased) return;
    const glm::vec3 here = transform().Position();
    const glm::vec3 gap = chased->transform.Position() - here;
    const float distance = glm::length(gap);
    // Testing the step first also keeps a distance of zero out of the division.
    transform().SetPosition(step >= distance ? chased->transform.Position()
                                             : here + gap / distance * step);
}

void move_to_target::References(RefVisitor& v) {
    v(target_2);
    v(new_cam);
    v(old_cam);
}
