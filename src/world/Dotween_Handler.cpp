/*
 * Restarts the tweens of the listed objects or plays them backwards, both through one walk that
 * passes over empty references and objects without a TweenAnimation.
 */
#include "world/Dotween_Handler.h"

#include "platform/kits/TweenAnimation.h"

namespace {

template <class F>
void EachTween(const std::vector<Ref<GameObject>>& objects, F&& play) {
    for (const auto& object : objects)
        if (object)
            if (auto* tween = object->GetComponent<TweenAnimation>()) play(*tween);
}

}  // namespace

void Dotween_Handler::OnEnable() {
    OnEna();
}

void Dotween_Handler::OnEna() {
    EachTween(doTweens, [](TweenAnimation& t) { t.Restart(); });
}

void Dotween_Handler::OnDes() {
    EachTween(doTweens, [](TweenAnimation& t) { t.PlayBackwards(); });
}
