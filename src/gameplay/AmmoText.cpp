/*
 * Rebuilds the ammunition label from the current gun when enabled and on each LateUpdate, so no
 * shot or reload has to notify it; with no gun the label is emptied.
 */
#include "gameplay/AmmoText.h"

#include <algorithm>

#include "gameplay/LevelManager.h"
#include "platform/core/SaturatingMath.h"
#include "platform/kits/GunBase.h"
#include "state/Selection.h"

std::string AmmoText::Format(int loaded, std::optional<int> reserve) {
    return std::to_string(loaded) + " / " + (reserve ? std::to_string(*reserve) : "unlimited");
}

std::string AmmoText::For(const GunBase& gun, std::optional<int> budget) {
    int loaded = SaturatingAdd(std::max(gun.Clip, 0), std::max(gun.AmmoIn, 0));
    std::optional<int> reserve;
    // A negative pack leaves the reserve empty, which Format prints as "unlimited".
    if (gun.AmmoPack >= 0) reserve = gun.AmmoPack;
    if (budget) {
        // The level's count is what really runs out: never more than it allows.
        const int allowed = std::max(*budget, 0);
        // With 6 loaded, 30 in the pack and a budget of 10, this gives "6 / 4"; a budget of 4
        // gives "4 / 0".
        loaded = std::min(loaded, allowed);
        const int rest = allowed - loaded;
        reserve = reserve ? std::min(*reserve, rest) : rest;
    }
    return Format(loaded, reserve);
}

void AmmoText::Refresh() {
    Text* label = text.Get();
    GunBase* gun = handler ? handler->CurrentGun() : nullptr;
    if (!label) return;
    if (!gun) {
        label->text = "";
        return;
    }
    std::optional<int> budget;
    // Outside free hunting, or without a level, the budget stays empty and the gun's own counts
    // stand. With 0 bullets remaining the budget is 1.
    if (Selection::IsFreeHunting())
        if (const LevelManager* level = LevelManager::Instance())
            budget = SaturatingAdd(level->bullets_remaining, 1);
    label->text = For(*gun, budget);
}
