/*
 * Turns the object around its target a little each frame, at value degrees per second, and stays
 * where it is without a target.
 */
#include "gameplay/cam_rotate_arround.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void cam_rotate_arround::Update() {
    GameObject* pivot = target.Get();
    if (!pivot) return;
    transform().RotateAround(pivot->transform.Position(), {0.0f, 1.0f, 0.0f},
                             value * static_cast<float>(Time::unscaledDeltaTime()));
}

void cam_rotate_arround::References(RefVisitor& v) {
    v(target);
}
