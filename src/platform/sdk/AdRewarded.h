/*
 * Implements the ad object that can pay a reward: the Show call goes to the shared full-screen
 * logic, which reports back through the Raise overrides, and each override invokes one public
 * event.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/sdk/AdFullScreen.h"

// A full-screen ad that pays the user for watching it to the end.
class AdRewarded : public AdFullScreen {
  public:
    static std::shared_ptr<AdRewarded> Create(std::string unitId) {
        // Held by a shared pointer from the start, as AdObject's shared_from_this() needs.
        return std::shared_ptr<AdRewarded>(new AdRewarded(std::move(unitId)));
    }
    void Show() { ShowAd(); }

    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<const AdError&> OnAdFailedToShow;
    AdEvent<const Reward&> OnUserEarnedReward;

  private:
    explicit AdRewarded(std::string unitId) : AdFullScreen(AdFormat::Rewarded, std::move(unitId)) {}
    void RaiseOpened() override { OnAdOpening.Invoke(); }
    void RaiseClosed() override { OnAdClosed.Invoke(); }
    void RaiseFailedToShow(const AdError& error) override { OnAdFailedToShow.Invoke(error); }
    bool PaysReward() const override { return true; }
    // Handlers get a default-built Reward.
    void RaiseReward() override { OnUserEarnedReward.Invoke(Reward{}); }
};
