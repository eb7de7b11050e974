#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/kits/Tween.h"

class GameObject;
class ScrollView;

// Runs the tweens of its object, each frame on scaled or real time as each
// tween says. It lives on the object that moves, so its tweens end with it.
// A tween started during a frame takes its first step in the next one.
class TweenRunner : public Component {
  public:
    // Starts a tween on `target`'s runner (added when it has none).
    static void Run(GameObject& target, Tween tween);
    // Local scale (or local position) from what it is now to `to`.
    static void ScaleTo(GameObject& target, glm::vec3 to, TweenSettings settings);
    static void MoveTo(GameObject& target, glm::vec3 to, TweenSettings settings);
    // The view's horizontal normalised position from where it is now to `to`.
    static void HorizontalNormalizedPos(ScrollView& view, float to, TweenSettings settings);
    // Stops every tween of the object where it stands.
    static void Kill(GameObject& target);

    TweenRunner() = default;
    // A copy (of a template) runs none: the tweens move the original's objects.
    TweenRunner(const TweenRunner& other) : Component(other) {}

    size_t Running() const;
    void Update() override;

  private:
    struct Entry {
        Tween tween;
        long startFrame;
        bool killed = false;
    };
    std::vector<std::unique_ptr<Entry>> tweens_;
};
