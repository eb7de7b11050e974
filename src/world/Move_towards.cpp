/*
 * Each frame steps the object straight at target[current_point] until it is within one unit, then
 * leaves it to a coroutine to rest and pick the next index. CanMove is the latch between the two:
 * Update clears it before starting the rest, so a second rest cannot begin while one runs.
 */
#include "world/Move_towards.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

void Move_towards::OnEnable() {
    my_animator = gameObject()->GetComponent<Animator>();
    for (auto& point : target)
        if (point)
            if (auto* mesh = point->GetComponent<Renderer>()) mesh->SetEnabled(false);
}

void Move_towards::Update() {
    if (!CanMove) return;
    const int count = static_cast<int>(target.size());
    if (current_point < 0 || current_point >= count || !target[current_point]) {
        // A missing waypoint (or none at all) is passed over, never read.
        if (count == 0) return;
        Debug::Warn("Move_towards: " + gameObject()->Path() + " has no waypoint " +
                    std::to_string(current_point) + "; going on from 0");
        current_point = 0;
        // With slot 0 empty too there is nowhere to fall back to; clearing CanMove keeps the
        // warning from repeating every frame.
        if (!target[0]) {
            CanMove = false;
            return;
        }
    }
    const glm::vec3 here = transform().Position();
    const glm::vec3 goal = target[current_point]->transform.Position();
    const glm::vec3 gap = goal - here;
    const float distance = glm::length(gap);
    if (distance <= 1.0f) {
        if (my_animator) my_animator->SetInteger("AnimState", 0);
        CanMove = false;
        StartCoroutine(Pause());
        return;
    }
    if (my_animator) my_animator->SetInteger("AnimState", 1);
    const float step = speed * static_cast<float>(Time::deltaTime());
    // A step that covers the whole gap lands on goal instead of overshooting; otherwise a step of
    // 0.5 over a gap of 5 covers a tenth of it.
    transform().SetPosition(step >= distance ? goal : here + gap / distance * step);
    glm::vec3 face = gap;
    face.y = 0;
    // Height is dropped so the animal stays level on slopes; a waypoint straight above or below
    // gives no direction to face.
    if (glm::length(face) > 1e-4f) transform().LookAt(transform().Position() + face);
}

Sequence Move_towards::Pause() {
    co_await WaitForSeconds(kPause);
    CanMove = true;
    const int count = static_cast<int>(target.size());
    if (current_point < count - 1) {
        ++current_point;
        Debug::Log(std::to_string(current_point) + " " + std::to_string(count));
    } else {
        current_point = 0;
    }
}

void Move_towards::References(RefVisitor& v) {
    v(target);
    v(my_animator);
}
