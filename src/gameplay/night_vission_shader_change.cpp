#include "gameplay/night_vission_shader_change.h"

#include <glm/glm.hpp>

#include "gameplay/AutoFire.h"
#include "gameplay/DamageManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "state/Layers.h"

namespace {

// The look component of the animal a hit counts against, or null.
night_vission_shader_change* AimedLook(const RaycastHit& hit) {
    GameObject* root = DamageManager::HitRoot(hit);
    if (!root || !root->GetComponent<DamageManager>()) return nullptr;
    return root->GetComponent<night_vission_shader_change>();
}

}  // namespace

void night_vission_shader_change::OnEnable() {
    instance = std::static_pointer_cast<night_vission_shader_change>(shared_from_this());
}

void night_vission_shader_change::OnDisable() {
    if (object_to_change) object_to_change->material = shader_;
}

void night_vission_shader_change::References(RefVisitor& v) {
    v(camera_);
    v(object_to_change);
    v(arrow);
    v(bar);
}

// Every animal runs this: each first puts itself back to normal, then marks the
// one under the crosshair, so the aimed animal ends the frame marked whatever
// the update order.
void night_vission_shader_change::Update() {
    if (bar) bar->SetActive(false);
    if (object_to_change) object_to_change->material = shader_;

    AutoFire* aim = Present(AutoFire::instance);
    if (!aim || !aim->Shootpoint) return;
    const Transform& point = aim->Shootpoint->transform;
    const glm::vec3 origin = point.Position();
    const glm::vec3 forward = point.Forward();
    RaycastHit hit;

    if (Physics::Raycast(origin, forward, Layers::kAimRange, Layers::kAnimalMask, hit))
        if (night_vission_shader_change* aimed = AimedLook(hit); aimed && aimed->bar)
            aimed->bar->SetActive(true);

    if (Physics::Raycast(origin, forward, Layers::kAimRange, Physics::AllLayers, hit))
        if (night_vission_shader_change* aimed = AimedLook(hit); aimed && aimed->object_to_change)
            aimed->object_to_change->material = aimed->outline_;
}
