/*
 * Loads a rewarded interstitial and delivers its two callbacks. Load creates the object and starts
 * the request, Answered passes the outcome to the completion, and RaiseReward calls what Show
 * stored.
 */
#include "platform/sdk/AdRewardedInterstitial.h"

#include "platform/sdk/AdNetwork.h"

void AdRewardedInterstitial::Load(std::string unitId, const AdRequest& request,
                                  LoadCallback completion) {
    auto ad =
        std::shared_ptr<AdRewardedInterstitial>(new AdRewardedInterstitial(std::move(unitId)));
    // Set before LoadAd, because the answer arrives on another thread.
    ad->completion_ = std::move(completion);
    ad->LoadAd(request);
}

void AdRewardedInterstitial::Answered(bool fill, const std::string& error) {
    // Runs on the SDK thread; the caller gets the object only when it filled.
    LoadCallback completion = std::move(completion_);
    // A moved-from std::function has no specified content; clearing it ensures that a later answer
    // finds no completion.
    completion_ = nullptr;
    if (!completion) return;
    if (fill) {
        completion(std::static_pointer_cast<AdRewardedInterstitial>(shared_from_this()),
                   std::nullopt);
    } else {
        completion(nullptr, AdError(error));
    }
}

void AdRewardedInterstitial::Show(std::function<void(const Reward&)> rewardCallback) {
    {
        std::lock_guard lock(AdNetwork::Get().StateMutex());
        rewardCallback_ = std::move(rewardCallback);
    }
    ShowAd();
}

void AdRewardedInterstitial::RaiseReward() {
    std::function<void(const Reward&)> callback;
    {
        std::lock_guard lock(AdNetwork::Get().StateMutex());
        // Copied so that the callback runs without the mutex and may use the ad's methods.
        callback = rewardCallback_;
    }
    if (callback) callback(Reward{});
}
