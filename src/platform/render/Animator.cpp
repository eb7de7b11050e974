#include "platform/render/Animator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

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
    // Due events fire earliest first (ties in the order they were added). An
    // event may add events, disable this animator or destroy its object: look
    // the list up again each time, and stop once this animator is off.
    for (;;) {
        size_t next = events_.size();
        for (size_t i = 0; i < events_.size(); ++i)
            if (!events_[i].fired && events_[i].time <= clipTime_ &&
                (next == events_.size() || events_[i].time < events_[next].time))
                next = i;
        if (next == events_.size()) return;
        events_[next].fired = true;
        auto call = events_[next].call;
        if (call && gameObject()) call(*gameObject());
        if (!isActiveAndEnabled()) return;
    }
}
