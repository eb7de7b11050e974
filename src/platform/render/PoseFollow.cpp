/*
 * Places its object in the world from the target's position and rotation; the target's scale does
 * not stretch the offset.
 */
#include "platform/render/PoseFollow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

void PoseFollow::Apply() {
    GameObject* to = target.Get();
    if (!to || !gameObject() || to == gameObject()) return;
    const Transform& t = to->transform;
    transform().SetPosition(t.Position() + t.Rotation() * offset);
    transform().SetRotation(t.Rotation() * rotation);
}
