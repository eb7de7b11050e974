/*
 * Fills a bar with the player's share of health and flashes an edge of the screen when that health
 * drops. LateUpdate compares hp with the value kept from the frame before; on a drop, SideOf picks
 * the edge for each attacking animal and Flash lights it. Fade then dims the lit edges on real
 * time.
 */
#include "gameplay/HealthBar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/kits/NpcAI.h"

namespace {

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return v;
}

void Shown(const Ref<Image>& image, bool shown) {
    if (image && image->gameObject()) image->gameObject()->SetActive(shown);
}

}  // namespace

// Compares the offset's parts along the flattened view axes; the larger one decides, and a tie
// goes to front or behind. Ahead 3 and right -2 is Front, ahead 1 and right -2 is Left.
HealthBar::Side HealthBar::SideOf(const Transform& eye, const glm::vec3& from) {
    const glm::vec3 to = Flat(from - eye.Position());
    const float ahead = glm::dot(to, Flat(eye.Forward()));
    const float right = glm::dot(to, Flat(eye.Right()));
    if (ahead >= std::abs(right)) return Side::Front;  // also a bite from where the player stands
    if (-ahead >= std::abs(right)) return Side::Behind;
    return right > 0 ? Side::Right : Side::Left;
}

DamageManager* HealthBar::Health() const {
    GameObject* p = player.Get();
    return p ? p->root()->GetComponent<DamageManager>() : nullptr;
}

void HealthBar::References(RefVisitor& v) {
    v(player);
    v(view);
    v(health_bar);
    for (auto& flash : flashes) v(flash);
    v(watched_);
}

void HealthBar::Start() {
    for (auto& flash : flashes) Shown(flash, false);
}

void HealthBar::LateUpdate() {
    DamageManager* health = Health();
    if (health != watched_.Get()) {
        // Another health (the player boarded the jeep): its own full mark, no flash.
        watched_ = health;
        lastHp_ = fullHp_ = health ? health->hp : 0;
    }
    if (health) {
        if (health->hp < lastHp_) {
            // The bite is the blow of an attack now running against this player.
            const Transform* eye = view ? &view->transform : nullptr;
            for (NpcAI* animal : GameObject::FindObjectsOfType<NpcAI>())
                if (!animal->attackFinished && animal->player == player.Get() && eye)
                    Flash(SideOf(*eye, animal->transform().Position()));
        }
        lastHp_ = health->hp;
        // Full health is the highest hp seen on this health: after 100, an hp of 30 gives a share
        // of 0.3, under the default lowShare.
        fullHp_ = std::max(fullHp_, health->hp);
    }
    if (Image* bar = health_bar.Get()) {
        const float share =
            health && fullHp_ > 0 ? static_cast<float>(lastHp_) / static_cast<float>(fullHp_) : 0;
        bar->SetFillAmount(share);
        bar->color = share < lowShare ? lowColor : fullColor;
    }
    // Comes after the bite check, so a flash lit this frame gets its starting opacity before it is
    // drawn.
    Fade();
}

void HealthBar::Flash(Side side) {
    const auto k = static_cast<size_t>(side);
    flashedAt_[k] = Time::realtimeSinceStartup();
    flashing_[k] = true;
    Shown(flashes[k], true);
}

void HealthBar::Fade() {
    const double now = Time::realtimeSinceStartup();
    for (size_t k = 0; k < flashes.size(); ++k) {
        if (!flashing_[k]) continue;
        Image* flash = flashes[k].Get();
        // With the defaults, 0.3 seconds in, t is 0.25 and the opacity 0.75 * 0.8 = 0.6. A zero
        // flashSeconds ends the flash at once instead of dividing by it.
        const double t = flashSeconds > 0 ? (now - flashedAt_[k]) / flashSeconds : 1;
        if (t >= 1) {
            flashing_[k] = false;
            Shown(flashes[k], false);
        } else if (flash) {
            flash->color.w = static_cast<float>(1.0 - t) * flashAlpha;
        }
    }
}
