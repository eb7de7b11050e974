#include "gameplay/Coins_pickup.h"

#include <climits>
#include <cstdint>
#include <string>

#include "platform/Collider.h"
#include "platform/Debug.h"
#include "platform/PrefsStore.h"
#include "platform/kits/MinimapItem.h"
#include "state/PrefsKeys.h"

namespace {

int SaturatingAdd(int a, int b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

}  // namespace

void Coins_pickup::OnTriggerEnter(Collider& other) {
    GameObject* toucher = other.gameObject();
    if (!toucher) return;
    Debug::Log(toucher->tag);
    if (toucher->tag != "Player" || collected_) return;
    collected_ = true;

    auto& store = PrefsStore::Current();
    const int total = SaturatingAdd(store.Get(Keys::TotalGold), amount_);
    store.Set(Keys::TotalGold, total);
    Debug::Log("coins added---" + std::to_string(total));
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
