#include "platform/kits/TweenAnimation.h"

#include <glm/common.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void TweenAnimation::OnEnable() {
    if (autoPlay && !tween_) Restart();
}

void TweenAnimation::Build() {
    // The fields and the start value are read when it first plays, so a scene
    // may set them after adding the component.
    if (!started_) {
        Transform& t = transform();
        startValue_ = kind == Kind::Scale ? glm::vec3(t.localScale) : glm::vec3(t.localPosition);
        started_ = true;
    }
    // The tween only keeps time; the value is set here, so a copy of the
    // component (a template's) moves its own object.
    tween_.emplace(settings, nullptr);
}

void TweenAnimation::ApplyValue() {
    const glm::vec3 v = glm::mix(startValue_, endValue, tween_->Position());
    if (kind == Kind::Scale)
        transform().localScale = v;
    else
        transform().localPosition = v;
}

void TweenAnimation::Restart() {
    Build();
    tween_->Seek(0.0);
    ApplyValue();
    playing_ = true;
}

void TweenAnimation::PlayForward() {
    if (!tween_) Build();
    tween_->SetBackwards(false);
    playing_ = !tween_->Finished();
}

void TweenAnimation::PlayBackwards() {
    if (!tween_) Build();
    tween_->SetBackwards(true);
    playing_ = !tween_->Finished();
}

void TweenAnimation::Update() {
    if (!playing_ || !tween_) return;
    tween_->Advance(settings.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
    ApplyValue();
    if (tween_->Finished()) playing_ = false;
}
