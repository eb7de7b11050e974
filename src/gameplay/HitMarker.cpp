/*
 * Ties each shot to a later loss of health and shows the mark for it. The handler's onShoot signal
 * runs OnShot, which lists the animal in the line of fire with its current hp and a deadline.
 * LateUpdate looks for drops in the listed hp, hands the strongest result to Show and lets Fade
 * dim the mark.
 */
#include "gameplay/HitMarker.h"

#include <algorithm>

#include "gameplay/AutoFire.h"
#include "platform/core/Time.h"
#include "platform/kits/GunBase.h"
#include "platform/physics/Physics.h"

namespace {

// Shots at more animals than this within the watch time forget the oldest.
constexpr size_t kMaxWatched = 16;

}  // namespace

void HitMarker::Start() {
    if (handler) handler->onShoot.Connect(*this, &HitMarker::OnShot);
    if (marker && marker->gameObject()) marker->gameObject()->SetActive(false);
}

void HitMarker::References(RefVisitor& v) {
    v(handler);
    v(marker);
    v(kill_cue);
}

// The ray the gun's shot casts: from the aim point along the gun in use.
void HitMarker::OnShot() {
    GunBase* gun = handler ? handler->CurrentGun() : nullptr;
    AutoFire* aim = Present(AutoFire::instance);
    if (!gun || !aim || !aim->Shootpoint) return;
    RaycastHit hit;
    if (!Physics::Raycast(aim->Shootpoint->transform.Position(), gun->transform().Forward(),
                          Physics::Infinity, Physics::AllLayers, hit))
        return;
    GameObject* root = DamageManager::HitRoot(hit);
    auto* health = root ? root->GetComponent<DamageManager>() : nullptr;
    if (!health || health->IsPlayer || health->hp < 1) return;
    const double until = Time::realtimeSinceStartup() + watchSeconds;
    for (Watched& w : watched_)
        if (w.health == health) {
            // Only the deadline moves; the stored hp stays, so a drop not yet seen by LateUpdate
            // still counts.
            w.until = until;
            return;
        }
    // Entries keep the order in which they were first added, so the front one goes even if a later
    // shot extended it.
    if (watched_.size() >= kMaxWatched) watched_.erase(watched_.begin());
    watched_.push_back({health, health->hp, until});
}

void HitMarker::LateUpdate() {
    const double now = Time::realtimeSinceStartup();
    Kind seen = Kind::None;
    for (Watched& w : watched_) {
        DamageManager* health = w.health.Get();
        if (!health) continue;
        // Kind's order makes Kill outrank Hit: if one animal falls from 100 to 60 and another from
        // 20 to 0 in the same frame, the kill is shown.
        if (health->hp < w.hp) seen = std::max(seen, health->hp < 1 ? Kind::Kill : Kind::Hit);
        w.hp = health->hp;
    }
    // Runs after the comparison, so a death is seen once before its entry goes.
    std::erase_if(watched_,
                  [now](const Watched& w) { return !w.health || w.hp < 1 || now > w.until; });
    if (seen != Kind::None) Show(seen);
    Fade();
}

void HitMarker::Show(Kind kind) {
    // A hit does not cut a kill's mark short.
    if (kind == Kind::Hit && showing_ == Kind::Kill) return;
    showing_ = kind;
    shownAt_ = Time::realtimeSinceStartup();
    if (kind == Kind::Kill && kill_cue) {
        // Switched off first, since a cue still active from the last kill would not start again.
        kill_cue->SetActive(false);
        kill_cue->SetActive(true);
    }
    Image* image = marker.Get();
    if (!image) return;
    const Look& look = kind == Kind::Kill ? killLook : hitLook;
    image->sprite = look.sprite;
    image->color = look.color;
    image->rect = look.rect;
    if (image->gameObject()) image->gameObject()->SetActive(true);
}

// With a look of 0.5 seconds, 0.4 seconds in, t is 0.8 and the alpha is 0.4 of the look's own.
void HitMarker::Fade() {
    if (showing_ == Kind::None) return;
    const Look& look = showing_ == Kind::Kill ? killLook : hitLook;
    const double t =
        look.seconds > 0 ? (Time::realtimeSinceStartup() - shownAt_) / look.seconds : 1;
    Image* image = marker.Get();
    if (t >= 1) {
        showing_ = Kind::None;
        if (image && image->gameObject()) image->gameObject()->SetActive(false);
        return;
    }
    // Full for the first half, then gone by the end.
    if (image) image->color.w = look.color.w * static_cast<float>(std::min(1.0, 2.0 * (1.0 - t)));
}
