#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/kits/DailyRewards.h"
#include "platform/ui/Button.h"

// The daily-reward panel's seven day buttons: lays them out from the day
// claimed last ("save_indes") and pays a claimed day's coins (and, on day 7,
// every gun).
class Reward_manager : public Component {
  public:
    static inline std::shared_ptr<Reward_manager> instance;  // set when the panel opens
    static inline int pos_index = 0;                         // the day claimed last

    // Day d is entry d - 1. Child 1 of a button is its decoration while the day
    // is not claimed, child 2 its marker of the next day; each has an Animator.
    std::vector<Ref<Button>> reward_btn;
    // Coins for day d at entry d - 1.
    std::vector<int> reward = {50, 120, 200, 260, 400, 550, 750};
    int my_day = 0;  // the day claimed last while this panel lived
    Ref<GameObject> claim_btn;
    Ref<GameObject> wait_panel;
    Ref<GameObject> reward_panel;  // configured, not driven
    Ref<GameObject> btn_pos;       // configured, not driven

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void References(RefVisitor& v) override;

    // Pays day (1 to 7) and lays the buttons out again.
    void OnClaimPrizeDailyRewards(int day);
    // The day after the one claimed last is the one to press.
    void reward_btn_set();
    // wait_panel is shown exactly while claim_btn is hidden.
    void wait();

  private:
    Button* DayButton(int index) const;  // 0-based; null when there is none

    ScopedConnection claimConnection_;  // while the panel is open
    int paidClaim_ = 0;                 // the kit's claim paid last

    static inline StaticReset reset_{[] {
        instance.reset();
        pos_index = 0;
    }};
};
