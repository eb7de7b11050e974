/*
 * Keeps a list of tweens on the object they belong to and advances them in Update. The static
 * starters read the present value, wrap it in a closure and hand the tween to Run. Ending a tween,
 * by finishing or by Kill, only sets its killed mark; Update erases marked entries after its loop.
 */
#include "platform/kits/TweenRunner.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/ui/ScrollView.h"

void TweenRunner::Run(GameObject& target, Tween tween) {
    TweenRunner* runner = target.GetComponent<TweenRunner>();
    if (!runner) runner = target.AddComponent<TweenRunner>();
    // Each entry has its own allocation, so the reference Update holds stays valid when an apply
    // starts another tween and the vector grows.
    runner->tweens_.push_back(std::make_unique<Entry>(Entry{std::move(tween), Time::frameCount()}));
}

void TweenRunner::ScaleTo(GameObject& target, glm::vec3 to, TweenSettings settings) {
    const glm::vec3 from = target.transform.localScale;
    // The closure holds a Ref and tests it on each call instead of keeping a bare reference to the
    // object.
    Ref<GameObject> object(&target);
    Run(target, Tween(settings, [object, from, to](float p) {
            if (object) object->transform.localScale = glm::mix(from, to, p);
        }));
}

void TweenRunner::MoveTo(GameObject& target, glm::vec3 to, TweenSettings settings) {
    const glm::vec3 from = target.transform.localPosition;
    Ref<GameObject> object(&target);
    Run(target, Tween(settings, [object, from, to](float p) {
            if (object) object->transform.localPosition = glm::mix(from, to, p);
        }));
}

void TweenRunner::HorizontalNormalizedPos(ScrollView& view, float to, TweenSettings settings) {
    if (!view.gameObject()) return;
    const float from = view.horizontalNormalizedPosition();
    Ref<ScrollView> target(&view);
    Run(*view.gameObject(), Tween(settings, [target, from, to](float p) {
        // From 0.2 to 1.0, an eased position of 0.5 gives 0.6.
        if (target) target->SetHorizontalNormalizedPosition(from + (to - from) * p);
    }));
}

void TweenRunner::Kill(GameObject& target) {
    // Marks without erasing, because an apply may call this while Update is walking the list.
    if (TweenRunner* runner = target.GetComponent<TweenRunner>())
        for (auto& entry : runner->tweens_) entry->killed = true;
}

// Counts tweens still waiting for their first step, but not killed ones that Update has yet to
// erase.
size_t TweenRunner::Running() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& e) { return !e->killed; }));
}

void TweenRunner::Update() {
    // By index over the tweens there were: one a tween's apply starts waits for
    // the next frame, one it kills is only marked.
    const long frame = Time::frameCount();
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *tweens_[i];
        if (entry.killed || entry.startFrame == frame) continue;
        const bool real = entry.tween.settings().ignoreTimeScale;
        entry.tween.Advance(real ? Time::unscaledDeltaTime() : Time::deltaTime());
        if (entry.tween.Finished()) entry.killed = true;
    }
    // Erasing waits until here so that the indices in the loop stay valid.
    std::erase_if(tweens_, [](const auto& e) { return e->killed; });
}
