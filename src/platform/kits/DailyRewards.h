#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/core/StaticState.h"
#include "platform/services/Clock.h"

// The daily-reward kit: a cycle of days, one of which may be claimed once a
// whole day has passed since the last claim; the claim itself, and a
// notification of it. It keeps its own stored keys: "LastReward" (the day
// claimed last), "LastRewardTime" (when, as round-trip text) and "DebugTime"
// (seconds the kit's clock runs ahead, a debug aid).
class DailyRewards : public Component {
  public:
    // What a day pays, as the kit shows and logs it.
    struct Reward {
        std::string unit;
        int reward = 0;
        std::string ToString() const;  // "coins 50"
    };

    static inline std::shared_ptr<DailyRewards> instance;  // the kit created last
    // The game's own receiver of a claim, told right after onClaimPrize.
    static inline Signal<void(int day)> claimReceiver;

    int instanceId = 0;           // not 0: every key becomes "<key>_<instanceId>"
    std::vector<Reward> rewards;  // day d is entry d - 1; the cycle's length
    bool resetPrize = false;      // a missed day starts the cycle again at day 1

    int availableReward = 0;  // the day that may be claimed now, 0 when none
    int lastReward = 0;       // the day claimed last, 0 before the first claim
    // Tells its listeners the day claimed; a copied kit starts without them.
    Signal<void(int day)> onClaimPrize;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;  // ends every subscription

    // Day's record; an empty one (after a warning) for a day outside the cycle.
    Reward GetReward(int day) const;
    // Claims availableReward: onClaimPrize, the game's receiver, the log
    // line, then the claim is stored. Re-evaluates availableReward either way.
    void ClaimPrize();
    // Re-evaluates availableReward from the last claim and the clock.
    void CheckRewards();
    // How long until the next day may be claimed; zero while one may.
    std::chrono::seconds TimeUntilNextReward() const;
    // The claim being delivered by any kit, numbered across the process; 0
    // outside one. A receiver reached twice by one claim sees one number twice.
    static int ClaimInProgress() { return claimInProgress_; }

    std::string Key(std::string_view name) const;  // name, or "name_<instanceId>"

    // Debug aids: run the kit's clock ahead; forget every claim (the kit's own
    // keys only: the rest of the store is the game's).
    void AddDebugTime(int by);
    void ResetRewards();

  private:
    void Load();
    Clock::TimePoint Now() const;

    std::optional<Clock::TimePoint> lastRewardTime_;
    int debugTime_ = 0;
    static inline int claimInProgress_ = 0;
    static inline int claimsMade_ = 0;
    static inline StaticReset reset_{[] {
        instance.reset();
        claimReceiver.Clear();
        claimInProgress_ = 0;
        claimsMade_ = 0;
    }};
};
