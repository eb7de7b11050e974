/*
 * Pays out a coin on trigger contact, once per object. OnTriggerEnter filters by tag and by
 * collected_, adds the amount to the stored TotalGold, and only then deals with the minimap icon,
 * the effect and the removal.
 */
#include "gameplay/Coins_pickup.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/SaturatingMath.h"
#include "platform/kits/MinimapItem.h"
#include "platform/physics/Collider.h"
#include "platform/store/PrefsStore.h"
#include "state/PrefsKeys.h"

void Coins_pickup::OnTriggerEnter(Collider& other) {
    GameObject* toucher = other.gameObject();
    if (!toucher) return;
    Debug::Log(toucher->tag);
    if (toucher->tag != "Player" || collected_) return;
    collected_ = true;

    auto& store = PrefsStore::Current();
    // The sum saturates, so a total near the int maximum stays at the top instead of wrapping to a
    // negative amount.
    const int total = SaturatingAdd(store.Get(Keys::TotalGold), amount_);
    store.Set(Keys::TotalGold, total);
    Debug::Log("coins added---" + std::to_string(total));
    // Read back from the store, so this line reports what was kept and not just what was computed.
    Debug::Log("total coins now---" + std::to_string(store.Get(Keys::TotalGold)));
    Debug::Log(gameObject()->name);

    if (auto* icon = gameObject()->GetComponent<MinimapItem>()) icon->DestroyItem(true);
    if (paricles_) {
        // Off and on again replays the effect from its start.
        paricles_->SetActive(false);
        paricles_->SetActive(true);
    }
    GameObject::Destroy(gameObject(), 0.1f);
}

void Coins_pickup::References(RefVisitor& v) {
    v(paricles_);
}
