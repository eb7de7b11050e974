/*
 * Shows a daily-reward kit's state on a panel by polling it. Update writes the button and the text
 * from availableReward and the time left, and reward_btn claims and then runs Update. Both find
 * the kit through Kit() and cope with there being none.
 */
#include "platform/kits/DailyRewardsInterface.h"

#include <cstdio>

#include "platform/core/Debug.h"

std::string DailyRewardsInterface::Countdown(std::chrono::seconds left) {
    // Negative time counts as zero. For 18189 seconds the divisions give 5 hours, 3 minutes and 9
    // seconds, so "05:03:09".
    const long long total = left.count() > 0 ? left.count() : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
    return text;
}

DailyRewards* DailyRewardsInterface::Kit() const {
    // An assigned kit wins over the shared instance, so with several kits each can have its own
    // screen.
    if (DailyRewards* kit = dailyRewards.Get()) return kit;
    return Present(DailyRewards::instance);
}

void DailyRewardsInterface::References(RefVisitor& v) {
    v(dailyRewards);
    v(btnClaim);
    v(textTimeDue);
}

void DailyRewardsInterface::Update() {
    DailyRewards* kit = Kit();
    const bool claimable = kit && kit->availableReward > 0;
    if (btnClaim && btnClaim->activeSelf() != claimable) btnClaim->SetActive(claimable);
    if (textTimeDue) {
        if (!kit)
            textTimeDue->text = "";
        else if (claimable)
            textTimeDue->text = "Day " + std::to_string(kit->availableReward) + " is ready!";
        else
            textTimeDue->text = "Next reward in " + Countdown(kit->TimeUntilNextReward());
    }
}

void DailyRewardsInterface::reward_btn() {
    if (DailyRewards* kit = Kit())
        kit->ClaimPrize();
    else
        Debug::Warn("DailyRewardsInterface: no daily-reward kit to claim from");
    Update();  // the button and countdown follow the claim at once
}

void DailyRewardsInterface::Close() {
    if (GameObject* panel = gameObject()) panel->SetActive(false);
}
