/*
 * Decides what a trigger pull does. Shoot checks the gun's state and fire rate, then Pellet casts
 * one ray per pellet and chooses between a miss, a harmless hit, an immediate 100-damage wound
 * and, with one objective left, StartFinisher. Only gunState 0 lets a shot or a reload through;
 * the steps here move it to 1 or 3 and leave the way back to the kit. The HUD's flags and objects
 * are shared with Gameplay_Manager, and stopped game time marks a running finisher.
 */
#include "gameplay/Gun.h"

#include <array>
#include <string_view>

#include "gameplay/AutoFire.h"
#include "gameplay/DamageManager.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/night_vission_shader_change.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/kits/MinimapItem.h"
#include "platform/kits/NpcAI.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "state/Selection.h"

namespace {

// The parts of an animal that take the finishing shot.
constexpr std::array<std::string_view, 10> kBodyParts = {
    "heart", "head", "brain", "animal", "Head", "Lung", "Heart", "Body", "Leg", "PIGEON"};

bool IsBodyPart(const GameObject& part) {
    for (std::string_view tag : kBodyParts)
        if (part.CompareTag(tag)) return true;
    return false;
}

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Turns an empty reference into a null object, which Show accepts.
template <class T>
GameObject* ObjectOf(const Ref<T>& component) {
    return component ? component->gameObject() : nullptr;
}

void ShowCrosshair(Gameplay_Manager* hud, bool shown) {
    if (hud) Show(ObjectOf(hud->cross_img), shown);
}

void ResetZoomSlider(Gameplay_Manager* hud) {
    if (hud && hud->slider_) hud->slider_->SetValue(0);
}

void RemoveMinimapIcon(GameObject& animal) {
    if (auto* icon = animal.GetComponent<MinimapItem>()) icon->DestroyItem(true);
}

// A copy of a template at the top of the scene, placed at position and
// looking along direction.
GameObject* Launch(const GameObject& tmpl, const glm::vec3& position, const glm::quat& rotation,
                   const glm::vec3& direction) {
    GameObject* copy = GameObject::Instantiate(tmpl);
    copy->transform.SetPosition(position);
    copy->transform.SetRotation(rotation);
    // A zero direction gives no point to look at, so the copy then keeps the rotation passed in.
    if (glm::dot(direction, direction) > 0.0f) copy->transform.LookAt(position + direction);
    return copy;
}

}  // namespace

// With Offset.x at 20 and a draw of -5, x becomes 0.015: a small push to be added to a forward
// vector. A Spread of 0 or less draws nothing and leaves just the offset.
glm::vec3 Gun::SpreadVector() const {
    auto draw = [this] {
        return Spread > 0 ? static_cast<float>(Random::Range(-Spread, Spread)) : 0.0f;
    };
    const float a = draw();
    const float b = draw();
    const float c = draw();
    return glm::vec3(Offset.x + a, Offset.y + b, c) * 0.001f;
}

void Gun::Shoot() {
    // Fire held on from the shot that started the finisher must not end its
    // slow motion; a new press still does.
    const long frame = Time::frameCount();
    // Attempts in frames 100 and 101 count as one held press; after a gap, as in 100 and 103, the
    // later one is new. The starting value of -2 keeps an attempt in frame 0 from looking held.
    const bool held = lastAttempt_ >= frame - 1;
    // Recorded before any return, so that a press held through the finisher goes on counting as
    // held.
    lastAttempt_ = frame;
    if (held && finisher_ && Time::timeScale == 0.0f) return;

    // Runs before the checks below, so even an attempt that fires nothing, from a gun still
    // cooling down, sets game time going again.
    Time::timeScale = 1.0f;
    if (!Active) return;
    Gameplay_Manager* hud = Present(Gameplay_Manager::instance);
    if (hud) {
        hud->fire_pressed = true;
        if (hud->player) hud->player->tag = "Untagged";
    }
    Zooming = false;

    // The wait must be fully over: with FireRate 0.5 and a shot at 10, an attempt at exactly 10.5
    // is still refused.
    if (!(timefire + FireRate < Time::time())) return;
    if (gunState != 0) return;

    if (AmmoIn >= 1) {
        if (FPSmotor) FPSmotor->stun = KickPower;
        if (!SoundGunFire.empty() && audiosource) audiosource->PlayOneShot(SoundGunFire);
        // Cleared once per shot, ahead of the loop, so that the pellets of one shot share the
        // flag.
        finisherThisShot_ = false;
        if (Bullets)
            for (int i = 0; i < BulletNum; ++i) Pellet();
        boltout = false;
        PlayShotAnimation();
        timefire = cooldowntime = static_cast<float>(Time::time());
        // A gun that is not SemiAuto spends its round and leaves state 0, which blocks the next
        // shot. A SemiAuto one chambers from the clip at once: Clip 5 becomes 4, AmmoIn stays 1
        // and the state stays 0.
        if (!SemiAuto) {
            gunState = 1;
            AmmoIn -= 1;
        } else {
            EjectShell();
            if (Clip < 1) {
                gunState = 3;
            } else {
                Clip -= 1;
                AmmoIn = 1;
            }
        }
    }
    // Comes last so that an empty clip overrides the state 1 set above.
    if (Clip <= 0) gunState = 3;
}

void Gun::Pellet() {
    Gameplay_Manager* hud = Present(Gameplay_Manager::instance);
    LevelManager* level = LevelManager::Instance();
    // Charged per pellet, before the aim is known: a shot with BulletNum 3 costs three bullets,
    // hit or miss. LevelManager opens the refill panel once the count falls below 0.
    if (Selection::IsFreeHunting() && level) level->bullets_remaining -= 1;

    AutoFire* aim = Present(AutoFire::instance);
    GameObject* shootpoint = aim ? aim->Shootpoint.Get() : nullptr;
    if (!shootpoint) {
        Debug::Warn("Gun: no Shootpoint to aim from");
        return;
    }
    // The ray starts at AutoFire's shoot point but follows this gun's own forward direction,
    // without spread.
    const glm::vec3 origin = shootpoint->transform.Position();
    RaycastHit hit;
    if (!Physics::Raycast(origin, transform().Forward(), Physics::Infinity, Physics::AllLayers,
                          hit)) {
        ResetZoomSlider(hud);
        // A miss is only for show: the bullet leaves from the middle of the camera's view, and
        // this is where the spread comes in.
        if (miss_bullet && NormalCamera) {
            Transform& view = NormalCamera->transform();
            Launch(*miss_bullet, NormalCamera->ViewportToWorldPoint({0.5f, 0.5f, 0.0f}),
                   view.Rotation(), view.Forward() + SpreadVector());
        }
        ShowCrosshair(hud, true);
        if (hud) hud->fire_pressed = false;
    } else if (GameObject* root = DamageManager::HitRoot(hit);
               !root || !root->GetComponent<DamageManager>()) {
        ResetZoomSlider(hud);
        Debug::Log("hit untaged object");
    } else if (!level || level->Objectives != 1) {
        // Reached with any objective count but 1, or with no level, so this kill needs no slow
        // motion.
        Debug::Log("kill remaining animals");
        ResetZoomSlider(hud);
        if (hud) hud->uncounted_animal = false;
        ShowCrosshair(hud, true);
        // Not tested for null, as the branch above has already taken every hit whose root lacks a
        // DamageManager.
        root->GetComponent<DamageManager>()->Wound(100);
        RemoveMinimapIcon(*root);
        if (hud) {
            Show(hud->kill_tag.Get(), true);
            hud->fire_pressed = false;
        }
    } else if (IsBodyPart(*hit.gameObject()) && !finisherThisShot_) {
        // The objective count is still 1 while the remaining pellets are cast, so without this
        // flag each of them could launch another finisher.
        finisherThisShot_ = true;
        StartFinisher(*root, shootpoint->transform);
    }

    // Every outcome above ends here, so each pellet gets its own flash; only a missing shoot point
    // returns earlier.
    if (MuzzleFX && MuzzlePoint) {
        GameObject* flash = GameObject::Instantiate(*MuzzleFX, MuzzlePoint.Get());
        flash->transform.SetPosition(MuzzlePoint->transform.Position());
        flash->transform.SetRotation(MuzzlePoint->transform.Rotation());
        GameObject::Destroy(flash, 3.0f);
    }
}

// The last animal: game time stops and the slow-motion bullet takes over.
void Gun::StartFinisher(GameObject& animal, const Transform& shootpoint) {
    Gameplay_Manager* hud = Present(Gameplay_Manager::instance);
    Time::timeScale = 0.0f;
    if (hud) {
        Show(hud->hud_.Get(), false);
        ShowCrosshair(hud, false);
        Show(ObjectOf(hud->slider_), false);
    }
    // The animal gets the same material that night_vission_off would restore, and then the
    // component is switched off.
    if (auto* look = animal.GetComponent<night_vission_shader_change>()) {
        if (look->object_to_change) look->object_to_change->material = look->shader_;
        Show(look->arrow.Get(), false);
        look->SetEnabled(false);
    }
    if (hud) hud->uncounted_animal = false;
    if (LevelManager* level = LevelManager::Instance())
        Show(level->SFX_Elements.Background_SFX.Get(), false);
    // Stopping the clock is not enough to hold the animal: a new press in Shoot sets the scale
    // back to 1 while the bullet may still be flying.
    if (auto* ai = animal.GetComponent<NpcAI>()) ai->SetEnabled(false);
    if (auto* agent = animal.GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
    RemoveMinimapIcon(animal);
    if (hud) Show(hud->player.Get(), false);
    // The camera's direction is preferred because the player aims by it; the gun's own serves when
    // there is no camera.
    const glm::vec3 along =
        (NormalCamera ? NormalCamera->transform().Forward() : transform().Forward()) +
        SpreadVector();
    // The copy is remembered so that Shoot can tell held fire during the finisher from an ordinary
    // attempt.
    if (Bullets) finisher_ = Launch(*Bullets, shootpoint.Position(), shootpoint.Rotation(), along);
}

void Gun::EjectShell() {
    if (!Shell || !ShellSpawn) return;
    const Transform& spawn = ShellSpawn->transform;
    GameObject* shell = GameObject::Instantiate(*Shell);
    shell->transform.SetPosition(spawn.Position());
    shell->transform.SetRotation(spawn.Rotation());
    auto* body = shell->GetComponent<Rigidbody>();
    // The template need not carry a body, but the push and the spin below do need one.
    if (!body) body = shell->AddComponent<Rigidbody>();
    body->AddForce(spawn.Right() * 2.0f);
    const glm::vec3 spin{Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f),
                         Random::Range(0.0f, 360.0f)};
    body->AddTorque(spin * 10.0f);
    GameObject::Destroy(shell, 5.0f);
}

// Flips the flag alone; IndexZoom keeps its level, unlike in ZoomToggle.
void Gun::Zoom() {
    Zooming = !Zooming;
}

// Moves one level at most, whatever the size of step: 5 goes up by one, while 0 and negative steps
// go down by one. The index stays within the list.
void Gun::ZoomDelta(int step) {
    if (!Active) return;
    const int last = static_cast<int>(ZoomFOVLists.size()) - 1;
    if (step >= 1) {
        if (IndexZoom < last) IndexZoom += 1;
    } else if (IndexZoom > 0) {
        IndexZoom -= 1;
    }
}

// Each press goes one level deeper. With three levels, starting at 0, the presses give 1, then 2,
// then back to 0 with the zoom off and the crosshair shown.
void Gun::ZoomToggle() {
    Gameplay_Manager* hud = Present(Gameplay_Manager::instance);
    Zooming = true;
    Debug::Log("zoom");
    if (hud) hud->zoom_pressed = true;
    ShowCrosshair(hud, false);
    if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) {
        IndexZoom += 1;
        return;
    }
    Debug::Log("no zoom");
    if (hud) hud->zoom_pressed = false;
    ShowCrosshair(hud, true);
    IndexZoom = 0;
    Zooming = false;
}

void Gun::Reload() {
    if (gunState != 0) return;  // mid-cycle: the request is dropped
    // Both counts drop to 0, so Shoot cannot fire until AmmoIn is at least 1 and the state is 0
    // again.
    Clip = 0;
    AmmoIn = 0;
    gunState = 3;
}

// Each image name enables one direction: CrosshairImg the hiding, CrosshairZoom the showing. If
// the name needed is empty, the scope stays as it was.
void Gun::ScopeDisplay() {
    Gameplay_Manager* hud = Present(Gameplay_Manager::instance);
    if (!hud || !hud->scope) return;
    if (!Zooming && !CrosshairImg.empty())
        hud->scope->SetActive(false);
    else if (Zooming && !CrosshairZoom.empty())
        hud->scope->SetActive(true);
}
