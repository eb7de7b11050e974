#pragma once
#include <atomic>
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
#include "platform/sdk/AdHandle.h"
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
    // Set by the load completion on the SDK's thread, read and cleared on the main one.
    std::atomic<bool> rewardedInterstitialLoaded{false};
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
    // Stored by the load completion on the SDK's thread, read on the main one.
    AdHandle<AdRewardedInterstitial> rewardedInterstitialAd;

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
    void LoadSmallBanner() override { LoadBanner(kSmall); }
    void ShowSmallBanner(AdPosition pos) override { ShowBanner(kSmall, pos); }
    void HideSmallBannerEvent() override { HideBanner(kSmall); }
    bool IsSmallAdaptiveBannerReady() override { return isSmallAdaptiveBannerLoaded; }
    void LoadSmallAdaptiveBanner() override { LoadBanner(kSmallAdaptive); }
    void ShowSmallAdaptiveBanner(AdPosition pos) override { ShowBanner(kSmallAdaptive, pos); }
    void HideSmallAdaptiveBannerEvent() override { HideBanner(kSmallAdaptive); }
    bool IsSmallSmartBannerReady() override { return isSmallSmartBannerLoaded; }
    void LoadSmallSmartBanner() { LoadBanner(kSmallSmart); }
    void ShowSmallSmartBanner(AdPosition pos) override { ShowBanner(kSmallSmart, pos); }
    void HideSmallSmartBannerEvent() override { HideBanner(kSmallSmart); }
    bool IsMediumBannerReady() override { return isMediumBannerLoaded; }
    void LoadMediumBanner() override { LoadBanner(kMedium); }
    void ShowMediumBanner(AdPosition pos) override { ShowBanner(kMedium, pos); }
    void HideMediumBannerEvent() override { HideBanner(kMedium); }

    // Attach the tier's handlers below to the view just created for that tier
    // (High, Medium, Low: no ending, 2, 3).
    void BindSmallBannerEvents() { BindBannerEvents(kSmall, EcpmTier::High); }
    void BindSmallBannerEvents2() { BindBannerEvents(kSmall, EcpmTier::Medium); }
    void BindSmallBannerEvents3() { BindBannerEvents(kSmall, EcpmTier::Low); }
    void BindSmallAdaptiveBannerEvents() { BindBannerEvents(kSmallAdaptive, EcpmTier::High); }
    void BindSmallAdaptiveBannerEvents2() { BindBannerEvents(kSmallAdaptive, EcpmTier::Medium); }
    void BindSmallAdaptiveBannerEvents3() { BindBannerEvents(kSmallAdaptive, EcpmTier::Low); }
    void BindSmallSmartBannerEvents() { BindBannerEvents(kSmallSmart, EcpmTier::High); }
    void BindSmallSmartBannerEvents2() { BindBannerEvents(kSmallSmart, EcpmTier::Medium); }
    void BindSmallSmartBannerEvents3() { BindBannerEvents(kSmallSmart, EcpmTier::Low); }
    void BindMediumBannerEvents() { BindBannerEvents(kMedium, EcpmTier::High); }
    void BindMediumBannerEvents2() { BindBannerEvents(kMedium, EcpmTier::Medium); }
    void BindMediumBannerEvents3() { BindBannerEvents(kMedium, EcpmTier::Low); }

    // The banner views' SDK handlers, per kind and tier, on the SDK's thread:
    // each hands its step to the main thread. The paid event of the adaptive and
    // the smart banner is their Clicked step.
    void SmallBanner_HandleOnAdLoaded() { PostBannerLoaded(kSmall, EcpmTier::High); }
    void SmallBanner_HandleOnAdFailedToLoad(const AdError& error) {
        PostBannerFailed(kSmall, EcpmTier::High, error);
    }
    void SmallBanner_HandleOnAdOpened() {
        PostBannerStep(kSmall, EcpmTier::High, BannerStep::Opening);
    }
    void SmallBanner_HandleOnAdClosed() {
        PostBannerStep(kSmall, EcpmTier::High, BannerStep::Closed);
    }
    void SmallBanner_HandleOnAdLoaded2() { PostBannerLoaded(kSmall, EcpmTier::Medium); }
    void SmallBanner_HandleOnAdFailedToLoad2(const AdError& error) {
        PostBannerFailed(kSmall, EcpmTier::Medium, error);
    }
    void SmallBanner_HandleOnAdOpened2() {
        PostBannerStep(kSmall, EcpmTier::Medium, BannerStep::Opening);
    }
    void SmallBanner_HandleOnAdClosed2() {
        PostBannerStep(kSmall, EcpmTier::Medium, BannerStep::Closed);
    }
    void SmallBanner_HandleOnAdLoaded3() { PostBannerLoaded(kSmall, EcpmTier::Low); }
    void SmallBanner_HandleOnAdFailedToLoad3(const AdError& error) {
        PostBannerFailed(kSmall, EcpmTier::Low, error);
    }
    void SmallBanner_HandleOnAdOpened3() {
        PostBannerStep(kSmall, EcpmTier::Low, BannerStep::Opening);
    }
    void SmallBanner_HandleOnAdClosed3() {
        PostBannerStep(kSmall, EcpmTier::Low, BannerStep::Closed);
    }
    void HandleAdLoaded() { PostBannerLoaded(kSmallAdaptive, EcpmTier::High); }
    void HandleAdFailedToLoad(const AdError& error) {
        PostBannerFailed(kSmallAdaptive, EcpmTier::High, error);
    }
    void HandleAdOpened() { PostBannerStep(kSmallAdaptive, EcpmTier::High, BannerStep::Opening); }
    void HandleAdClosed() { PostBannerStep(kSmallAdaptive, EcpmTier::High, BannerStep::Closed); }
    void HandleAdLeftApplication(const AdValue&) {
        PostBannerStep(kSmallAdaptive, EcpmTier::High, BannerStep::Clicked);
    }
    void HandleAdLoaded2() { PostBannerLoaded(kSmallAdaptive, EcpmTier::Medium); }
    void HandleAdFailedToLoad2(const AdError& error) {
        PostBannerFailed(kSmallAdaptive, EcpmTier::Medium, error);
    }
    void HandleAdOpened2() {
        PostBannerStep(kSmallAdaptive, EcpmTier::Medium, BannerStep::Opening);
    }
    void HandleAdClosed2() { PostBannerStep(kSmallAdaptive, EcpmTier::Medium, BannerStep::Closed); }
    void HandleAdLeftApplication2(const AdValue&) {
        PostBannerStep(kSmallAdaptive, EcpmTier::Medium, BannerStep::Clicked);
    }
    void HandleAdLoaded3() { PostBannerLoaded(kSmallAdaptive, EcpmTier::Low); }
    void HandleAdFailedToLoad3(const AdError& error) {
        PostBannerFailed(kSmallAdaptive, EcpmTier::Low, error);
    }
    void HandleAdOpened3() { PostBannerStep(kSmallAdaptive, EcpmTier::Low, BannerStep::Opening); }
    void HandleAdClosed3() { PostBannerStep(kSmallAdaptive, EcpmTier::Low, BannerStep::Closed); }
    void HandleAdLeftApplication3(const AdValue&) {
        PostBannerStep(kSmallAdaptive, EcpmTier::Low, BannerStep::Clicked);
    }
    void SmartBanner_HandleAdLoaded() { PostBannerLoaded(kSmallSmart, EcpmTier::High); }
    void SmartBanner_HandleAdFailedToLoad(const AdError& error) {
        PostBannerFailed(kSmallSmart, EcpmTier::High, error);
    }
    void SmartBanner_HandleAdOpened() {
        PostBannerStep(kSmallSmart, EcpmTier::High, BannerStep::Opening);
    }
    void SmartBanner_HandleAdClosed() {
        PostBannerStep(kSmallSmart, EcpmTier::High, BannerStep::Closed);
    }
    void SmartBanner_HandleAdLeftApplication(const AdValue&) {
        PostBannerStep(kSmallSmart, EcpmTier::High, BannerStep::Clicked);
    }
    void SmartBanner_HandleAdLoaded2() { PostBannerLoaded(kSmallSmart, EcpmTier::Medium); }
    void SmartBanner_HandleAdFailedToLoad2(const AdError& error) {
        PostBannerFailed(kSmallSmart, EcpmTier::Medium, error);
    }
    void SmartBanner_HandleAdOpened2() {
        PostBannerStep(kSmallSmart, EcpmTier::Medium, BannerStep::Opening);
    }
    void SmartBanner_HandleAdClosed2() {
        PostBannerStep(kSmallSmart, EcpmTier::Medium, BannerStep::Closed);
    }
    void SmartBanner_HandleAdLeftApplication2(const AdValue&) {
        PostBannerStep(kSmallSmart, EcpmTier::Medium, BannerStep::Clicked);
    }
    void SmartBanner_HandleAdLoaded3() { PostBannerLoaded(kSmallSmart, EcpmTier::Low); }
    void SmartBanner_HandleAdFailedToLoad3(const AdError& error) {
        PostBannerFailed(kSmallSmart, EcpmTier::Low, error);
    }
    void SmartBanner_HandleAdOpened3() {
        PostBannerStep(kSmallSmart, EcpmTier::Low, BannerStep::Opening);
    }
    void SmartBanner_HandleAdClosed3() {
        PostBannerStep(kSmallSmart, EcpmTier::Low, BannerStep::Closed);
    }
    void SmartBanner_HandleAdLeftApplication3(const AdValue&) {
        PostBannerStep(kSmallSmart, EcpmTier::Low, BannerStep::Clicked);
    }
    void MediumBanner_HandleOnAdLoaded() { PostBannerLoaded(kMedium, EcpmTier::High); }
    void MediumBanner_HandleOnAdFailedToLoad(const AdError& error) {
        PostBannerFailed(kMedium, EcpmTier::High, error);
    }
    void MediumBanner_HandleOnAdOpened() {
        PostBannerStep(kMedium, EcpmTier::High, BannerStep::Opening);
    }
    void MediumBanner_HandleOnAdClosed() {
        PostBannerStep(kMedium, EcpmTier::High, BannerStep::Closed);
    }
    void MediumBanner_HandleOnAdLoaded2() { PostBannerLoaded(kMedium, EcpmTier::Medium); }
    void MediumBanner_HandleOnAdFailedToLoad2(const AdError& error) {
        PostBannerFailed(kMedium, EcpmTier::Medium, error);
    }
    void MediumBanner_HandleOnAdOpened2() {
        PostBannerStep(kMedium, EcpmTier::Medium, BannerStep::Opening);
    }
    void MediumBanner_HandleOnAdClosed2() {
        PostBannerStep(kMedium, EcpmTier::Medium, BannerStep::Closed);
    }
    void MediumBanner_HandleOnAdLoaded3() { PostBannerLoaded(kMedium, EcpmTier::Low); }
    void MediumBanner_HandleOnAdFailedToLoad3(const AdError& error) {
        PostBannerFailed(kMedium, EcpmTier::Low, error);
    }
    void MediumBanner_HandleOnAdOpened3() {
        PostBannerStep(kMedium, EcpmTier::Low, BannerStep::Opening);
    }
    void MediumBanner_HandleOnAdClosed3() {
        PostBannerStep(kMedium, EcpmTier::Low, BannerStep::Closed);
    }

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

    // The interstitial and the interstitial video: one load, attachment and show.
    enum FullScreenKind { kInterstitialAd, kVideoAd };
    struct FullScreen;
    FullScreen FormatOf(FullScreenKind kind);
    std::shared_ptr<AdInterstitial>& FullScreenAt(FullScreenKind kind, EcpmTier tier);
    EcpmTier CurrentOf(FullScreenKind kind);
    bool FullScreenReady(FullScreenKind kind);
    void LoadFullScreen(FullScreenKind kind);
    void BindFullScreenEvents(FullScreenKind kind, AdInterstitial& ad, EcpmTier tier);
    void ShowIfLoaded(FullScreenKind kind, EcpmTier tier);  // the loaded ad of the tier

    void InterstitialLoaded(EcpmTier tier);
    void InterstitialFailed(EcpmTier tier, const std::string& error);
    void InterstitialOpening(EcpmTier tier);
    void InterstitialClosed(EcpmTier tier);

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
    // Rewarded objects a close let go of: they may still owe an event (a reward
    // reported after the close, a second attachment's close, a request's answer),
    // and none may reach a gone manager.
    std::vector<std::weak_ptr<AdRewarded>> letGo_;

    // The banner kinds, in the order of the analytics values' banner rows.
    enum BannerKind { kSmall = 0, kSmallAdaptive = 1, kSmallSmart = 2, kMedium = 3 };
    struct Banner;
    Banner KindOf(BannerKind kind);
    void LoadBanner(BannerKind kind);
    void CallBind(void (AdmobAdsManager::*bind)());
    void ShowBanner(BannerKind kind, AdPosition pos);
    void HideBanner(BannerKind kind);
    // Attaches the kind's named handlers of the tier to the tier's view.
    void BindBannerEvents(BannerKind kind, EcpmTier tier);
    struct BannerHandlers;
    static const BannerHandlers& HandlersOf(BannerKind kind, EcpmTier tier);
    void PostBannerLoaded(BannerKind kind, EcpmTier tier);
    void PostBannerFailed(BannerKind kind, EcpmTier tier, const AdError& error);
    void BannerLoaded(BannerKind kind, EcpmTier tier);
    void BannerFailed(BannerKind kind, EcpmTier tier, const std::string& error);
    // Opening, closed and paid (the Clicked step): lines, a value, the unsubscription.
    enum class BannerStep { Opening, Closed, Clicked };
    void BannerEvent(BannerKind kind, EcpmTier tier, BannerStep step);
    void PostBannerStep(BannerKind kind, EcpmTier tier, BannerStep step);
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
