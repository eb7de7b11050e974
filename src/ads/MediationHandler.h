#pragma once
#include <functional>

#include "ads/AdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/StaticState.h"
#include "platform/sdk/MobileAdsTypes.h"

// The ad interface the screens call; AdmobAdsManager implements it. Calls return
// at once; results show later in the status fields and the ad events. Screens
// never learn which tier or unit serves an ad. The operations keep this order:
// it is the order of their slots.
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

    virtual bool IsRewardedAdReady() = 0;
    virtual bool IsRewardedInterstitialAdReady() = 0;
    virtual bool IsMediumBannerReady() = 0;
    virtual bool IsSmallBannerReady() = 0;
    virtual bool IsSmallAdaptiveBannerReady() = 0;
    virtual bool IsSmallSmartBannerReady() = 0;
    virtual bool IsVideoAdReady() = 0;
    virtual bool IsInterstitialAdReady() = 0;
    virtual void LoadSmallBanner() = 0;
    virtual void LoadMediumBanner() = 0;
    virtual void LoadSmallAdaptiveBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadVideo() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void LoadRewardedInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowVideo() = 0;
    virtual void ShowSmallBanner(AdPosition pos) = 0;
    virtual void ShowSmallAdaptiveBanner(AdPosition pos) = 0;
    virtual void ShowSmallSmartBanner(AdPosition pos) = 0;
    virtual void ShowMediumBanner(AdPosition pos) = 0;
    virtual void HideSmallBannerEvent() = 0;
    virtual void HideSmallAdaptiveBannerEvent() = 0;
    virtual void HideSmallSmartBannerEvent() = 0;
    virtual void HideMediumBannerEvent() = 0;
    virtual void ShowRewardedVideo(RewardUserDelegate _delegate) = 0;
    virtual void ShowRewardedInterstitialAd(RewardUserDelegate _delegate) = 0;

    // Single forwarding calls, kept for the callers that use these names.
    void ShowSbanner(AdPosition pos);
    void ShowMbanner(AdPosition pos);
    void hideSmallBanner();
    void HideSmallAdaptiveBanner();
    void hideMediumBanner();

  private:
    static inline StaticReset reset_{[] {
        iAdStatus = smallBannerStatus = smallAdaptiveBannerStatus = smallSmartBannerStatus =
            mediumBannerStatus = vAdStatus = rAdStatus = riAdStatus = AdLoadingStatus::NotLoaded;
        adsStatus = AdType::NOAds;
    }};
};
