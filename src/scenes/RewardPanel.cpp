#include "scenes/RewardPanel.h"

#include <string>
#include <vector>

#include "frontend/Reward_manager.h"
#include "platform/kits/DailyRewards.h"
#include "platform/kits/DailyRewardsInterface.h"
#include "platform/render/Animator.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopContent.h"
#include "state/PrefsKeys.h"

using namespace SceneKit;

namespace {

constexpr Widget::Rect kPanel{240, 100, 800, 520};
constexpr float kCardTop = 190, kCardHeight = 150;

// Ticks every day up to the one claimed last ("save_indes"), so the cards say
// which days are taken, whatever session claimed them.
class ClaimedDays : public Component {
  public:
    std::vector<Ref<GameObject>> ticks;  // day d at d - 1

    void OnEnable() override { Update(); }
    void Update() override {
        const int last = PrefsStore::Current().Get(Keys::save_indes);
        for (size_t d = 0; d < ticks.size(); ++d)
            if (ticks[d]) ticks[d]->SetActive(static_cast<int>(d) < last);
    }
    void References(RefVisitor& v) override { v(ticks); }
};

// Day d's button, d from 1: child 0 its day, child 1 the decoration of a day
// not yet claimed, child 2 the marker of the next day; then the reward (a
// coin and the amount) and, last, the tick of a claimed day.
Button* DayButton(GameObject* row, int d, int coins, const Ref<DailyRewardsInterface>& screen,
                  ClaimedDays& claimed) {
    const float x = 255.0f + static_cast<float>(d - 1) * 112.0f;
    const Widget::Rect card{x, kCardTop, 100, kCardHeight};
    Button* button = ButtonFor("reward_btn_" + std::to_string(d), row, "Day " + std::to_string(d),
                               card, Bind(screen, &DailyRewardsInterface::reward_btn));
    GameObject* o = button->gameObject();
    o->GetChild(0)->GetComponent<Text>()->rect = {x, kCardTop + 6, 100, 30};
    auto* unclaimed = Node("unclaimed", o)->AddComponent<Image>();
    unclaimed->rect = {x + 4, kCardTop + 4, 92, kCardHeight - 8};
    unclaimed->sprite = "frame";
    unclaimed->color = {1.0f, 0.85f, 0.3f, 0.5f};
    Label("next_day", o, "NEXT", {x, 160, 100, 26})->color = {0.3f, 1, 0.3f, 1};
    o->GetChild(2)->SetActive(false);
    auto* coin = Node("coin", o)->AddComponent<Image>();
    coin->rect = {x + 30, kCardTop + 44, 40, 40};
    coin->sprite = "coin";
    coin->color = {0.98f, 0.76f, 0.18f, 1.0f};
    Text* amount = Label("amount", o, " " + std::to_string(coins), {x, kCardTop + 88, 100, 30});
    amount->fontSize = 22;
    if (d == static_cast<int>(ShopContent::kDays)) {
        Text* guns = Label("guns", o, "+ all guns", {x, kCardTop + 120, 100, 24});
        guns->fontSize = 16;
    }
    GameObject* tick = Node("claimed", o, false);
    auto* cover = tick->AddComponent<Image>();
    cover->rect = {x + 28, kCardTop + 42, 44, 44};
    cover->sprite = "tick";
    cover->color = {0.2f, 0.72f, 0.3f, 1.0f};
    claimed.ticks.emplace_back(tick);
    // The next day's button pulses; Reward_manager switches it on.
    o->AddComponent<Animator>()->SetEnabled(false);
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

    GameObject* panel = Dialog("daily_reward_panel", canvas, kPanel, false);
    auto* screen = panel->AddComponent<DailyRewardsInterface>();
    screen->dailyRewards = kit;
    auto* manager = panel->AddComponent<Reward_manager>();
    manager->reward.assign(days.begin(), days.end());
    manager->reward_panel = panel;
    Ref<DailyRewardsInterface> screenRef = screen;

    Label("Title", panel, "DAILY REWARD", {440, 115, 400, 40});
    GameObject* row = Node("btn_pos", panel);
    manager->btn_pos = row;
    auto* claimed = row->AddComponent<ClaimedDays>();
    for (int d = 1; d <= static_cast<int>(days.size()); ++d)
        manager->reward_btn.push_back(
            DayButton(row, d, days[static_cast<size_t>(d - 1)], screenRef, *claimed));

    screen->textTimeDue = Label("textTimeDue", panel, "", {440, 360, 400, 30});
    Button* claim = ButtonFor("reward_btn", panel, "CLAIM", {540, 410, 200, 60},
                              Bind(screenRef, &DailyRewardsInterface::reward_btn));
    screen->btnClaim = claim->gameObject();
    manager->claim_btn = claim->gameObject();
    GameObject* waitPanel = Panel("wait_panel", panel, {390, 400, 500, 90}, false);
    Label("Message", waitPanel, "Come back when the countdown ends for your next reward",
          {400, 420, 480, 50});
    manager->wait_panel = waitPanel;
    ButtonFor("Close", panel, "X", {976, 112, 52, 52},
              Bind(screenRef, &DailyRewardsInterface::Close));
    return panel;
}
