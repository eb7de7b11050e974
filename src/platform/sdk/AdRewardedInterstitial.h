#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AdFullScreen.h"

// A rewarded ad shown between screens without asking first. It has no public
// constructor: Load asks the network and hands the filled object, or the error,
// to the completion on the SDK's thread.
class AdRewardedInterstitial : public AdFullScreen {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<AdRewardedInterstitial> ad,
                                            std::optional<AdError> error)>;
    static void Load(std::string unitId, const AdRequest& request, LoadCallback completion);

    // rewardCallback runs on the SDK's thread when the user has earned the reward.
    void Show(std::function<void(const Reward&)> rewardCallback);

    AdEvent<const AdError&> OnAdFailedToPresentFullScreenContent;
    AdEvent<> OnAdDidPresentFullScreenContent;
    AdEvent<> OnAdDidDismissFullScreenContent;

  private:
    explicit AdRewardedInterstitial(std::string unitId)
        : AdFullScreen(AdFormat::RewardedInterstitial, std::move(unitId)) {}
    void Answered(bool fill, const std::string& error) override;
    void RaiseOpened() override { OnAdDidPresentFullScreenContent.Invoke(); }
    void RaiseClosed() override { OnAdDidDismissFullScreenContent.Invoke(); }
    void RaiseFailedToShow(const AdError& error) override {
        OnAdFailedToPresentFullScreenContent.Invoke(error);
    }
    bool PaysReward() const override { return true; }
    void RaiseReward() override;

    LoadCallback completion_;                            // until answered
    std::function<void(const Reward&)> rewardCallback_;  // StateMutex
};
