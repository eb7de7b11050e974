#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdTypes.h"
#include "ads/AdmobId.h"
#include "ads/MediationHandler.h"
#include "ads/MulticastEvent.h"
#include "platform/core/StaticState.h"
#include "platform/sdk/AdBannerView.h"
#include "platform/sdk/AdInterstitial.h"
#include "platform/sdk/AdRewarded.h"
#include "platform/sdk/AdRewardedInterstitial.h"
#include "platform/sdk/MobileAdsTypes.h"

// Owns every ad object of the game and walks each format's three price tiers
// as a waterfall: a failed load moves the format to the next cheaper tier and
// requests there at once. Created with the first scene, it survives every load.
// SDK events reach it on the SDK's thread; each handler hands its work to the
// main-thread executor, so everything below runs on the main thread except the
// initialisation's completion.
class AdmobAdsManager : public MediationHandler {
  public:
    AdmobAdsManager();

    bool enableTestAds = false;
    AdmobId AndroidAdmob_ID;
    AdmobId IosAndroid_ID;  // not read
    AdmobId TestAdmob_ID;
    AdmobId ADMOB_ID;  // the record in use, chosen once when created

    bool isAdmobInitialized = false;
    bool isAdmobBannerInitialized = false;
    bool rewardedInterstitialLoaded = false;
    static inline RewardUserDelegate NotifyReward;
    static inline bool isSmallBannerLoaded = false;
    static inline bool isMediumBannerLoaded = false;
    bool isSmallAdaptiveBannerLoaded = false;
    bool isSmallSmartBannerLoaded = false;

    // Current tier of each format: exactly one flag of each row is set.
    static inline bool Interstitial_High = true, Interstitial_Medium = false,
                       Interstitial_Low = false;
    static inline bool Video_High_Ecpm = true, Video_Medium_Ecpm = false, Video_Low_Ecpm = false;
    static inline bool RewardVideo_High_ECPM = true, RewardVideo_Medium_Ecpm = false,
                       RewardVideo_Low_Ecpm = false;
    static inline bool SmallBanner_High_Ecpm = true, SmallBanner_Medium_Ecpm = false,
                       SmallBanner_LowEcpm = false;
    static inline bool smallAdaptiveBanner_High_Ecpm = true,
                       SmallAdaptiveBanner_Medium_Ecpm = false,
                       SmallAdaptiveBanner_Low_Ecpm = false;
    static inline bool SmallSmartBanner_High_Ecpm = true, SmallSmartBanner_Medium_Ecpm = false,
                       SmallSmartBanner_Low_Ecpm = false;
    static inline bool MediumBanner_High_Ecpm = true, MediumBanner_Medium_Ecpm = false,
                       MediumBanner_Low_Ecpm = false;

    // Fallback events, to Medium and to Low; the only subscriber is the format's
    // own load operation.
    static inline MulticastEvent mediumECPM, lowEcpm;
    static inline MulticastEvent videomediumEcpm, videoLowEcpm;
    static inline MulticastEvent RewardVideoMediumECPM, RewardVideoLowECPM;
    static inline MulticastEvent SmallBannerMediumECPM, SmallBannerLowEcpm;
    static inline MulticastEvent SmallAdaptivebannerMediumEcpm, SmallAdaptivebannerLowEcpm;
    static inline MulticastEvent SmallsmartBannermediumEcpm, SmallsmartBannerLowEcpm;
    static inline MulticastEvent MediumbannerMediumEcpm, MediumbannerLowEcpm;

    std::shared_ptr<AdInterstitial> interstitial, interstitial2, interstitial3;
    std::shared_ptr<AdInterstitial> videoAd, videoAd2, videoAd3;
    std::shared_ptr<AdRewarded> rewardBasedVideoHighEcpm, rewardBasedVideoMediumEcpm,
        rewardBasedVideoLowEcpm;
    std::shared_ptr<AdBannerView> SmallBanner_High_ECPM, SmallBanner_Medium_ECPM,
        SmallBanner_Low_ECPM;
    std::shared_ptr<AdBannerView> SmallAdaptiveBannerhighEcpm, SmallAdaptiveBannerMediumEcpm,
        SmallAdaptiveBannerLowEcpm;
    std::shared_ptr<AdBannerView> SmallSmartBannerHighEcpm, SmallSmartBannermediumEcpm,
        SmallSmartBannerLowEcpm;
    std::shared_ptr<AdBannerView> MediumBannerHighEcpm, MediumBannerMediumEcpm, MediumBannerLowEcpm;
    std::shared_ptr<AdRewardedInterstitial> rewardedInterstitialAd;

    void Awake() override;  // creation steps: sleep, survive loads, ids, memory gate, analytics
    void Start() override { Init(); }
    void OnDestroy() override;

    void Init();
    void MediationAdapterConsent(const std::string& AdapterClassname);
    void CreateAdsObjects();
    void BindAdsEvent() {}

    bool IsInterstitialAdReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;

    bool IsVideoAdReady() override;
    void LoadVideo() override;
    void ShowVideo() override;

    bool IsRewardedAdReady() override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo(RewardUserDelegate _delegate) override;
    void ShowRewardedVideoBtnEvent();
    void EventGiveReward();
    void LoadRewardedInterstitial() override;
    bool IsRewardedInterstitialAdReady() override;
    void ShowRewardedInterstitialAd(RewardUserDelegate _delegate) override;
    // On the SDK's thread, as delivered.
    void adLoadCallback(std::shared_ptr<AdRewardedInterstitial> ad, std::optional<AdError> error);
    static void userEarnedRewardCallback(const Reward&) {}  // the reward comes on dismissal

    bool IsSmallBannerReady() override { return isSmallBannerLoaded; }
    void LoadSmallBanner() override;
    void ShowSmallBanner(AdPosition pos) override;
    void HideSmallBannerEvent() override;
    bool IsSmallAdaptiveBannerReady() override { return isSmallAdaptiveBannerLoaded; }
    void LoadSmallAdaptiveBanner() override;
    void ShowSmallAdaptiveBanner(AdPosition pos) override;
    void HideSmallAdaptiveBannerEvent() override;
    bool IsSmallSmartBannerReady() override { return isSmallSmartBannerLoaded; }
    void LoadSmallSmartBanner();
    void ShowSmallSmartBanner(AdPosition pos) override;
    void HideSmallSmartBannerEvent() override;
    bool IsMediumBannerReady() override { return isMediumBannerLoaded; }
    void LoadMediumBanner() override;
    void ShowMediumBanner(AdPosition pos) override;
    void HideMediumBannerEvent() override;

    // Our own sample unit ids ("hunt-sample~RECORD/FORMAT/TIER"): no real
    // network is behind them, the simulated one knows their tiers by the name.
    static AdmobId SampleIds(const std::string& record);

  private:
    // The subscriber's operation, one number per load operation.
    enum Op {
        kLoadInterstitial = 1,
        kLoadVideo,
        kLoadRewardedVideo,
        kLoadSmallBanner,
        kLoadSmallAdaptiveBanner,
        kLoadSmallSmartBanner,
        kLoadMediumBanner
    };

    void InitializationComplete(const InitializationStatus& status);
    static bool Online();
    static EcpmTier Current(bool high, bool medium);
    // Runs the action on the main thread at the next frame (from an SDK handler).
    static void OnMain(const std::shared_ptr<std::function<void()>>& action);

    std::shared_ptr<AdInterstitial>& InterstitialAt(EcpmTier tier);
    void BindInterstitialEvents(AdInterstitial& ad, EcpmTier tier);
    void InterstitialLoaded(EcpmTier tier);
    void InterstitialFailed(EcpmTier tier, const std::string& error);
    void InterstitialOpening(EcpmTier tier);
    void InterstitialClosed(EcpmTier tier);

    std::shared_ptr<AdInterstitial>& VideoAt(EcpmTier tier);
    void BindVideoEvents(AdInterstitial& ad, EcpmTier tier);
    void VideoLoaded(EcpmTier tier);
    void VideoFailed(EcpmTier tier, const std::string& error);
    void VideoOpening(EcpmTier tier);
    void VideoClosed(EcpmTier tier);

    std::shared_ptr<AdRewarded>& RewardedAt(EcpmTier tier);
    void BindRewardedEvents(AdRewarded& ad, EcpmTier tier);
    void RewardedLoaded(EcpmTier tier);
    void RewardedFailed(EcpmTier tier, const std::string& error);
    void RewardedOpening(EcpmTier tier);
    void RewardedClosed(EcpmTier tier);
    void RewardedFailedToShow(EcpmTier tier);
    void RewardedEarned(EcpmTier tier);

    // The banner kinds, in the order of the analytics values' banner rows.
    enum BannerKind { kSmall = 0, kSmallAdaptive = 1, kSmallSmart = 2, kMedium = 3 };
    struct Banner;
    Banner KindOf(BannerKind kind);
    void LoadBanner(BannerKind kind);
    void ShowBanner(BannerKind kind, AdPosition pos);
    void HideBanner(BannerKind kind);
    void BindBannerEvents(BannerKind kind, AdBannerView& view, EcpmTier tier);
    void BannerLoaded(BannerKind kind, EcpmTier tier);
    void BannerFailed(BannerKind kind, EcpmTier tier, const std::string& error);
    // Opening, closed and paid (the Clicked step): lines, a value, the unsubscription.
    enum class BannerStep { Opening, Closed, Clicked };
    void BannerEvent(BannerKind kind, EcpmTier tier, BannerStep step);
    // Every view made, the fields' and the ones a later request replaced in them.
    std::vector<std::shared_ptr<AdBannerView>> bannerViews_;

    // The no-argument handler actions, made once (per tier).
    struct Actions {
        std::shared_ptr<std::function<void()>> loaded[3], opening[3], closed[3], failedToShow[3],
            earned[3];
    } interstitialActions_, videoActions_, rewardedActions_;

    static void ResetClassState();
    static inline StaticReset reset_{[] { ResetClassState(); }};
};
