#pragma once
#include <glm/vec3.hpp>
#include <optional>

#include "platform/core/Component.h"
#include "platform/kits/Tween.h"

// A tween set up on the object it moves (scene data): from the object's local
// scale or position as it was when it first played to `endValue`. Plays when it becomes
// active if `autoPlay`; Restart and PlayBackwards drive it from outside.
class TweenAnimation : public Component {
  public:
    enum class Kind { Scale, LocalMove };

    Kind kind = Kind::Scale;
    glm::vec3 endValue{1.0f};
    TweenSettings settings;
    bool autoPlay = true;

    void OnEnable() override;
    void Update() override;

    // From the start value, forwards.
    void Restart();
    // From where it stands forwards to the end (or on looping).
    void PlayForward();
    // From where it stands back to the start value.
    void PlayBackwards();
    bool IsPlaying() const { return playing_; }
    // The eased position of the tween (0 the start value, 1 the end value).
    float Position() const { return tween_ ? tween_->Position() : 0.0f; }

  private:
    void Build();
    void ApplyValue();

    glm::vec3 startValue_{1.0f};
    std::optional<Tween> tween_;
    bool playing_ = false;
    bool started_ = false;  // the start value is taken
};
