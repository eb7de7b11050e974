/*
 * Runs the load cycle of an ad object. LoadAd picks the answer at once under the network's
 * StateMutex and schedules its delivery; the delivered step updates the state, calls Answered and
 * then raises the loaded or failed event. OnSdkThread wraps such steps so that a destroyed object
 * gets none.
 */
#include "platform/sdk/AdObject.h"

#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/MobileAdsEventExecutor.h"

AdObject::AdObject(AdFormat format, std::string unitId)
    : format_(format), unitId_(std::move(unitId)) {}

void AdObject::OnSdkThread(double delay, std::function<void(AdObject&)> step) {
    // The captured pointer keeps the object alive until the step has run or is dropped. The object
    // must already be held by a shared pointer.
    AdNetwork::Get().Schedule(delay, [self = shared_from_this(), step = std::move(step)] {
        if (self->IsDestroyed()) return;
        MobileAdsEventExecutor::SourceScope scope(self);
        step(*self);
    });
}

void AdObject::LoadAd(const AdRequest&) {
    AdNetwork& network = AdNetwork::Get();
    std::lock_guard lock(network.StateMutex());
    if (IsDestroyed()) return;
    AdNetwork::Answer answer;
    if (state_ == State::Showing) {
        // Answered all the same, so that no caller waits for ever.
        answer.fill = false;
        answer.error = "The ad is showing.";
    } else {
        state_ = State::Loading;
        answer = network.NextAnswer(format_, unitId_);
    }
    // If request 2 is made before answer 1 arrives, answer 1 still raises its event but leaves the
    // state alone.
    unsigned request = ++requests_;
    OnSdkThread(answer.latency, [request, answer](AdObject& self) {
        {
            std::lock_guard stateLock(AdNetwork::Get().StateMutex());
            // Only the latest request decides the state; every request is answered.
            if (request == self.requests_ && self.state_ == State::Loading) {
                self.state_ = answer.fill ? State::Loaded : State::Idle;
                if (answer.fill)
                    self.viewer_ = {answer.closeAfter, answer.watchToEnd, answer.rewardAfterClose};
            }
        }
        // Called after the lock is released, since a handler may call IsLoaded, which takes the
        // same mutex.
        self.Answered(answer.fill, answer.error);
        if (answer.fill)
            self.OnAdLoaded.Invoke();
        else
            self.OnAdFailedToLoad.Invoke(AdError(answer.error));
    });
}

bool AdObject::IsLoaded() const {
    std::lock_guard lock(AdNetwork::Get().StateMutex());
    return state_ == State::Loaded && !destroyed_;
}

void AdObject::Destroy() {
    // The exchange lets just one caller through, so Destroyed() runs once.
    if (destroyed_.exchange(true)) return;
    Destroyed();
}
