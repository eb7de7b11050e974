#pragma once
#include <chrono>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/kits/DailyRewards.h"
#include "platform/ui/Text.h"

// The daily-reward kit's screen, on the panel that shows it: the claim button
// (shown while a day may be claimed), the countdown to the next claim, close.
class DailyRewardsInterface : public Component {
  public:
    Ref<DailyRewards> dailyRewards;  // empty: the kit's instance
    Ref<GameObject> btnClaim;
    Ref<Text> textTimeDue;

    void Update() override;
    void References(RefVisitor& v) override;

    // The claim button's handler.
    void reward_btn();
    // Hides the screen.
    void Close();

    // "05:03:09": a countdown as hours (not wrapped at 24), minutes, seconds.
    static std::string Countdown(std::chrono::seconds left);

  private:
    DailyRewards* Kit() const;
};
