/*
 * Pays a claimed daily reward and lays out the day buttons from the stored day. Opening the panel
 * subscribes to the kit's claim event and closing it unsubscribes. A claim saves its day, pays,
 * then runs the same layout as opening does; the layout reads the day back from the store, so
 * saving has to come first.
 */
#include "frontend/Reward_manager.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/SaturatingMath.h"
#include "platform/render/Animator.h"
#include "platform/store/PrefsStore.h"
#include "state/PrefsKeys.h"
#include "state/TableEntry.h"

namespace {

constexpr int kDays = 7;
constexpr int kGuns = 5;  // guns 1 to 5 of the gun shop; gun 0 is free

void SetChildShown(Button& button, size_t child, bool shown) {
    if (GameObject* o = button.gameObject()->GetChild(child)) o->SetActive(shown);
}

void SetAnimatorOn(Button& button, bool on) {
    if (auto* animator = button.gameObject()->GetComponent<Animator>()) animator->SetEnabled(on);
}

}  // namespace

Button* Reward_manager::DayButton(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= reward_btn.size()) return nullptr;
    return reward_btn[static_cast<size_t>(index)].Get();
}

void Reward_manager::References(RefVisitor& v) {
    v(reward_btn);
    v(claim_btn);
    v(wait_panel);
    v(reward_panel);
    v(btn_pos);
}

void Reward_manager::OnEnable() {
    instance = std::static_pointer_cast<Reward_manager>(shared_from_this());
    // Dropped before the kit is looked up, so no earlier subscription stays behind when there is
    // no kit to connect to.
    claimConnection_.Disconnect();
    if (DailyRewards* kit = Present(DailyRewards::instance)) {
        Ref<Reward_manager> self(this);
        claimConnection_ = kit->onClaimPrize.Connect([self](int day) {
            if (Reward_manager* panel = self.Get()) panel->OnClaimPrizeDailyRewards(day);
        });
    }
    reward_btn_set();
}

void Reward_manager::OnDisable() {
    claimConnection_.Disconnect();
}

void Reward_manager::Update() {
    wait();
}

void Reward_manager::wait() {
    if (claim_btn && wait_panel) wait_panel->SetActive(!claim_btn->activeSelf());
}

// With 2 stored, button index 2 (day 3) becomes pressable with its marker and animation, while
// index 1 (day 2) loses its decoration and stops animating. With 0 stored, index -1 yields no last
// button, so only day 1 is prepared.
void Reward_manager::reward_btn_set() {
    const int a = PrefsStore::Current().Get(Keys::save_indes);  // the day claimed last
    for (auto& button : reward_btn)
        if (button) button->interactable = false;
    if (a < 0 || a > kDays) {
        Debug::Warn("Reward_manager: save_indes " + std::to_string(a) + " is not a day (0 to " +
                    std::to_string(kDays) + "); no day button is offered");
        return;
    }

    // Button a is the next day's (a + 1); after day 7 there is none.
    Button* next = DayButton(a);
    if (next) next->interactable = true;
    for (auto& button : reward_btn)
        if (button) SetChildShown(*button, 2, false);
    if (next) {
        SetChildShown(*next, 2, true);
        SetAnimatorOn(*next, true);
    }
    if (Button* last = DayButton(a - 1)) {
        last->gameObject()->transform.localScale = {1, 1, 1};
        SetAnimatorOn(*last, false);
        SetChildShown(*last, 1, false);
    }
}

void Reward_manager::OnClaimPrizeDailyRewards(int day) {
    if (day < 1 || day > kDays) {
        Debug::Warn("Reward_manager: day " + std::to_string(day) + " is not a reward day (1 to " +
                    std::to_string(kDays) + "); nothing paid");
        return;
    }
    // While the panel is subscribed, one claim of the kit arrives here twice:
    // through the kit's notification, then by its direct call. It pays once.
    if (const int claim = DailyRewards::ClaimInProgress(); claim != 0) {
        if (claim == paidClaim_) return;
        // Recorded before anything is paid, so the second arrival of the same claim number returns
        // above. A claim number of 0 leaves the record untouched.
        paidClaim_ = claim;
    }

    PrefsStore& store = PrefsStore::Current();
    pos_index = day;
    store.Set(Keys::save_indes, day);
    Debug::Log(std::to_string(day));
    my_day = day;

    if (DailyRewards* kit = Present(DailyRewards::instance))
        Debug::Log(kit->GetReward(day).ToString());

    Button* button = DayButton(day - 1);
    if (button) {
        button->interactable = false;
        SetChildShown(*button, 1, false);
    }

    // A null entry adds no coins, but the rest of the claim still runs. The saturating sum holds a
    // huge balance at the integer limit instead of letting it wrap.
    if (const int* coins = Entry(reward, day, "Reward_manager: reward"))
        store.Set(Keys::mycoins, SaturatingAdd(store.Get(Keys::mycoins), *coins));
    // The last day also marks guns 1 to 5 and the Vehicle7 key; writing 1 over an existing 1
    // changes nothing.
    if (day == kDays) {
        for (int gun = 1; gun <= kGuns; ++gun) store.SetInt(Keys::GunOwned(gun), 1);
        store.Set(Keys::Vehicle7, 1);
    }

    if (button) button->interactable = false;
    // Every animator is stopped first because the layout below touches only two of them: it starts
    // the next day's and stops the last claimed one's.
    for (auto& b : reward_btn)
        if (b) SetAnimatorOn(*b, false);
    reward_btn_set();
}
