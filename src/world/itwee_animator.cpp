/*
 * Restarts a looping scale tween on each activation, from one remembered size.
 */
#include "world/itwee_animator.h"

#include "platform/core/GameObject.h"
#include "platform/kits/TweenRunner.h"

void itwee_animator::Pulse(GameObject& object, std::optional<glm::vec3>& from, float x, float y,
                           float seconds) {
    // Filled on the first call only: an object hidden at 1.06 still starts again from its saved
    // 1.0.
    if (!from) from = glm::vec3(object.transform.localScale);
    TweenRunner::Kill(object);
    object.transform.localScale = *from;
    TweenSettings settings;
    settings.duration = seconds;
    settings.ease = TweenEase::Linear;
    settings.loopType = TweenLoop::PingPong;
    settings.ignoreTimeScale = true;
    // Depth keeps its saved value.
    TweenRunner::ScaleTo(object, {x, y, from->z}, settings);
}

void itwee_animator::OnEnable() {
    Pulse(*gameObject(), startScale_, 1.1f, 1.1f, 0.4f);
}
