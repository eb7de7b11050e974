#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AdObject.h"

// A banner on the edge of the screen. A new view is visible at its position;
// the ad it holds arrives with the load.
class AdBannerView : public AdObject {
  public:
    static std::shared_ptr<AdBannerView> Create(std::string unitId, AdSize size,
                                                AdPosition position);
    // The views the user sees now (IsShowingAd), oldest first: what the
    // screen draws over the game.
    static std::vector<std::shared_ptr<AdBannerView>> Showing();

    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    bool IsVisible() const;
    AdPosition GetPosition() const;
    AdSize GetSize() const { return size_; }
    // What the user sees: visible, not destroyed, holding an ad.
    bool IsShowingAd() const;

    // The user's side: a tap on the banner opens the advertiser's page (opening,
    // paid), and coming back closes it.
    void Click();

    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

  private:
    AdBannerView(std::string unitId, AdSize size, AdPosition position)
        : AdObject(AdFormat::Banner, std::move(unitId)), size_(size), position_(position) {}

    AdSize size_;
    AdPosition position_;  // StateMutex
    bool visible_ = true;  // StateMutex
};
