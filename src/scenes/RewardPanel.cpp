#include "scenes/RewardPanel.h"

#include <string>

#include "frontend/Reward_manager.h"
#include "platform/kits/DailyRewards.h"
#include "platform/kits/DailyRewardsInterface.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopContent.h"

using namespace SceneKit;

namespace {

constexpr Widget::Rect kPanel{240, 100, 800, 520};

// Day d's button, d from 1: child 0 its label, child 1 the decoration of a
// day not yet claimed, child 2 the marker of the next day.
Button* DayButton(GameObject* row, int d, int coins, const Ref<DailyRewardsInterface>& screen) {
    const float x = 255.0f + static_cast<float>(d - 1) * 112.0f;
    Button* button =
        ButtonFor("reward_btn_" + std::to_string(d), row,
                  "Day " + std::to_string(d) + "\n " + std::to_string(coins), {x, 190, 100, 150},
                  Bind(screen, &DailyRewardsInterface::reward_btn));
    auto* unclaimed = Node("unclaimed", button->gameObject())->AddComponent<Image>();
    unclaimed->rect = {x + 25, 290, 50, 40};
    unclaimed->color = {1.0f, 0.8f, 0.2f, 1.0f};
    Label("next_day", button->gameObject(), "NEXT", {x, 160, 100, 26})->color = {0.3f, 1, 0.3f, 1};
    button->gameObject()->GetChild(2)->SetActive(false);
    // The next day's button pulses; Reward_manager switches it on.
    button->gameObject()->AddComponent<Animator>()->SetEnabled(false);
    return button;
}

}  // namespace

GameObject* BuildDailyRewardPanel(GameObject* canvas) {
    // Coins for day 1 to 7; day 7 also gives every gun.
    const auto days = ShopContent::Load(AssetPath("shop.json")).dailyRewards;
    // The kit counts the days while the panel is closed, and is there when the
    // panel opens, so the panel can listen to its claims.
    auto* kit = Node("DailyRewards", canvas)->AddComponent<DailyRewards>();
    for (int coins : days) kit->rewards.push_back({"coins", coins});
    // The kit's direct call to the panel after its notification; the panel
    // pays a claim that reaches it both ways once.
    DailyRewards::claimReceiver.Connect(*kit, [](int day) {
        if (Reward_manager* panel = Present(Reward_manager::instance))
            panel->OnClaimPrizeDailyRewards(day);
    });

    GameObject* panel = Panel("daily_reward_panel", canvas, kPanel, false);
    auto* screen = panel->AddComponent<DailyRewardsInterface>();
    screen->dailyRewards = kit;
    auto* manager = panel->AddComponent<Reward_manager>();
    manager->reward.assign(days.begin(), days.end());
    manager->reward_panel = panel;
    Ref<DailyRewardsInterface> screenRef = screen;

    Label("Title", panel, "DAILY REWARD", {440, 115, 400, 40});
    GameObject* row = Node("btn_pos", panel);
    manager->btn_pos = row;
    for (int d = 1; d <= static_cast<int>(days.size()); ++d)
        manager->reward_btn.push_back(
            DayButton(row, d, days[static_cast<size_t>(d - 1)], screenRef));

    screen->textTimeDue = Label("textTimeDue", panel, "", {440, 360, 400, 30});
    Button* claim = ButtonFor("reward_btn", panel, "CLAIM", {540, 410, 200, 60},
                              Bind(screenRef, &DailyRewardsInterface::reward_btn));
    screen->btnClaim = claim->gameObject();
    manager->claim_btn = claim->gameObject();
    GameObject* waitPanel = Panel("wait_panel", panel, {390, 400, 500, 90}, false);
    Label("Message", waitPanel, "Come back when the countdown ends for your next reward",
          {400, 420, 480, 50});
    manager->wait_panel = waitPanel;
    ButtonFor("Close", panel, "X", {985, 110, 45, 45},
              Bind(screenRef, &DailyRewardsInterface::Close));
    return panel;
}
