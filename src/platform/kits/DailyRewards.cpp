/*
 * Works out which day of a repeating reward cycle may be claimed and keeps the last claim in the
 * preferences store. Awake loads that claim, and each Update recomputes availableReward from it
 * and a clock that debug seconds can shift. ClaimPrize notifies listeners, then writes the day and
 * time to both store and fields. Waits run from the moment of the claim, not from midnight.
 */
#include "platform/kits/DailyRewards.h"

#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/PrintableText.h"
#include "platform/core/SaturatingMath.h"
#include "platform/store/PrefsStore.h"

namespace {

using namespace std::chrono;

constexpr auto kDay = hours(24);

}  // namespace

std::string DailyRewards::Reward::ToString() const {
    return unit + " " + std::to_string(reward);
}

// ------------------------------------------------------------------ kit

std::string DailyRewards::Key(std::string_view name) const {
    std::string key(name);
    if (instanceId != 0) key += "_" + std::to_string(instanceId);
    return key;
}

Clock::TimePoint DailyRewards::Now() const {
    return Clock::UtcNow() + seconds(debugTime_);
}

void DailyRewards::Awake() {
    // The static shares ownership, so the component outlives its object until another kit replaces
    // it or the static state is reset.
    instance = std::static_pointer_cast<DailyRewards>(shared_from_this());
    Load();
}

void DailyRewards::Update() {
    CheckRewards();
}

void DailyRewards::OnDestroy() {
    onClaimPrize.Clear();
}

void DailyRewards::Load() {
    const PrefsStore& store = PrefsStore::Current();
    const int cycle = static_cast<int>(rewards.size());
    debugTime_ = store.GetInt(Key("DebugTime"), 0);
    lastReward = store.GetInt(Key("LastReward"), 0);
    lastRewardTime_.reset();
    const std::string stored = store.GetString(Key("LastRewardTime"), "");
    if (!stored.empty()) {
        lastRewardTime_ = Clock::FromRoundTrip(stored);
        if (!lastRewardTime_) {
            Debug::Warn("DailyRewards: stored " + Key("LastRewardTime") + " '" +
                        EscapedPiece(stored, kQuotedChars, '\'') +
                        "' is not a date and time; taken as no claim yet");
            lastReward = 0;
        }
    } else {
        lastReward = 0;  // a day without its time is no claim
    }
    // Rewards must be filled in before this runs: with an empty cycle any stored day above 0 is
    // dropped. The claim time is kept, so the day's wait still applies.
    if (lastReward < 0 || lastReward > cycle) {
        Debug::Warn("DailyRewards: stored " + Key("LastReward") + " " + std::to_string(lastReward) +
                    " is not a day of the cycle (1 to " + std::to_string(cycle) +
                    "); the cycle starts again at day 1");
        lastReward = 0;
    }
    CheckRewards();
}

void DailyRewards::CheckRewards() {
    const int cycle = static_cast<int>(rewards.size());
    if (cycle == 0) {
        availableReward = 0;
        return;
    }
    if (!lastRewardTime_) {
        availableReward = 1;
        return;
    }
    // With 5 days, lastReward 2 and a claim 23 hours old, nothing is due; at 30 hours day 3 is. At
    // 50 hours it is day 1 with resetPrize, otherwise still day 3. After day 5 comes day 1.
    const auto elapsed = Now() - *lastRewardTime_;
    if (elapsed < kDay) {
        availableReward = 0;
    } else if (resetPrize && elapsed >= 2 * kDay) {
        availableReward = 1;
    } else {
        availableReward = lastReward >= cycle ? 1 : lastReward + 1;
    }
}

std::chrono::seconds DailyRewards::TimeUntilNextReward() const {
    if (availableReward > 0 || !lastRewardTime_) return seconds(0);
    // Rounding up keeps the countdown at 1 second, not 0, while a fraction of a second remains.
    const auto left = ceil<seconds>(*lastRewardTime_ + kDay - Now());
    return left > seconds(0) ? left : seconds(0);
}

DailyRewards::Reward DailyRewards::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) {
        Debug::Warn("DailyRewards: no reward for day " + std::to_string(day) + " (the cycle has " +
                    std::to_string(rewards.size()) + " days)");
        return {};
    }
    return rewards[static_cast<size_t>(day) - 1];
}

void DailyRewards::ClaimPrize() {
    CheckRewards();
    if (availableReward > 0) {
        const int day = availableReward;
        // Taken before the listeners run, so their running time does not delay the next reward.
        const Clock::TimePoint now = Now();
        claimInProgress_ = ++claimsMade_;
        onClaimPrize.Emit(day);
        claimReceiver.Emit(day);
        claimInProgress_ = 0;
        Debug::Log("ID " + std::to_string(instanceId) + " Reward [" + GetReward(day).ToString() +
                   "] Claimed!");
        // Receivers run before this point, so they still see the previous lastReward.
        PrefsStore& store = PrefsStore::Current();
        store.SetInt(Key("LastReward"), day);
        store.SetString(Key("LastRewardTime"), Clock::ToRoundTrip(now));
        lastReward = day;
        lastRewardTime_ = now;
    } else {
        Debug::Log("Error! The player is trying to claim the same reward twice.");
    }
    CheckRewards();
}

void DailyRewards::AddDebugTime(int by) {
    debugTime_ = SaturatingAdd(debugTime_, by);
    PrefsStore::Current().SetInt(Key("DebugTime"), debugTime_);
    CheckRewards();
}

void DailyRewards::ResetRewards() {
    PrefsStore& store = PrefsStore::Current();
    // DebugTime goes too, so Load returns the kit to the real clock with day 1 claimable.
    for (const char* name : {"LastReward", "LastRewardTime", "DebugTime"})
        store.DeleteKey(Key(name));
    Load();
}
