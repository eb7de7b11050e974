/*
 * Flies the bullet along its own forward axis on real time and ends the flight with the kill. Each
 * Update moves first, then casts a ray from AutoFire's shoot point, not from the bullet, and
 * measures how far the bullet is from that hit. The perspective view hands over the camera and
 * kills in one step below 5 units; the other view hands over below 5 and kills below 1. The camera
 * it releases is the one for_active_ parented to the bullet.
 */
#include "gameplay/movingObj.h"

#include "gameplay/AutoFire.h"
#include "gameplay/DamageManager.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/for_active_.h"
#include "gameplay/night_vission_shader_change.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/kits/AS_BulletBase.h"
#include "platform/physics/Physics.h"
#include "state/Layers.h"

namespace {

// At speed 5 this gives 75 units per second, or 1.25 units in a frame of 1/60 s.
constexpr float kFlightFactor = 15.0f;  // units per real second per unit of speed
// Also caps the travel of one frame: at speed 5 the cap applies to frames longer than a third of a
// second.
constexpr float kLookAhead = 25.0f;
constexpr float kHandOverDistance = 5.0f;
constexpr float kKillDistance = 1.0f;
constexpr float kOvershoot = 0.1f;  // past the aim point, so its surface is on the ray

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // Landing on the target once it is within reach prevents overshooting. The zero test matters
    // for a negative maxStep, where the division below would give NaN.
    if (length <= maxStep || length == 0.0f) return to;
    return from + d / length * maxStep;
}

void ShowHud() {
    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance); hud && hud->hud_)
        hud->hud_->SetActive(true);
}

}  // namespace

void movingObj::OnEnable() {
    if (particles_new) particles_new->SetActive(true);
    instance = std::static_pointer_cast<movingObj>(shared_from_this());
    my_transform = transform().Position();
    // Game time stands still from here until the kill, in dead_() or at the end of Update, sets
    // the scale back to 1.
    Time::timeScale = 0.0f;
}

void movingObj::Update() {
    Transform& t = transform();
    // Taken before the move, so that ReachAimPoint can test the whole stretch flown in this frame.
    const glm::vec3 before = t.Position();
    const float step = speed * kFlightFactor * static_cast<float>(Time::unscaledDeltaTime());
    t.SetPosition(MoveTowards(t.Position(), t.Position() + t.Forward() * kLookAhead, step));

    AutoFire* aim = Present(AutoFire::instance);
    // The bullet has already moved by now: without an aim it flies on, but nothing is handed over
    // or killed.
    if (!aim || !aim->Shootpoint) return;
    const Transform& from = aim->Shootpoint->transform;
    RaycastHit hit;
    if (!Physics::Raycast(from.Position(), from.Forward(), Layers::kAimRange, Layers::kAnimalMask,
                          hit))
        return;
    GameObject* root = DamageManager::HitRoot(hit);
    const float distance = glm::distance(t.Position(), hit.point);
    auto* view = gameObject()->GetComponent<for_active_>();
    GameObject* camera = view ? view->cam_to_off.Get() : nullptr;

    if (perspective_view) {
        if (distance < kHandOverDistance) {
            Debug::Log("should be un parent ");
            speed = 5.0f;
            if (camera) {
                // The camera leaves the bullet here, as it would otherwise be carried along past
                // the target.
                camera->SetParent(nullptr, true);
                // stop_ lets the camera turn to the hit once; later frames leave its angle alone.
                if (root && !stop_) {
                    camera->transform.LookAt(hit.point);
                    stop_ = true;
                }
            }
            ShowHud();
            // The impact has to come before dead_() deals the wound; the top view below keeps the
            // same order.
            ReachAimPoint(before, hit.point);
            dead_();
        }
        return;
    }

    Debug::Log("top view");
    if (distance < kHandOverDistance) {
        Debug::Log("should be un parent ");
        speed = 5.0f;
        if (camera) {
            camera->SetActive(false);
            camera->SetParent(nullptr, true);
        }
        if (auto* look = root ? root->GetComponent<night_vission_shader_change>() : nullptr;
            look && look->camera_) {
            // The animal's own camera takes over, detached before the kill so that it does not
            // depend on the animal.
            look->camera_->SetActive(true);
            look->camera_->SetParent(nullptr, true);
        }
        ShowHud();
    }
    // One long frame can jump from beyond 5 units to under 1. The block above then runs first in
    // that same frame, so the view is still handed over before the kill.
    if (distance < kKillDistance) {
        Debug::Log("do somthing");
        Time::timeScale = 1.0f;
        ReachAimPoint(before, hit.point);
        if (auto* health = root ? root->GetComponent<DamageManager>() : nullptr) health->Wound(100);
        // The bullet lives on for 2 s and can pass here again; the flag queues its destruction
        // once.
        if (!destroyQueued_) {
            destroyQueued_ = true;
            GameObject::Destroy(gameObject(), 2.0f);
        }
    }
}

void movingObj::dead_() {
    // Takes effect once per bullet, though Update calls it in each close frame. The wound goes to
    // the object set in animal, not to the one the ray hit.
    if (dead_stop_) return;
    dead_stop_ = true;
    Time::timeScale = 1.0f;
    if (animal)
        if (auto* health = animal->GetComponent<DamageManager>()) health->Wound(100);
    if (!destroyQueued_) {
        destroyQueued_ = true;
        GameObject::Destroy(gameObject(), 3.0f);
    }
}

// The bullet's own hit test covers the stretch flown up to the last frame, and
// a killed animal is gone on the next one: without this the impact (praise,
// the HUD's return) would be lost whenever the kill comes first.
void movingObj::ReachAimPoint(const glm::vec3& from, const glm::vec3& point) {
    auto* kit = gameObject()->GetComponent<AS_BulletBase>();
    // A bullet that has already hit is left alone, so it does not report a second impact.
    if (!kit || kit->hasHit) return;
    glm::vec3 along = point - from;
    const float length = glm::length(along);
    // With no distance there is no direction, so the bullet's forward axis stands in. Flying from
    // z = 0 to a point at z = 4, the ray ends at z = 4.1.
    along = length > 0.0f ? along / length : transform().Forward();
    kit->RayShoot(from, point + along * kOvershoot);
}

void movingObj::References(RefVisitor& v) {
    v(particles_new);
    v(animal);
}
