#include "gameplay/AutoFire.h"

#include <glm/glm.hpp>

#include "gameplay/DamageManager.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/movingObj.h"
#include "platform/core/GameObject.h"
#include "platform/kits/GunBase.h"
#include "platform/physics/Physics.h"
#include "state/Layers.h"

namespace {

constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kGreen{0, 1, 0, 1};

// The hit's animal: the root a hit counts against, when it has health.
GameObject* AnimalHit(const RaycastHit& hit) {
    GameObject* root = DamageManager::HitRoot(hit);
    return root && root->GetComponent<DamageManager>() ? root : nullptr;
}

}  // namespace

void AutoFire::Awake() {
    instance = std::static_pointer_cast<AutoFire>(shared_from_this());
}

void AutoFire::References(RefVisitor& v) {
    v(Shootpoint);
    v(tag_name);
    v(guns);
    v(player);
    v(complete_);
    v(fail_);
    v(pause_);
}

movingObj* AutoFire::SlowMotionBullet() const {
    if (!guns) return nullptr;
    GunBase* gun = guns->GetComponent<GunBase>();  // the usual place; no search
    if (!gun) gun = guns->GetComponentInChildren<GunBase>(true);
    if (!gun || !gun->Bullets) return nullptr;
    return gun->Bullets->GetComponent<movingObj>();
}

void AutoFire::Update() {
    Image* cross = nullptr;
    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance)) cross = hud->cross_img.Get();
    if (cross) cross->color = kWhite;
    if (tag_name) tag_name->text = " ";
    if (!Shootpoint) return;

    const glm::vec3 origin = Shootpoint->transform.Position();
    const glm::vec3 aim = Shootpoint->transform.Forward();
    RaycastHit hit;

    // Animals only: the finisher's target, even when scenery stands in front.
    if (Physics::Raycast(origin, aim, Layers::kAimRange, Layers::kAnimalMask, hit))
        if (GameObject* animal = AnimalHit(hit)) {
            if (movingObj* flight = SlowMotionBullet()) flight->animal = animal;
            if (player)
                distance_ =
                    glm::distance(animal->transform.Position(), player->transform.Position());
        }

    // Everything: green only when nothing stands between the aim and the animal.
    if (Physics::Raycast(origin, aim, Layers::kAimRange, Physics::AllLayers, hit) && cross)
        cross->color = AnimalHit(hit) ? kGreen : kWhite;
}
