/*
 * Reuses the shared pulse with its own remembered start scale.
 */
#include "world/panel_itween.h"

#include "platform/core/GameObject.h"
#include "world/itwee_animator.h"

void panel_itween::OnEnable() {
    itwee_animator::Pulse(*gameObject(), startScale_, 1.02f, 1.02f, 0.35f);
}
