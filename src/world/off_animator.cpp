/*
 * Disables the Animator on its own object, doing nothing if there is none.
 */
#include "world/off_animator.h"

#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"

void off_animator::off_anim() {
    if (auto* animator = gameObject() ? gameObject()->GetComponent<Animator>() : nullptr)
        animator->SetEnabled(false);
}
