/*
 * Takes a full-screen ad from loaded through showing to shown, with the network's onShow pointer
 * marking the one ad that covers the screen. ShowAd claims that slot, Close and Destroyed give it
 * up, and the static user actions work on the ad that holds it. The state changes under
 * StateMutex, while the opened, closed, reward and failure callbacks are posted to the SDK thread.
 * A reward is granted at most once per showing, either right away or held until the close.
 */
#include "platform/sdk/AdFullScreen.h"

#include <utility>

#include "platform/sdk/AdNetwork.h"

namespace {
// Millionths of a dollar: 20000 is 0.02 USD.
constexpr int64_t kClickValueMicros = 20000;
}

std::shared_ptr<AdFullScreen> AdFullScreen::OnShow() {
    AdNetwork& network = AdNetwork::Get();
    std::lock_guard lock(network.StateMutex());
    return network.onShow;
}

void AdFullScreen::ShowAd() {
    AdNetwork& network = AdNetwork::Get();
    std::lock_guard lock(network.StateMutex());
    if (IsDestroyed()) return;
    const char* problem = nullptr;
    if (state_ != State::Loaded)
        problem = "The ad is not ready to be shown.";
    else if (network.onShow)
        problem = "Another full-screen ad is showing.";
    if (problem) {
        OnSdkThread(0, [error = AdError(problem)](AdObject& self) {
            static_cast<AdFullScreen&>(self).RaiseFailedToShow(error);
        });
        return;
    }
    state_ = State::Showing;
    rewarded_ = rewardOwed_ = false;
    auto self = std::static_pointer_cast<AdFullScreen>(shared_from_this());
    // This shared pointer keeps the ad alive while it shows, even if the game lets go of its own.
    network.onShow = self;
    OnSdkThread(0, [](AdObject& ad) { static_cast<AdFullScreen&>(ad).RaiseOpened(); });
    if (viewer_.closeAfter) {
        bool watch = viewer_.watchToEnd;
        OnSdkThread(*viewer_.closeAfter, [watch](AdObject& ad) {
            auto& full = static_cast<AdFullScreen&>(ad);
            {
                // The lock covers only this check and is released before RewardOnShow and Close,
                // which take it themselves.
                std::lock_guard stateLock(AdNetwork::Get().StateMutex());
                if (AdNetwork::Get().onShow.get() != &full) return;  // the user was faster
            }
            // The reward must come before the close: RewardOnShow finds its ad through onShow,
            // which Close empties.
            if (watch) RewardOnShow();
            full.Close();
        });
    }
}

void AdFullScreen::Close() {
    AdNetwork& network = AdNetwork::Get();
    std::lock_guard lock(network.StateMutex());
    // An ad that no longer holds the slot returns here, so a second close raises no second closed
    // event.
    if (network.onShow.get() != this) return;
    network.onShow.reset();
    state_ = State::Shown;
    OnSdkThread(0, [](AdObject& ad) { static_cast<AdFullScreen&>(ad).RaiseClosed(); });
    // Posted after the closed event; the exchange clears the debt as it is read, so it is paid
    // once.
    if (std::exchange(rewardOwed_, false))
        OnSdkThread(0, [](AdObject& ad) { static_cast<AdFullScreen&>(ad).RaiseReward(); });
}

void AdFullScreen::Destroyed() {
    // Declared before the lock, so it is destroyed after the unlock and the slot's reference is
    // not released under the mutex.
    std::shared_ptr<AdFullScreen> was;
    AdNetwork& network = AdNetwork::Get();
    std::lock_guard lock(network.StateMutex());
    if (network.onShow.get() == this) was = std::move(network.onShow);
    state_ = State::Shown;
}

bool AdFullScreen::CloseOnShow() {
    auto ad = OnShow();
    if (!ad) return false;
    ad->Close();
    return true;
}

bool AdFullScreen::RewardOnShow() {
    AdNetwork& network = AdNetwork::Get();
    std::lock_guard lock(network.StateMutex());
    AdFullScreen* ad = network.onShow.get();
    if (!ad || !ad->PaysReward() || ad->rewarded_) return false;
    // Marked before the reward is posted or owed, so a second call returns false while the first
    // is still pending.
    ad->rewarded_ = true;
    if (ad->viewer_.rewardAfterClose) {
        ad->rewardOwed_ = true;
        return true;
    }
    ad->OnSdkThread(0, [](AdObject& self) { static_cast<AdFullScreen&>(self).RaiseReward(); });
    return true;
}

bool AdFullScreen::ClickOnShow() {
    AdNetwork& network = AdNetwork::Get();
    std::lock_guard lock(network.StateMutex());
    AdFullScreen* ad = network.onShow.get();
    if (!ad) return false;
    ad->OnSdkThread(0, [](AdObject& self) {
        self.OnPaidEvent.Invoke(AdValue{kClickValueMicros, "USD"});
    });
    return true;
}
