/*
 * Implements the ad object without a reward: the Show call goes to the shared full-screen logic,
 * and the Raise overrides pass its results on to this class's own events.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/sdk/AdFullScreen.h"

// A full-screen ad shown between screens.
class AdInterstitial : public AdFullScreen {
  public:
    static std::shared_ptr<AdInterstitial> Create(std::string unitId) {
        // The constructor is private, which std::make_shared cannot reach, hence the plain new.
        return std::shared_ptr<AdInterstitial>(new AdInterstitial(std::move(unitId)));
    }
    void Show() { ShowAd(); }

    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<const AdError&> OnAdFailedToShow;

  private:
    explicit AdInterstitial(std::string unitId)
        : AdFullScreen(AdFormat::Interstitial, std::move(unitId)) {}
    void RaiseOpened() override { OnAdOpening.Invoke(); }
    void RaiseClosed() override { OnAdClosed.Invoke(); }
    void RaiseFailedToShow(const AdError& error) override { OnAdFailedToShow.Invoke(error); }
};
