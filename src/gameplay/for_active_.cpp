/*
 * Stages the bullet's shot in steps that other code calls: go() hides the gun, hangs the camera
 * under the tip and enables movingObj, and after_hit() hides the tip and the particles. Both go()
 * and gun_off() start PartSeparation, which drops two parts after timed waits. Those waits count
 * real time, since movingObj sets the time scale to 0 when it is enabled.
 */
#include "gameplay/for_active_.h"

#include "gameplay/movingObj.h"
#include "platform/core/Debug.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"

namespace {

// A bullet part leaves the bullet and falls on its own.
void Drop(const Ref<GameObject>& part) {
    if (!part) return;
    part->SetParent(nullptr, true);
    // A part that was dropped before already has its body, so a second PartSeparation adds nothing
    // to it.
    if (part->GetComponent<Rigidbody>()) return;
    // A body moves only with a shape on the same object.
    if (!part->GetComponent<Collider>()) part->AddComponent<BoxCollider>()->size = glm::vec3(0.05f);
    part->AddComponent<Rigidbody>();
}

}  // namespace

void for_active_::OnEnable() {
    instance = std::static_pointer_cast<for_active_>(shared_from_this());
    if (new_cam) new_cam->SetActive(false);
    animal = GameObject::Find("BEAR");
}

void for_active_::go() {
    Debug::Log("active bullet");
    if (gun) gun->SetActive(false);
    if (cam_to_off && top_bullet) cam_to_off->SetParent(top_bullet.Get(), true);
    if (fly_sound) fly_sound->SetActive(true);
    if (auto* animator = gameObject()->GetComponent<Animator>()) animator->SetEnabled(false);
    if (auto* flight = gameObject()->GetComponent<movingObj>()) flight->SetEnabled(true);
    StartCoroutine(PartSeparation());
}

void for_active_::gun_off() {
    StartCoroutine(PartSeparation());
}

void for_active_::after_hit() {
    if (particle_bullet) particle_bullet->SetActive(false);
    if (!top_bullet) return;
    // Just the renderer goes off: deactivating top_bullet would also take the camera that go()
    // parented to it.
    if (GameObject* tip = top_bullet->GetChild(0))
        if (auto* mesh = tip->GetComponent<Renderer>()) mesh->SetEnabled(false);
}

Sequence for_active_::PartSeparation() {
    // The waits add up: midle drops at 1.0 s and centr at 1.8 s after the start.
    co_await WaitForSecondsRealtime(1.0);
    Drop(midle);
    co_await WaitForSecondsRealtime(0.8);
    Drop(centr);
}

void for_active_::References(RefVisitor& v) {
    v(new_cam);
    v(cam_to_off);
    v(gun);
    v(midle);
    v(centr);
    v(top_bullet);
    v(particle_bullet);
    v(fly_sound);
    v(hit_particles);
    v(animal);
}
