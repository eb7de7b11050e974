#pragma once
#include <functional>

#include "ads/AdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/StaticState.h"
#include "platform/sdk/MobileAdsTypes.h"

// The ad interface the screens call; AdmobAdsManager implements it. Calls return
// at once; results show later in the status fields. The base's operations do
// nothing (the two interstitial ones note the request in the debug log), so a
// scene may carry the bare interface where no ad network is wanted.
class MediationHandler : public Component {
  public:
    using RewardUserDelegate = std::function<void()>;

    static inline AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus smallBannerStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus smallAdaptiveBannerStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus smallSmartBannerStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus mediumBannerStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus vAdStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus riAdStatus = AdLoadingStatus::NotLoaded;
    static inline AdType adsStatus = AdType::NOAds;  // the memory gate's answer

    virtual bool IsRewardedAdReady() { return false; }
    virtual bool IsRewardedInterstitialAdReady() { return false; }
    virtual bool IsMediumBannerReady() { return false; }
    virtual bool IsSmallBannerReady() { return false; }
    virtual bool IsSmallAdaptiveBannerReady() { return false; }
    virtual bool IsSmallSmartBannerReady() { return false; }
    virtual bool IsVideoAdReady() { return false; }
    virtual bool IsInterstitialAdReady() { return false; }
    virtual void LoadSmallBanner() {}
    virtual void LoadMediumBanner() {}
    virtual void LoadSmallAdaptiveBanner() {}
    virtual void LoadInterstitial();
    virtual void LoadVideo() {}
    virtual void LoadRewardedVideo() {}
    virtual void LoadRewardedInterstitial() {}
    virtual void ShowInterstitial();
    virtual void ShowVideo() {}
    virtual void ShowSmallBanner(AdPosition) {}
    virtual void ShowSmallAdaptiveBanner(AdPosition) {}
    virtual void ShowSmallSmartBanner(AdPosition) {}
    virtual void ShowMediumBanner(AdPosition) {}
    virtual void HideSmallBannerEvent() {}
    virtual void HideSmallAdaptiveBannerEvent() {}
    virtual void HideSmallSmartBannerEvent() {}
    virtual void HideMediumBannerEvent() {}
    virtual void ShowRewardedVideo(RewardUserDelegate) {}
    virtual void ShowRewardedInterstitialAd(RewardUserDelegate) {}

    void ShowSbanner(AdPosition pos) { ShowSmallBanner(pos); }
    void ShowMbanner(AdPosition pos) { ShowMediumBanner(pos); }
    void hideSmallBanner() { HideSmallBannerEvent(); }
    void HideSmallAdaptiveBanner() { HideSmallAdaptiveBannerEvent(); }
    void hideMediumBanner() { HideMediumBannerEvent(); }

  private:
    static inline StaticReset reset_{[] {
        iAdStatus = smallBannerStatus = smallAdaptiveBannerStatus = smallSmartBannerStatus =
            mediumBannerStatus = vAdStatus = rAdStatus = riAdStatus = AdLoadingStatus::NotLoaded;
        adsStatus = AdType::NOAds;
    }};
};
