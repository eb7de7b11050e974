/*
 * Holds named integers and trigger counts, where an unknown name reads as 0, and calls timed
 * events as the clip time advances. An event is marked when its time is reached and skipped while
 * marked.
 */
#include "platform/Animator.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

int Animator::GetInteger(const std::string& name) const {
    auto it = integers_.find(name);
    return it == integers_.end() ? 0 : it->second;
}

int Animator::TriggerCount(const std::string& name) const {
    auto it = triggers_.find(name);
    return it == triggers_.end() ? 0 : it->second;
}

void Animator::AddEvent(float time, std::function<void(GameObject&)> call) {
    events_.push_back({time, std::move(call)});
}

void Animator::Update() {
    clipTime_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // An event may disable this animator or destroy its object: index, and stop then.
    for (size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].fired || events_[i].time > clipTime_) continue;
        events_[i].fired = true;
        // Called through a copy: the call may add events, and a growing events_ would move the
        // stored function while it runs.
        auto call = events_[i].call;
        if (call) call(*gameObject());
        if (!isActiveAndEnabled()) return;
    }
}
