#pragma once
#include <memory>
#include <string>

#include "platform/sdk/AdObject.h"

// An ad that covers the screen while it shows: the interstitial, the rewarded
// ad and the rewarded interstitial. One is on show at a time; the user (a
// script, the window, or the simulated viewer of ads.json) closes it, watches
// it to the end or clicks it.
class AdFullScreen : public AdObject {
  public:
    // The user's side of the ad on show. False when none is on show (or, for a
    // reward, when this kind of ad pays none or has paid already). A network that
    // reports the reward after the close (ads.json) keeps it until then.
    static bool CloseOnShow();
    static bool RewardOnShow();
    static bool ClickOnShow();
    // The ad on show, or null.
    static std::shared_ptr<AdFullScreen> OnShow();

  protected:
    using AdObject::AdObject;

    // Shows the loaded ad; failing to show when it is not loaded or another ad
    // covers the screen.
    void ShowAd();
    virtual void RaiseOpened() = 0;
    virtual void RaiseClosed() = 0;
    virtual void RaiseFailedToShow(const AdError& error) = 0;
    virtual bool PaysReward() const { return false; }
    virtual void RaiseReward() {}
    void Destroyed() override;

  private:
    void Close();
    bool rewarded_ = false;    // StateMutex
    bool rewardOwed_ = false;  // StateMutex: earned, reported after the close
};
