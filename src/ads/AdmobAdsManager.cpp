/*
 * Drives one tiered request scheme for interstitials, interstitial videos, rewarded videos and
 * four banner kinds, plus a rewarded interstitial without tiers. Awake picks the ad ids and builds
 * the handler actions, so it must come before Init, which starts the SDK; its completion creates
 * the ad objects and makes the first requests. A load asks for the tier its flags mark as current
 * and, above Low, subscribes itself to that tier's fallback event. The handlers that change tiers
 * run from the executor's queue: a failure moves the flags down a tier and raises the event, which
 * runs the load again.
 */
#include "ads/AdmobAdsManager.h"

#include "ads/AdmobGA_Helper.h"
#include "ads/Logging.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/GameAnalyticsService.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/MobileAdsEventExecutor.h"
#include "platform/services/Application.h"
#include "platform/services/Screen.h"
#include "platform/services/SystemInfo.h"
#include "platform/store/PrefsStore.h"
#include "state/Constantss.h"
#include "state/PrefsKeys.h"

using GA = AdmobGAEvents;

namespace {

constexpr int kMemoryGateMb = 1024;
// Indexed by tier, so the order must match EcpmTier.
constexpr const char* kSuffix[3] = {"_H_Ecpm", "_M_Ecpm", "_L_Ecpm"};

// Relies on EcpmTier counting 0, 1, 2 from High to Low; the three-element arrays and the event
// arithmetic in this code use the same order.
int Index(EcpmTier tier) {
    return static_cast<int>(tier);
}

// Finds a banner event by position: the enum must hold High, Medium and Low for the first banner
// kind, then the same three for the next. Kind 2 at Low gives first + 3 * 2 + 2, the eighth value
// after first.
GA Value(int first, int kind, EcpmTier tier) {
    return static_cast<GA>(first + 3 * kind + Index(tier));
}

void Send(GA value) {
    AdmobGA_Helper::GA_Log(value);
}

// Leaves exactly one of the three flags true, which is what the code that looks up the current
// tier expects.
void SetTier(bool& high, bool& medium, bool& low, EcpmTier tier) {
    high = tier == EcpmTier::High;
    medium = tier == EcpmTier::Medium;
    low = tier == EcpmTier::Low;
}

// Takes every entry of this subscriber off the event.
void RemoveAll(MulticastEvent& event, const void* target, int op) {
    // Loads may have subscribed more than once, so one Remove may not be enough. The loop asks
    // again until the event is empty or a Remove changes nothing.
    for (std::size_t n = event.Count(); n > 0; n = event.Count()) {
        event.Remove(target, op);
        // An unchanged count means that what is left belongs to other subscribers or other
        // operations; without this test the loop would not end.
        if (event.Count() == n) break;
    }
}

}  // namespace

// What the load, the show and the handlers need of one banner kind.
struct AdmobAdsManager::Banner {
    std::string code;  // log code
    // This and the other pointers lead to the manager's own members, so a Banner built afresh for
    // one call still reads and changes the lasting state.
    AdLoadingStatus* status;
    bool* loaded;
    // High, Medium, Low. The first one set is the current tier, see TierOf.
    bool* flags[3];
    // Points to the shared pointer and not to the view, so that a load can put a new view in its
    // place.
    std::shared_ptr<AdBannerView>* views[3];
    std::string ids[3];
    // Raised when the High request fails; toLow is raised when the Medium request fails. The
    // subscribed load then runs for the tier below.
    MulticastEvent* toMedium;
    MulticastEvent* toLow;
    // The key under which the load subscribes, so that Remove can find the entry again without the
    // lambda.
    Op op;
    void (AdmobAdsManager::*bind[3])();
    AdSize size;
    // Where the view is created; a show moves it to the position its caller passes.
    AdPosition position;
    // NoInventory or NotLoaded. Both let a later load through, as only Loading holds one back.
    AdLoadingStatus afterFailure;
    bool replacesView;        // the tier's previous view is destroyed before a new one
    bool facadeHideFirst;     // a show first hides the small banner
    bool hidesCurrentOnly;    // a hide hides the current tier's view, not every tier's
    // First index the line, second the tier. A null entry makes the caller build the line from the
    // code and the tier suffix.
    const char* lines[3][3];  // request, loaded, opening: what differs from the pattern
    std::string closedLine;   // empty: the pattern with the tier
    std::string willDisplayHigh;
    std::string lowMissing;  // written before the Low view's load; empty: none
    std::string errorPrefix;
};

AdmobAdsManager::AdmobAdsManager() = default;

// Builds made-up unit ids from the record's name, distinct for each format and tier. With the
// record "main", the High interstitial becomes "hunt-sample~main/interstitial/high" and the app id
// is "hunt-sample~main".
AdmobId AdmobAdsManager::SampleIds(const std::string& record) {
    std::string base = "hunt-sample~" + record;
    auto tiers = [&](const std::string& format, const char* tier) {
        return base + "/" + format + "/" + tier;
    };
    AdmobId ids;
    ids.ADMOB_APP_ID = base;
    ids.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM = tiers("interstitial", "high");
    ids.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM = tiers("interstitial", "medium");
    ids.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM = tiers("interstitial", "low");
    ids.ADMOB_VIDEO_AD_ID_HIGH_ECPM = tiers("video", "high");
    ids.ADMOB_VIDEO_AD_ID_MEDIUM_ECPM = tiers("video", "medium");
    ids.ADMOB_VIDEO_AD_ID_LOW_ECPM = tiers("video", "low");
    ids.ADMOB_BANNER_AD_ID_HIGH__ECPM = tiers("banner", "high");
    ids.ADMOB_BANNER_AD_ID_MEDIUM__ECPM = tiers("banner", "medium");
    ids.ADMOB_BANNER_AD_ID_LOW__ECPM = tiers("banner", "low");
    ids.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM = tiers("medium_banner", "high");
    ids.ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM = tiers("medium_banner", "medium");
    ids.ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM = tiers("medium_banner", "low");
    ids.ADMOB_REWARDED_AD_ID_High_ECPM = tiers("rewarded", "high");
    ids.ADMOB_REWARDED_AD_ID_Medium_ECPM = tiers("rewarded", "medium");
    ids.ADMOB_REWARDED_AD_ID_Low_ECPM = tiers("rewarded", "low");
    // This format has no tiers, so its id ends with the format.
    ids.ADMOB_REWARDED_INTERSTITIAL_AD_ID = base + "/rewarded_interstitial";
    return ids;
}

// Puts the tier flags of the seven tiered formats back to High, drops the reward delegate and
// empties the fallback events. A tiered format added later needs its flags and both its events
// listed here too.
void AdmobAdsManager::ResetClassState() {
    NotifyReward = nullptr;
    isSmallBannerLoaded = isMediumBannerLoaded = false;
    SetTier(Interstitial_High, Interstitial_Medium, Interstitial_Low, EcpmTier::High);
    SetTier(Video_High_Ecpm, Video_Medium_Ecpm, Video_Low_Ecpm, EcpmTier::High);
    SetTier(RewardVideo_High_ECPM, RewardVideo_Medium_Ecpm, RewardVideo_Low_Ecpm, EcpmTier::High);
    SetTier(SmallBanner_High_Ecpm, SmallBanner_Medium_Ecpm, SmallBanner_LowEcpm, EcpmTier::High);
    SetTier(smallAdaptiveBanner_High_Ecpm, SmallAdaptiveBanner_Medium_Ecpm,
            SmallAdaptiveBanner_Low_Ecpm, EcpmTier::High);
    SetTier(SmallSmartBanner_High_Ecpm, SmallSmartBanner_Medium_Ecpm, SmallSmartBanner_Low_Ecpm,
            EcpmTier::High);
    SetTier(MediumBanner_High_Ecpm, MediumBanner_Medium_Ecpm, MediumBanner_Low_Ecpm,
            EcpmTier::High);
    // Clear empties the event whoever subscribed, whereas OnDestroy takes off the entries of one
    // manager.
    for (MulticastEvent* e :
         {&mediumECPM, &lowEcpm, &videomediumEcpm, &videoLowEcpm, &RewardVideoMediumECPM,
          &RewardVideoLowECPM, &SmallBannerMediumECPM, &SmallBannerLowEcpm,
          &SmallAdaptivebannerMediumEcpm, &SmallAdaptivebannerLowEcpm, &SmallsmartBannermediumEcpm,
          &SmallsmartBannerLowEcpm, &MediumbannerMediumEcpm, &MediumbannerLowEcpm})
        e->Clear();
}

// ------------------------------------------------------------------ start-up

void AdmobAdsManager::Awake() {
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
    GameObject::DontDestroyOnLoad(gameObject());
    // CreateAdsObjects and the banner loads read ADMOB_ID, so the choice between test and real ids
    // has to be made before Init.
    ADMOB_ID = enableTestAds ? TestAdmob_ID : AndroidAdmob_ID;
    // The limit itself is still gated: 1024 gives NOAds, 1025 gives Ads. The status stops requests
    // for interstitials, videos and banners; the two rewarded loads don't test it.
    if (SystemInfo::systemMemorySize() <= kMemoryGateMb) {
        Debug::Log("QV >> System Memory is less than or equal to 1024, Not Showing Ads");
        adsStatus = AdType::NOAds;
    } else {
        Debug::Log("QV >> System Memory is greater than 1024, Showing Ads");
        adsStatus = AdType::Ads;
    }
    GameAnalyticsService::InitializeFromSettings();  // its own warning when it has no keys

    // Makes one action per handler and tier, once, and keeps them behind shared pointers. The ad
    // objects' handlers copy the pointer, so this must have run before a load binds them: OnMain
    // dereferences it without a test.
    auto made = [this](auto step) {
        Actions a;
        for (int t = 0; t < 3; ++t) {
            auto tier = static_cast<EcpmTier>(t);
            // The tier is captured here because the SDK's event doesn't carry it; the handler
            // compares it with the current flags.
            a.loaded[t] = std::make_shared<std::function<void()>>(
                [this, tier, step] { (this->*step.loaded)(tier); });
            if (step.opening)
                a.opening[t] = std::make_shared<std::function<void()>>(
                    [this, tier, step] { (this->*step.opening)(tier); });
            if (step.closed)
                a.closed[t] = std::make_shared<std::function<void()>>(
                    [this, tier, step] { (this->*step.closed)(tier); });
        }
        return a;
    };
    // Names the member functions for one format. The generic lambda above can take this type
    // although it is declared later, because its body is compiled at the call.
    struct Steps {
        void (AdmobAdsManager::*loaded)(EcpmTier);
        void (AdmobAdsManager::*opening)(EcpmTier);
        void (AdmobAdsManager::*closed)(EcpmTier);
    };
    interstitialActions_ =
        made(Steps{&AdmobAdsManager::InterstitialLoaded, &AdmobAdsManager::InterstitialOpening,
                   &AdmobAdsManager::InterstitialClosed});
    videoActions_ = made(Steps{&AdmobAdsManager::VideoLoaded, &AdmobAdsManager::VideoOpening,
                               &AdmobAdsManager::VideoClosed});
    rewardedActions_ =
        made(Steps{&AdmobAdsManager::RewardedLoaded, &AdmobAdsManager::RewardedOpening,
                   &AdmobAdsManager::RewardedClosed});
    // The rewarded format has two more events than the others. They are added after the assignment
    // above, which replaces the whole set and would wipe them.
    for (int t = 0; t < 3; ++t) {
        auto tier = static_cast<EcpmTier>(t);
        rewardedActions_.failedToShow[t] =
            std::make_shared<std::function<void()>>([this, tier] { RewardedFailedToShow(tier); });
        rewardedActions_.earned[t] =
            std::make_shared<std::function<void()>>([this, tier] { RewardedEarned(tier); });
    }
}

// Ad pointers are null until CreateAdsObjects has run, hence the tests. The same holds for a
// manager destroyed before the SDK finished starting.
void AdmobAdsManager::OnDestroy() {
    // Nothing of a gone manager may run: its objects' queued events are dropped
    // and its fallback subscriptions end.
    for (auto* ad : {&interstitial, &interstitial2, &interstitial3, &videoAd, &videoAd2, &videoAd3})
        if (*ad) (*ad)->Destroy();
    for (auto* ad :
         {&rewardBasedVideoHighEcpm, &rewardBasedVideoMediumEcpm, &rewardBasedVideoLowEcpm})
        if (*ad) (*ad)->Destroy();
    // Rewarded ads that RewardedClosed replaced are held weakly; those something else still keeps
    // alive can report events and have to be destroyed as well.
    for (auto& weak : letGo_)
        if (auto ad = weak.lock()) ad->Destroy();
    for (auto& view : bannerViews_) view->Destroy();
    if (auto ad = rewardedInterstitialAd.Get()) ad->Destroy();
    // Pairs each fallback event with the operation its load subscribes under. A pair missing here
    // would leave a lambda with a dangling pointer to this manager on the event.
    const std::pair<MulticastEvent*, Op> subscriptions[] = {
        {&mediumECPM, kLoadInterstitial},
        {&lowEcpm, kLoadInterstitial},
        {&videomediumEcpm, kLoadVideo},
        {&videoLowEcpm, kLoadVideo},
        {&RewardVideoMediumECPM, kLoadRewardedVideo},
        {&RewardVideoLowECPM, kLoadRewardedVideo},
        {&SmallBannerMediumECPM, kLoadSmallBanner},
        {&SmallBannerLowEcpm, kLoadSmallBanner},
        {&SmallAdaptivebannerMediumEcpm, kLoadSmallAdaptiveBanner},
        {&SmallAdaptivebannerLowEcpm, kLoadSmallAdaptiveBanner},
        {&SmallsmartBannermediumEcpm, kLoadSmallSmartBanner},
        {&SmallsmartBannerLowEcpm, kLoadSmallSmartBanner},
        {&MediumbannerMediumEcpm, kLoadMediumBanner},
        {&MediumbannerLowEcpm, kLoadMediumBanner}};
    for (auto& [event, op] : subscriptions) RemoveAll(*event, this, op);
}

void AdmobAdsManager::Init() {
    Send(GA::Initializing);
    Ref<AdmobAdsManager> self = this;
    // The callback may arrive after the manager is gone, so it holds a Ref and asks it for the
    // manager when it runs, where a captured this could dangle.
    MobileAds::Initialize([self](const InitializationStatus& status) {
        if (AdmobAdsManager* manager = self.Get()) manager->InitializationComplete(status);
    });
}

// On the SDK's thread, as delivered (see AdNetwork: the main thread waits meanwhile).
void AdmobAdsManager::InitializationComplete(const InitializationStatus& status) {
    Logging::Log("QV >> Admob:Initialized");
    Send(GA::Initialized);
    // Adapters that aren't ready are just reported. The ready ones go through
    // MediationAdapterConsent, which may set the flags that the loads and shows test, so this loop
    // has to come before the requests below.
    for (const auto& [className, adapter] : status.getAdapterStatusMap()) {
        if (adapter.InitializationState == AdapterState::NotReady) {
            Logging::Log("QV >> Adapter: " + adapter.Description + " not ready.Name=" + className);
            Send(GA::AdaptersNotInitialized);
        } else {
            Logging::Log("QV >> Adapter: " + className + " is initialized.");
            MediationAdapterConsent(className);
        }
    }
    // The objects come first: a rewarded load that finds no object for its tier returns without a
    // request.
    CreateAdsObjects();
    // Returns at once if no adapter above set isAdmobInitialized. The two banner loads don't test
    // that flag and go ahead regardless.
    LoadRewardedVideo();
    LoadSmallBanner();
    LoadMediumBanner();
}

// Matches on a part of the class name, so one that ends in MobileAds counts whatever package it
// sits in. Names without either part leave the flags as they were.
void AdmobAdsManager::MediationAdapterConsent(const std::string& AdapterClassname) {
    if (AdapterClassname.find("ExampleClass") != std::string::npos ||
        AdapterClassname.find("MobileAds") != std::string::npos) {
        isAdmobInitialized = true;
        isAdmobBannerInitialized = true;
    }
}

// Creates an object for each tier up front but requests nothing. Handlers are attached later by
// the load, so an object that has not been requested reports to nobody. Interstitials and videos
// use the same class and differ in their unit ids and handlers.
void AdmobAdsManager::CreateAdsObjects() {
    interstitial = AdInterstitial::Create(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM);
    interstitial2 = AdInterstitial::Create(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM);
    interstitial3 = AdInterstitial::Create(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM);
    videoAd = AdInterstitial::Create(ADMOB_ID.ADMOB_VIDEO_AD_ID_HIGH_ECPM);
    videoAd2 = AdInterstitial::Create(ADMOB_ID.ADMOB_VIDEO_AD_ID_MEDIUM_ECPM);
    videoAd3 = AdInterstitial::Create(ADMOB_ID.ADMOB_VIDEO_AD_ID_LOW_ECPM);
    rewardBasedVideoHighEcpm = AdRewarded::Create(ADMOB_ID.ADMOB_REWARDED_AD_ID_High_ECPM);
    rewardBasedVideoMediumEcpm = AdRewarded::Create(ADMOB_ID.ADMOB_REWARDED_AD_ID_Medium_ECPM);
    rewardBasedVideoLowEcpm = AdRewarded::Create(ADMOB_ID.ADMOB_REWARDED_AD_ID_Low_ECPM);
}

// Tells whether the platform reports a mobile or local network, which is no proof that an ad
// server can be reached.
bool AdmobAdsManager::Online() {
    NetworkReachability r = Application::internetReachability();
    return r == NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == NetworkReachability::ReachableViaLocalAreaNetwork;
}

// Doesn't look at the Low flag: Low is the answer whenever the other two are off. The flags
// (false, true) give Medium, (false, false) give Low.
EcpmTier AdmobAdsManager::Current(bool high, bool medium) {
    return high ? EcpmTier::High : medium ? EcpmTier::Medium : EcpmTier::Low;
}

// Moves a handler from whatever thread the SDK calls on to the executor's update. The queued
// lambda copies the shared pointer, which keeps the action alive until it has run.
void AdmobAdsManager::OnMain(const std::shared_ptr<std::function<void()>>& action) {
    MobileAdsEventExecutor::ExecuteInUpdate([action] { (*action)(); });
}

// What the interstitial and the interstitial video share in their load, their
// handlers' attachment and their show; the rest of their steps differ.
struct AdmobAdsManager::FullScreen {
    // Pointers to the manager's members, as in Banner, so that changes made through a temporary
    // FullScreen last.
    std::shared_ptr<AdInterstitial>* ads[3];
    // Low needs no entry, because Current deduces it from the other two.
    bool* flags[2];  // High, Medium: the current tier
    AdLoadingStatus* status;
    const Actions* actions;
    MulticastEvent* toMedium;
    MulticastEvent* toLow;
    Op op;
    const char* request[3];
    const char* requestNote[3];  // written after the request line; null: none
    // The tier's index is added to this value, so the enum must hold the three tiers in a row.
    GA requestValue;             // High; Medium and Low follow
    const char* willDisplay[3];
    GA willDisplayValue;
};

// Builds the description anew on each call. Nothing in it is owned but plain values, and its
// pointers stay good as long as the manager lives.
AdmobAdsManager::FullScreen AdmobAdsManager::FormatOf(FullScreenKind kind) {
    if (kind == kInterstitialAd)
        return {{&interstitial, &interstitial2, &interstitial3},
                {&Interstitial_High, &Interstitial_Medium},
                &iAdStatus,
                &interstitialActions_,
                &mediumECPM,
                &lowEcpm,
                kLoadInterstitial,
                {"QV >> Admob:iad:LoadRequest_H_Ecpm", "QV >> Admob:iad:LoadRequest_M_Ecpm",
                 "QV >> Admob:iad:LoadRequest_L_Ecpm"},
                {"load interstial high---------------------------------",
                 "load interstial meidium---------------------------------",
                 "load interstial low------------------------------------"},
                GA::LoadInterstitialHighAd,
                {"QV >> Admob:iad:WillDisplay", "QV >> Admob:iad:WillDisplay_M_Ecpm",
                 "QV >> Admob:iad:WillDisplay"},
                GA::InterstitialAdWillDisplayHigh};
    return {{&videoAd, &videoAd2, &videoAd3},
            {&Video_High_Ecpm, &Video_Medium_Ecpm},
            &vAdStatus,
            &videoActions_,
            &videomediumEcpm,
            &videoLowEcpm,
            kLoadVideo,
            {"QV >> Admob:vad:LoadRequest_H_ECPM", "QV >> Admob:vad:LoadRequest_M_ECPM",
             "QV >> Admob:vad:LoadRequest_L_ECPM"},
            {nullptr, nullptr, nullptr},
            GA::LoadVideoAd_High_ECPM,
            {"QV >> Admob:vad:WillDisplay", "QV >> Admob:vad:WillDisplay_M_Ecpm",
             "QV >> Admob:vad:WillDisplay_L_Ecpm"},
            GA::VideoAdWillDisplay_H_ECPM};
}

std::shared_ptr<AdInterstitial>& AdmobAdsManager::FullScreenAt(FullScreenKind kind, EcpmTier tier) {
    // The FullScreen is a temporary, yet the returned reference outlives it, since it refers to
    // the manager's member and not to the array.
    return *FormatOf(kind).ads[Index(tier)];
}

EcpmTier AdmobAdsManager::CurrentOf(FullScreenKind kind) {
    FullScreen format = FormatOf(kind);
    // The flags are read at the time of the call, so the answer changes as soon as a failure has
    // moved the tier.
    return Current(*format.flags[0], *format.flags[1]);
}

// Looks at the current tier alone; an ad loaded at another tier doesn't count. Before
// CreateAdsObjects the pointer is null and the answer is false.
bool AdmobAdsManager::FullScreenReady(FullScreenKind kind) {
    auto& ad = FullScreenAt(kind, CurrentOf(kind));
    return ad && ad->IsLoaded();
}

// Requests the current tier's ad, at most one at a time per format. It serves both the outside
// caller and the fallback event: after a failure at High the flags say Medium, so the same call
// now requests Medium.
void AdmobAdsManager::LoadFullScreen(FullScreenKind kind) {
    FullScreen format = FormatOf(kind);
    // Each of these ends the call without a log line, a subscription or a change of status. The
    // status test is what holds back a second request while one is under way, and a remote status
    // of "0" switches the format off.
    if (!isAdmobInitialized || FullScreenReady(kind) ||
        *format.status == AdLoadingStatus::Loading || Constantss::adsRemoteConfigStatus == "0" ||
        adsStatus != AdType::Ads || !Online())
        return;
    EcpmTier tier = CurrentOf(kind);
    int t = Index(tier);
    Logging::Log(format.request[t]);
    if (format.requestNote[t]) Debug::Log(format.requestNote[t]);
    // Goes through the format's own load, so the guards are tested again when a fallback event
    // calls it.
    auto load = [this, kind] { kind == kInterstitialAd ? LoadInterstitial() : LoadVideo(); };
    // Subscribed before the request, so that the event has someone to call when this tier fails.
    // Low has no tier below it and subscribes nowhere.
    if (tier == EcpmTier::High) format.toMedium->Add(this, format.op, load);
    if (tier == EcpmTier::Medium) format.toLow->Add(this, format.op, load);
    Send(static_cast<GA>(static_cast<int>(format.requestValue) + t));
    auto& ad = *format.ads[t];
    // Leaves the status as it was, so a later call isn't held back by a request that was not made.
    if (!ad) return;
    BindFullScreenEvents(kind, *ad, tier);
    // The handlers queue their work for the update and don't touch the status here, so a result
    // reported from inside LoadAd is applied later and isn't overwritten by the Loading set next.
    ad->LoadAd(AdRequest::Builder().Build());
    *format.status = AdLoadingStatus::Loading;
}

// Attaches the four events for one tier. Three carry no data and share the actions made in Awake;
// the failure needs its message and gets a lambda of its own.
void AdmobAdsManager::BindFullScreenEvents(FullScreenKind kind, AdInterstitial& ad, EcpmTier tier) {
    int t = Index(tier);
    const Actions& actions = *FormatOf(kind).actions;
    ad.OnAdLoaded += [action = actions.loaded[t]] { OnMain(action); };
    // The message is copied while the error is at hand, because the queued task runs after this
    // handler has returned.
    ad.OnAdFailedToLoad += [this, kind, tier](const AdError& error) {
        MobileAdsEventExecutor::ExecuteInUpdate([this, kind, tier, text = error.GetMessage()] {
            if (kind == kInterstitialAd)
                InterstitialFailed(tier, text);
            else
                VideoFailed(tier, text);
        });
    };
    ad.OnAdOpening += [action = actions.opening[t]] { OnMain(action); };
    ad.OnAdClosed += [action = actions.closed[t]] { OnMain(action); };
}

// Does nothing unless this tier's ad is ready: it neither starts a load nor tries another tier, so
// callers that want an ad later must load one themselves.
void AdmobAdsManager::ShowIfLoaded(FullScreenKind kind, EcpmTier tier) {
    FullScreen format = FormatOf(kind);
    int t = Index(tier);
    auto& ad = *format.ads[t];
    if (ad && ad->IsLoaded()) {
        Logging::Log(format.willDisplay[t]);
        Send(static_cast<GA>(static_cast<int>(format.willDisplayValue) + t));
        ad->Show();
    }
}

// -------------------------------------------------------------- interstitial

bool AdmobAdsManager::IsInterstitialAdReady() {
    return FullScreenReady(kInterstitialAd);
}

void AdmobAdsManager::LoadInterstitial() {
    LoadFullScreen(kInterstitialAd);
}

void AdmobAdsManager::ShowInterstitial() {
    if (!isAdmobInitialized) return;
    EcpmTier tier = Current(Interstitial_High, Interstitial_Medium);
    static const char* const kShowCall[3] = {"QV >> Admob:iad:ShowCall_H_Ecpm",
                                             "QV >> Admob:iad:ShowCall_M_Ecmp",
                                             "QV >> Admob:iad:ShowCall_L_Ecmp"};
    int t = Index(tier);
    // Being offline changes what is logged, not what happens: an ad that is already loaded is
    // still shown below.
    if (Online()) {
        Logging::Log(kShowCall[t]);
        Send(static_cast<GA>(static_cast<int>(GA::ShowInterstitialAdHigh) + t));
    } else {
        Debug::Log("QV >> Admob:iad:ShowCall:Offline");
        Send(GA::InterstialOffline);
    }
    ShowIfLoaded(kInterstitialAd, tier);
}

// Runs from the update queue. Marks the format loaded and ends the fallback subscription this
// request made, as there is no failure left for it to answer.
void AdmobAdsManager::InterstitialLoaded(EcpmTier tier) {
    bool flags[3] = {Interstitial_High, Interstitial_Medium, Interstitial_Low};
    int t = Index(tier);
    // A result for a tier that is no longer current is dropped, so it can't disturb the status of
    // the request that followed it.
    if (!flags[t]) return;
    iAdStatus = AdLoadingStatus::Loaded;
    Logging::Log(std::string("QV >> Admob:iad:Loaded") + kSuffix[t]);
    Send(static_cast<GA>(static_cast<int>(GA::InterstitialAdLoadedHigh) + t));
    if (tier == EcpmTier::High) mediumECPM.Remove(this, kLoadInterstitial);
    if (tier == EcpmTier::Medium) lowEcpm.Remove(this, kLoadInterstitial);
}

// Moves the interstitial down a tier and has the next one requested. From High the flags go (true,
// false, false) to (false, true, false), then to (false, false, true) after a failure at Medium.
void AdmobAdsManager::InterstitialFailed(EcpmTier tier, const std::string& error) {
    bool flags[3] = {Interstitial_High, Interstitial_Medium, Interstitial_Low};
    int t = Index(tier);
    if (!flags[t]) return;
    // Must be set before the event is raised below: the load it calls returns while the status is
    // Loading.
    iAdStatus = AdLoadingStatus::NoInventory;
    Logging::Log(std::string("QV >> Admob:iad:NoInventory") + kSuffix[t] + " :: " + error);
    Send(static_cast<GA>(static_cast<int>(GA::InterstitialAdNoInventoryHigh) + t));
    switch (tier) {
        case EcpmTier::High:
            // The flags move first, since the load run by Raise reads them to choose its tier; in
            // the other order it would ask for High again.
            SetTier(Interstitial_High, Interstitial_Medium, Interstitial_Low, EcpmTier::Medium);
            if (mediumECPM.Count() > 0) mediumECPM.Raise();
            break;
        case EcpmTier::Medium:
            SetTier(Interstitial_High, Interstitial_Medium, Interstitial_Low, EcpmTier::Low);
            if (lowEcpm.Count() > 0) lowEcpm.Raise();
            break;
        case EcpmTier::Low:
            // The chain ends here. The flags go back to High without raising an event, so three
            // failures in a row cost three requests and the next attempt waits for a caller.
            SetTier(Interstitial_High, Interstitial_Medium, Interstitial_Low, EcpmTier::High);
            break;
    }
}

// The status and the playing mark are set before the tier is tested, because an ad is on screen
// even if its tier is no longer current.
void AdmobAdsManager::InterstitialOpening(EcpmTier tier) {
    iAdStatus = AdLoadingStatus::NotLoaded;
    Constantss::isAdPlaying = true;
    // High and Medium stop here when out of date; Low goes on without a test of its flag.
    if (tier == EcpmTier::High && !Interstitial_High) return;
    if (tier == EcpmTier::Medium && !Interstitial_Medium) return;
    int t = Index(tier);
    Send(static_cast<GA>(static_cast<int>(GA::InterstitialAdDisplayedHigh) + t));
    Logging::Log(std::string("QV >> Admob:iad:Displayed") + kSuffix[t]);
    if (tier == EcpmTier::High) mediumECPM.Remove(this, kLoadInterstitial);
    if (tier == EcpmTier::Medium) lowEcpm.Remove(this, kLoadInterstitial);
}

// Ends the showing and prepares the next one. The ad that was shown is destroyed and replaced by a
// fresh object of the same tier, and the format starts over at High. No load is started here.
void AdmobAdsManager::InterstitialClosed(EcpmTier tier) {
    int t = Index(tier);
    Send(static_cast<GA>(static_cast<int>(GA::InterstitialAdClosed_High_ECPM) + t));
    Constantss::isAdPlaying = false;
    iAdStatus = AdLoadingStatus::NotLoaded;
    bool flags[3] = {Interstitial_High, Interstitial_Medium, Interstitial_Low};
    // The playing mark has been cleared by now, which must happen for an outdated tier too; the
    // replacement and the return to High are for the current one.
    if (!flags[t]) return;
    // The new object has no handlers yet. LoadFullScreen attaches them when it next requests this
    // tier.
    auto replace = [this](std::shared_ptr<AdInterstitial>& ad, const std::string& id) {
        if (ad) ad->Destroy();
        ad = AdInterstitial::Create(id);
    };
    switch (tier) {
        case EcpmTier::High:
            replace(interstitial, ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM);
            mediumECPM.Remove(this, kLoadInterstitial);
            Logging::Log("QV >> Admob:iad:Closed_H_Ecpm");
            break;
        case EcpmTier::Medium:
            lowEcpm.Remove(this, kLoadInterstitial);
            replace(interstitial2, ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM);
            Logging::Log("QV >> Admob:iad:Closed_M_Ecpm");
            break;
        case EcpmTier::Low:
            replace(interstitial3, ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM);
            break;
    }
    // Whatever tier was shown, the next request tries the best price first. The flags are changed
    // after the switch has finished with this tier's object and subscription.
    SetTier(Interstitial_High, Interstitial_Medium, Interstitial_Low, EcpmTier::High);
    if (tier == EcpmTier::Low) Logging::Log("QV >> Admob:iad:Closed_L_Ecpm");
}

// -------------------------------------------------------- interstitial video

bool AdmobAdsManager::IsVideoAdReady() {
    return FullScreenReady(kVideoAd);
}

void AdmobAdsManager::LoadVideo() {
    // The video shares its guards, fallback and binding with the interstitial; its own part lies
    // in the handlers below.
    LoadFullScreen(kVideoAd);
}

// Unlike ShowInterstitial it has no start-up test. Before the ad objects exist ShowIfLoaded finds
// a null pointer, so the call is logged and counted and nothing is shown.
void AdmobAdsManager::ShowVideo() {
    EcpmTier tier = Current(Video_High_Ecpm, Video_Medium_Ecpm);
    int t = Index(tier);
    static const char* const kShowCall[3] = {"QV >> Admob:vad:ShowCall_H_Ecpm",
                                             "QV >> Admob:vad:ShowCall_M_Ecpm",
                                             "QV >> Admob:vad:ShowCall_L_Ecpm"};
    Logging::Log(kShowCall[t]);
    Send(static_cast<GA>(static_cast<int>(GA::ShowVideoAd_H_ECPM) + t));
    ShowIfLoaded(kVideoAd, tier);
}

void AdmobAdsManager::VideoLoaded(EcpmTier tier) {
    if (tier == EcpmTier::High && !Video_High_Ecpm) return;  // only High tests its flag
    vAdStatus = AdLoadingStatus::Loaded;
    Logging::Log("QV >> Admob:vad:Loaded");
    Send(static_cast<GA>(static_cast<int>(GA::VideoAdLoaded_H_ECPM) + Index(tier)));
    // The request succeeded, so its fallback subscription is no longer needed.
    if (tier == EcpmTier::High) videomediumEcpm.Remove(this, kLoadVideo);
    if (tier == EcpmTier::Medium) videoLowEcpm.Remove(this, kLoadVideo);
}

// Steps down like InterstitialFailed, with a different end: a failure at Low leaves the flags at
// Low, and the next LoadVideo asks for Low again.
void AdmobAdsManager::VideoFailed(EcpmTier tier, const std::string& error) {
    if (tier == EcpmTier::High && !Video_High_Ecpm) return;
    if (tier == EcpmTier::Medium && !Video_Medium_Ecpm) return;
    vAdStatus = AdLoadingStatus::NoInventory;
    Logging::Log("QV >> Admob:vad:NoInventory :: " + error);
    Send(static_cast<GA>(static_cast<int>(GA::VideoAdNoInventory_H_ECPM) + Index(tier)));
    if (tier == EcpmTier::High) {
        // The Low flag is left alone; it is already false while High is current, so a single flag
        // remains set.
        Video_High_Ecpm = false;
        Video_Medium_Ecpm = true;
        if (videomediumEcpm.Count() > 0) videomediumEcpm.Raise();
    } else if (tier == EcpmTier::Medium) {
        SetTier(Video_High_Ecpm, Video_Medium_Ecpm, Video_Low_Ecpm, EcpmTier::Low);
        // The count is tested because the subscription may be gone by now, for instance after the
        // manager's events were cleared.
        if (videoLowEcpm.Count() > 0) videoLowEcpm.Raise();
    }
}

// An outdated High is dropped before anything changes, the playing mark included. Medium and Low
// are taken without a test.
void AdmobAdsManager::VideoOpening(EcpmTier tier) {
    if (tier == EcpmTier::High && !Video_High_Ecpm) return;
    vAdStatus = AdLoadingStatus::NotLoaded;
    Logging::Log(tier == EcpmTier::High ? "QV >> Admob:vad:Displayed_H_ECPM"
                                        : "QV >> Admob:vad:Displayed");
    Send(static_cast<GA>(static_cast<int>(GA::VideoAdDisplayed_H_ECPM) + Index(tier)));
    Constantss::isAdPlaying = true;
}

// Replaces the ad that was shown and marks the format as not loaded. The flags stay as they are,
// so a video closed at Medium is requested at Medium next time, where an interstitial would return
// to High.
void AdmobAdsManager::VideoClosed(EcpmTier tier) {
    // The replacement carries its tier's handlers at once, unlike the interstitial's.
    auto replace = [this, tier](const std::string& id) {
        // A reference to the member, so the assignment below puts the new object where the next
        // load and show look for it.
        auto& ad = FullScreenAt(kVideoAd, tier);
        if (ad) ad->Destroy();
        ad = AdInterstitial::Create(id);
        return ad;
    };
    switch (tier) {
        case EcpmTier::High:
            // Leaves the switch and not the method: the closing steps below run for an outdated
            // tier as well, or isAdPlaying would stay set.
            if (!Video_High_Ecpm) break;
            BindFullScreenEvents(kVideoAd, *replace(ADMOB_ID.ADMOB_VIDEO_AD_ID_HIGH_ECPM), tier);
            videomediumEcpm.Remove(this, kLoadVideo);
            break;
        case EcpmTier::Medium:
            if (!Video_Medium_Ecpm) break;
            {
                auto ad = replace(ADMOB_ID.ADMOB_VIDEO_AD_ID_MEDIUM_ECPM);
                videoLowEcpm.Remove(this, kLoadVideo);
                BindFullScreenEvents(kVideoAd, *ad, tier);
            }
            break;
        case EcpmTier::Low:
            BindFullScreenEvents(kVideoAd, *replace(ADMOB_ID.ADMOB_VIDEO_AD_ID_LOW_ECPM), tier);
            break;
    }
    // The new object isn't loaded, and with this status the next LoadVideo passes its guards.
    vAdStatus = AdLoadingStatus::NotLoaded;
    Logging::Log("QV >> Admob:vad:Closed");
    Send(static_cast<GA>(static_cast<int>(GA::VideoAdClosed_High_ECPM) + Index(tier)));
    Constantss::isAdPlaying = false;
}

// ------------------------------------------------------------ rewarded video

std::shared_ptr<AdRewarded>& AdmobAdsManager::RewardedAt(EcpmTier tier) {
    // Returns the member itself, not a copy, because RewardedClosed swaps a new object into it.
    return tier == EcpmTier::High     ? rewardBasedVideoHighEcpm
           : tier == EcpmTier::Medium ? rewardBasedVideoMediumEcpm
                                      : rewardBasedVideoLowEcpm;
}

// Answers for the current tier, like FullScreenReady for the other two formats.
bool AdmobAdsManager::IsRewardedAdReady() {
    auto& ad = RewardedAt(Current(RewardVideo_High_ECPM, RewardVideo_Medium_Ecpm));
    return ad && ad->IsLoaded();
}

// Requests the current tier's rewarded ad. The guards are those of LoadFullScreen without the
// memory gate, so rewarded ads are requested on devices where the other formats are held back.
void AdmobAdsManager::LoadRewardedVideo() {
    if (!isAdmobInitialized || IsRewardedAdReady() || rAdStatus == AdLoadingStatus::Loading ||
        Constantss::adsRemoteConfigStatus == "0" || !Online())
        return;
    EcpmTier tier = Current(RewardVideo_High_ECPM, RewardVideo_Medium_Ecpm);
    switch (tier) {
        case EcpmTier::High:
            // Subscribes for the step to Medium and drops a leftover subscription for the step to
            // Low, which belongs to the Medium request.
            RewardVideoMediumECPM.Add(this, kLoadRewardedVideo, [this] { LoadRewardedVideo(); });
            RewardVideoLowECPM.Remove(this, kLoadRewardedVideo);
            Logging::Log("QV >> Admob:rad:LoadRequest_H_Ecpm");
            Send(GA::LoadRewardedAd_H_Ecpm);
            break;
        case EcpmTier::Medium:
            // After a failure at High this runs inside that event's own Raise, so the event has to
            // tolerate losing an entry while it calls its subscribers.
            RewardVideoMediumECPM.Remove(this, kLoadRewardedVideo);
            RewardVideoLowECPM.Add(this, kLoadRewardedVideo, [this] { LoadRewardedVideo(); });
            Logging::Log("QV >> Admob:rad:LoadRequest_M_Ecpm");
            Send(GA::LoadRewardedAd_M_Ecpm);
            break;
        case EcpmTier::Low:
            Logging::Log("QV >> Admob:rad:LoadRequest_L_Ecpm");
            Send(GA::LoadRewardedAd_L_Ecpm);
            break;
    }
    auto& ad = RewardedAt(tier);
    // Reached when the ad objects have not been created; the status is untouched, so a later call
    // can try again.
    if (!ad) return;
    BindRewardedEvents(*ad, tier);
    ad->LoadAd(AdRequest::Builder().Build());
    // Holds back further requests until the loaded, failed, opening or closed handler sets another
    // status.
    rAdStatus = AdLoadingStatus::Loading;
}

// Attaches the handlers for one tier before the request goes out, so no early result is missed. It
// copies the pointers made in Awake.
void AdmobAdsManager::BindRewardedEvents(AdRewarded& ad, EcpmTier tier) {
    if (tier == EcpmTier::Medium) Debug::Log("QV >>BindRewarded2");
    ad.OnAdLoaded += [action = rewardedActions_.loaded[Index(tier)]] { OnMain(action); };
    // As for the interstitial, the text is taken now and the work is queued.
    ad.OnAdFailedToLoad += [this, tier](const AdError& error) {
        MobileAdsEventExecutor::ExecuteInUpdate(
            [this, tier, text = error.GetMessage()] { RewardedFailed(tier, text); });
    };
    int t = Index(tier);
    ad.OnAdOpening += [action = rewardedActions_.opening[t]] { OnMain(action); };
    // The error and, below, the reward's type and amount are ignored; the handlers need the tier
    // alone.
    ad.OnAdFailedToShow +=
        [action = rewardedActions_.failedToShow[t]](const AdError&) { OnMain(action); };
    ad.OnUserEarnedReward +=
        [action = rewardedActions_.earned[t]](const Reward&) { OnMain(action); };
    ad.OnAdClosed += [action = rewardedActions_.closed[t]] { OnMain(action); };
}

// Shows the current tier's ad if it is ready and remembers whom to tell about the reward. Nothing
// is loaded here: a new request follows when a shown ad closes.
void AdmobAdsManager::ShowRewardedVideo(RewardUserDelegate _delegate) {
    EcpmTier tier = Current(RewardVideo_High_ECPM, RewardVideo_Medium_Ecpm);
    int t = Index(tier);
    static const char* const kShowCall[3] = {"QV >> Admob:rad:ShowCall",
                                             "QV >> Admob:rad:ShowCall_M_Ecpm",
                                             "QV >> Admob:rad:ShowCall_L_Ecpm"};
    static const char* const kWillDisplay[3] = {"QV >> Admob:rad:WillDisplay",
                                                "QV >> Admob:rad:WillDisplay_M_Ecpm",
                                                "QV >> Admob:rad:WillDisplay_L_Ecpm"};
    Logging::Log(kShowCall[t]);
    // Stored before the ad is tested, so a call that shows nothing still replaces the delegate of
    // an earlier one. The rewarded interstitial uses the same delegate.
    NotifyReward = std::move(_delegate);
    Send(static_cast<GA>(static_cast<int>(GA::ShowRewardedAd_H_Ecpm) + t));
    auto& ad = RewardedAt(tier);
    if (!ad || !ad->IsLoaded()) return;
    Logging::Log(kWillDisplay[t]);
    Send(static_cast<GA>(static_cast<int>(GA::RewardedAdWillDisplay_H_Ecpm) + t));
    ad->Show();
    PrefsStore& store = PrefsStore::Current();
    // Reached after a show was asked for, so the stored mark stays at 1 when no ad was ready. The
    // comparison avoids a write when there is nothing to clear.
    if (store.Get(Keys::Showing2XRewarded) == 1) store.Set(Keys::Showing2XRewarded, 0);
}

void AdmobAdsManager::ShowRewardedVideoBtnEvent() {
    // The delegate captures this, so it must not be called once the manager is gone.
    ShowRewardedVideo([this] { EventGiveReward(); });
}

void AdmobAdsManager::EventGiveReward() {
    Debug::Log("Reward Successfully Given!");
}

// Handles the ad's appearance. The status goes to NotLoaded because the loaded ad is now used up,
// and the fallback subscription of its tier ends.
void AdmobAdsManager::RewardedOpening(EcpmTier tier) {
    bool flags[3] = {RewardVideo_High_ECPM, RewardVideo_Medium_Ecpm, RewardVideo_Low_Ecpm};
    int t = Index(tier);
    if (!flags[t]) return;
    if (tier == EcpmTier::High) RewardVideoMediumECPM.Remove(this, kLoadRewardedVideo);
    if (tier == EcpmTier::Medium) RewardVideoLowECPM.Remove(this, kLoadRewardedVideo);
    rAdStatus = AdLoadingStatus::NotLoaded;
    static const char* const kDisplayed[3] = {"QV >> Admob:rad:Displayed_H_Ecpm",
                                              "QV >> Admob:rad:Displayed_M_Ecpm",
                                              "QV >> Admob:rad:Displayed_L_ecpm"};
    Logging::Log(kDisplayed[t]);
    // Low logs its line but sends no event here, and the same goes for its reward and its loaded
    // handler.
    if (tier != EcpmTier::Low)
        Send(static_cast<GA>(static_cast<int>(GA::RewardedAdDisplayed_H_Ecpm) + t));
}

// Puts the status back so that it doesn't go on saying Loaded. The object is kept, and neither the
// tier nor the reward delegate changes.
void AdmobAdsManager::RewardedFailedToShow(EcpmTier tier) {
    bool flags[3] = {RewardVideo_High_ECPM, RewardVideo_Medium_Ecpm, RewardVideo_Low_Ecpm};
    if (!flags[Index(tier)]) return;
    rAdStatus = AdLoadingStatus::NotLoaded;
    Logging::Log("QV >> Admob:rad:FailedToShow");
}

// Passes the reward on. It depends on the tier's flag still being set, which holds after a close
// too, as RewardedClosed doesn't move the tier.
void AdmobAdsManager::RewardedEarned(EcpmTier tier) {
    bool flags[3] = {RewardVideo_High_ECPM, RewardVideo_Medium_Ecpm, RewardVideo_Low_Ecpm};
    int t = Index(tier);
    if (!flags[t]) return;
    if (tier == EcpmTier::Medium) RewardVideoLowECPM.Remove(this, kLoadRewardedVideo);
    Logging::Log(std::string("QV >> give reward to user after watching rAd") + kSuffix[t]);
    // The delegate is optional: ResetClassState sets it to null, and a show may pass an empty one.
    // It stays stored after the call.
    if (NotifyReward) NotifyReward();
    if (tier != EcpmTier::Low)
        Send(static_cast<GA>(static_cast<int>(GA::RewardedAdReward_H_ECPM) + t));
    if (tier == EcpmTier::High) RewardVideoMediumECPM.Remove(this, kLoadRewardedVideo);
}

// Swaps the used ad for a new one and requests it right away, so that the next reward can be ready
// without a caller asking. The tier stays the same: after a close at Medium, Medium is requested.
void AdmobAdsManager::RewardedClosed(EcpmTier tier) {
    bool flags[3] = {RewardVideo_High_ECPM, RewardVideo_Medium_Ecpm, RewardVideo_Low_Ecpm};
    int t = Index(tier);
    if (!flags[t]) return;
    if (tier == EcpmTier::High) RewardVideoMediumECPM.Remove(this, kLoadRewardedVideo);
    if (tier == EcpmTier::Medium) RewardVideoLowECPM.Remove(this, kLoadRewardedVideo);
    // LoadRewardedVideo at the end returns if it finds Loading, so the status is cleared before
    // that call.
    rAdStatus = AdLoadingStatus::NotLoaded;
    static const char* const kClosed[3] = {
        "QV >> Admob:rad:Closed_H_Ecpm", "QV >> Admob:rad:Closed", "QV >> Admob:rad:Closed_L_Ecpm"};
    Logging::Log(kClosed[t]);
    Send(static_cast<GA>(static_cast<int>(GA::RewardedAdClosed_H_ECPM) + t));
    // Let go without a destroy call: what the old object still owes (a reward
    // reported after the close) is handled all the same.
    const std::string* ids[3] = {&ADMOB_ID.ADMOB_REWARDED_AD_ID_High_ECPM,
                                 &ADMOB_ID.ADMOB_REWARDED_AD_ID_Medium_ECPM,
                                 &ADMOB_ID.ADMOB_REWARDED_AD_ID_Low_ECPM};
    // Drops the entries whose objects are gone, so the list doesn't grow with each ad closed.
    std::erase_if(letGo_, [](const auto& weak) { return weak.expired(); });
    // The old object leaves the member and is kept as a weak pointer. It lives on only if
    // something else holds it, and OnDestroy can still reach it in that case.
    letGo_.push_back(std::exchange(RewardedAt(tier), AdRewarded::Create(*ids[t])));
    // Comes after the swap: the load tests and requests whatever object the member holds now.
    LoadRewardedVideo();
}

void AdmobAdsManager::RewardedLoaded(EcpmTier tier) {
    bool flags[3] = {RewardVideo_High_ECPM, RewardVideo_Medium_Ecpm, RewardVideo_Low_Ecpm};
    int t = Index(tier);
    if (!flags[t]) return;
    // The request this subscription was made for has succeeded, so no step down is due.
    if (tier == EcpmTier::High) RewardVideoMediumECPM.Remove(this, kLoadRewardedVideo);
    if (tier == EcpmTier::Medium) RewardVideoLowECPM.Remove(this, kLoadRewardedVideo);
    rAdStatus = AdLoadingStatus::Loaded;
    Logging::Log(std::string("QV >> Admob:rad:Loaded") + kSuffix[t]);
    if (tier != EcpmTier::Low)
        Send(static_cast<GA>(static_cast<int>(GA::RewardedAdLoaded_H_Ecpm) + t));
}

// Steps down from High to Medium and from Medium to Low, and has the lower tier requested at once.
// A failure at Low raises nothing and leaves Low current, so the next call asks for Low again.
void AdmobAdsManager::RewardedFailed(EcpmTier tier, const std::string& error) {
    bool flags[3] = {RewardVideo_High_ECPM, RewardVideo_Medium_Ecpm, RewardVideo_Low_Ecpm};
    int t = Index(tier);
    if (!flags[t]) return;
    // Anything but Loading would do for the load that Raise runs below; with Loading it would
    // return without a request.
    rAdStatus = AdLoadingStatus::NoInventory;
    Logging::Log(std::string("QV >> Admob:rad:NoInventory") + kSuffix[t] + " :: " + error);
    Send(static_cast<GA>(static_cast<int>(GA::RewardedAdNoInventory_H_ECPM) + t));
    if (tier == EcpmTier::High) {
        // Changed before Raise, which runs LoadRewardedVideo within this call and reads both
        // flags.
        RewardVideo_High_ECPM = false;
        RewardVideo_Medium_Ecpm = true;
        if (RewardVideoMediumECPM.Count() > 0) RewardVideoMediumECPM.Raise();
    } else if (tier == EcpmTier::Medium) {
        RewardVideo_Medium_Ecpm = false;
        RewardVideo_Low_Ecpm = true;
        if (RewardVideoLowECPM.Count() > 0) RewardVideoLowECPM.Raise();
    }
}

// ----------------------------------------------------- rewarded interstitial

bool AdmobAdsManager::IsRewardedInterstitialAdReady() {
    // Needs both. The object stays in place after it has been shown, and the flag, cleared when it
    // appears, tells that it is used up.
    return rewardedInterstitialAd && rewardedInterstitialLoaded;
}

// Requests the single ad of this format. It has no tiers and thus no fallback event, and the
// object arrives with the callback, where the other formats create theirs beforehand.
void AdmobAdsManager::LoadRewardedInterstitial() {
    if (!isAdmobInitialized || IsRewardedInterstitialAdReady() ||
        riAdStatus == AdLoadingStatus::Loading || Constantss::adsRemoteConfigStatus == "0") {
        Logging::Log("QV >> Returning from Loading Rewarded Interstitial");
        Logging::Log(std::string("QV >> The Value of IsRewardedInterstitialAdReady is: ") +
                     (IsRewardedInterstitialAdReady() ? "True" : "False"));
        return;
    }
    if (!Online()) return;
    Logging::Log("QV >> Admob:riad:LoadRequest");
    Send(GA::LoadRewardedInterstitialAd);
    // The callback may come after the manager is gone, as in Init, so it asks the Ref first.
    Ref<AdmobAdsManager> self = this;
    AdRewardedInterstitial::Load(ADMOB_ID.ADMOB_REWARDED_INTERSTITIAL_AD_ID,
                                 AdRequest::Builder().Build(), [self](auto ad, auto error) {
                                     if (AdmobAdsManager* manager = self.Get())
                                         manager->adLoadCallback(std::move(ad), std::move(error));
                                 });
    // Blocks another request. The status returns to NotLoaded when the ad is presented, is
    // dismissed or fails to present.
    riAdStatus = AdLoadingStatus::Loading;
}

// Takes the loaded ad over from the SDK and attaches its handlers. The event handlers queue their
// changes of state, while the object and the loaded flag are set directly in this call.
void AdmobAdsManager::adLoadCallback(std::shared_ptr<AdRewardedInterstitial> ad,
                                     std::optional<AdError> error) {
    if (error || !ad) return;  // the status stays Loading for good
    // The new ad is in place before the old one is destroyed, so there is no moment without an ad
    // for a reader that calls Get.
    if (auto previous = rewardedInterstitialAd.Exchange(ad)) previous->Destroy();
    ad->OnAdFailedToPresentFullScreenContent += [this](const AdError&) {
        Debug::Log("Rewarded interstitial ad has failed to present.");
        MobileAdsEventExecutor::ExecuteInUpdate([this] {
            riAdStatus = AdLoadingStatus::NotLoaded;
            Logging::Log("QV >> Admob:riad:FailedToShow");
        });
    };
    ad->OnAdDidPresentFullScreenContent += [this] {
        Debug::Log("Rewarded interstitial ad has presented.");
        MobileAdsEventExecutor::ExecuteInUpdate([this] {
            riAdStatus = AdLoadingStatus::NotLoaded;
            // The object is kept while it is on screen; clearing the flag makes
            // IsRewardedInterstitialAdReady false, so that a new one can be requested.
            rewardedInterstitialLoaded = false;
            Logging::Log("QV >> Admob:riad:Displayed");
            Send(GA::RewardedInterstitialAdDisplayed);
        });
    };
    ad->OnAdDidDismissFullScreenContent += [this] {
        Debug::Log("Rewarded interstitial ad has dismissed presentation.");
        MobileAdsEventExecutor::ExecuteInUpdate([this] {
            riAdStatus = AdLoadingStatus::NotLoaded;
            Logging::Log("QV >> Admob:riad:Closed");
            // The reward follows a frame later, whether or not the SDK said it was earned.
            MobileAdsEventExecutor::ExecuteInUpdate([] {
                Logging::Log("QV >> give reward to user after watching riAd");
                // Looked up when the task runs, so the delegate called is the one stored by the
                // latest show.
                if (NotifyReward) NotifyReward();
            });
        });
    };
    ad->OnPaidEvent +=
        [](const AdValue&) { Debug::Log("Rewarded interstitial ad has received a paid event."); };
    Logging::Log("QV >> Admob:riad:Loaded");
    // Set last, when the handlers are attached, so an ad that counts as ready can already report
    // what happens to it.
    rewardedInterstitialLoaded = true;
}

void AdmobAdsManager::ShowRewardedInterstitialAd(RewardUserDelegate _delegate) {
    Logging::Log("QV >> Admob:riad:ShowCall");
    // As in ShowRewardedVideo, the delegate is stored even if there is no ad to show.
    NotifyReward = std::move(_delegate);
    Send(GA::ShowRewardedInterstitialAd);
    auto ad = rewardedInterstitialAd.Get();
    if (!ad) return;
    Logging::Log("QV >> Admob:riad:WillDisplay");
    Send(GA::RewardedInterstitialAdWillDisplay);
    ad->Show([this](const Reward& reward) { userEarnedRewardCallback(reward); });
    PrefsStore& store = PrefsStore::Current();
    if (store.Get(Keys::Showing2XRewarded) == 1) store.Set(Keys::Showing2XRewarded, 0);
}

// ------------------------------------------------------------------- banners

AdmobAdsManager::Banner AdmobAdsManager::KindOf(BannerKind kind) {
    // Describes a banner kind as data, so that one load, one show and one set of handlers can
    // serve four kinds. A new kind needs a case here, a row in HandlersOf and its events in
    // ResetClassState and OnDestroy.
    const AdmobId& id = ADMOB_ID;
    // The three small kinds request the same unit ids and differ in size, flags, views and events.
    const std::string small[3] = {id.ADMOB_BANNER_AD_ID_HIGH__ECPM,
                                  id.ADMOB_BANNER_AD_ID_MEDIUM__ECPM,
                                  id.ADMOB_BANNER_AD_ID_LOW__ECPM};
    switch (kind) {
        case kSmall:
            return {
                .code = "smallBanner",
                .status = &smallBannerStatus,
                .loaded = &isSmallBannerLoaded,
                .flags = {&SmallBanner_High_Ecpm, &SmallBanner_Medium_Ecpm, &SmallBanner_LowEcpm},
                .views = {&SmallBanner_High_ECPM, &SmallBanner_Medium_ECPM, &SmallBanner_Low_ECPM},
                .ids = {small[0], small[1], small[2]},
                .toMedium = &SmallBannerMediumECPM,
                .toLow = &SmallBannerLowEcpm,
                .op = kLoadSmallBanner,
                .bind = {&AdmobAdsManager::BindSmallBannerEvents,
                         &AdmobAdsManager::BindSmallBannerEvents2,
                         &AdmobAdsManager::BindSmallBannerEvents3},
                .size = AdSize::Banner(),
                .position = AdPosition::Top,
                .afterFailure = AdLoadingStatus::NoInventory,
                .replacesView = false,
                .facadeHideFirst = true,
                .hidesCurrentOnly = false,
                .lines = {},
                .closedLine = "",
                .willDisplayHigh = "QV >> Admob:smallBanner:WillDisplay",
                .lowMissing = "",
                .errorPrefix = "Small Banner Error: "};
        // Unlike the plain small banner, this kind destroys the tier's previous view before it
        // creates another, and its close line names no tier.
        case kSmallAdaptive:
            return {.code = "smallAdaptiveBanner",
                    .status = &smallAdaptiveBannerStatus,
                    .loaded = &isSmallAdaptiveBannerLoaded,
                    .flags = {&smallAdaptiveBanner_High_Ecpm, &SmallAdaptiveBanner_Medium_Ecpm,
                              &SmallAdaptiveBanner_Low_Ecpm},
                    .views = {&SmallAdaptiveBannerhighEcpm, &SmallAdaptiveBannerMediumEcpm,
                              &SmallAdaptiveBannerLowEcpm},
                    .ids = {small[0], small[1], small[2]},
                    .toMedium = &SmallAdaptivebannerMediumEcpm,
                    .toLow = &SmallAdaptivebannerLowEcpm,
                    .op = kLoadSmallAdaptiveBanner,
                    .bind = {&AdmobAdsManager::BindSmallAdaptiveBannerEvents,
                             &AdmobAdsManager::BindSmallAdaptiveBannerEvents2,
                             &AdmobAdsManager::BindSmallAdaptiveBannerEvents3},
                    .size = AdSize::AnchoredAdaptive(-1),
                    .position = AdPosition::Top,
                    .afterFailure = AdLoadingStatus::NoInventory,
                    .replacesView = true,
                    .facadeHideFirst = false,
                    .hidesCurrentOnly = false,
                    .lines = {},
                    .closedLine = "QV >> Admob:smallAdaptiveBanner:Closed",
                    .willDisplayHigh = "QV >> Admob:smallAdaptiveBanner:WillDisplay_H_Ecpm",
                    .lowMissing = "QV >> Admob:smallAdaptiveBanner:AdNotLoaded_L_Ecpm",
                    .errorPrefix = "Small Adaptive Banner Error: "};
        // The kind with the most lines of its own; null entries fall back to the pattern, so a
        // Medium request logs "QV >> Admob:smallSmartBanner:LoadRequest_M_Ecpm".
        case kSmallSmart:
            return {.code = "smallSmartBanner",
                    .status = &smallSmartBannerStatus,
                    .loaded = &isSmallSmartBannerLoaded,
                    .flags = {&SmallSmartBanner_High_Ecpm, &SmallSmartBanner_Medium_Ecpm,
                              &SmallSmartBanner_Low_Ecpm},
                    .views = {&SmallSmartBannerHighEcpm, &SmallSmartBannermediumEcpm,
                              &SmallSmartBannerLowEcpm},
                    .ids = {small[0], small[1], small[2]},
                    .toMedium = &SmallsmartBannermediumEcpm,
                    .toLow = &SmallsmartBannerLowEcpm,
                    .op = kLoadSmallSmartBanner,
                    .bind = {&AdmobAdsManager::BindSmallSmartBannerEvents,
                             &AdmobAdsManager::BindSmallSmartBannerEvents2,
                             &AdmobAdsManager::BindSmallSmartBannerEvents3},
                    .size = AdSize::SmartBanner(),
                    .position = AdPosition::Top,
                    .afterFailure = AdLoadingStatus::NoInventory,
                    .replacesView = true,
                    .facadeHideFirst = false,
                    .hidesCurrentOnly = true,
                    .lines = {{"QV >> Admob:smallSmartBanner:LoadRequest", nullptr, nullptr},
                              {"QV >> Admob:smallSmartBanner:Loaded",
                               "QV >> Admob:smallSmartBanner:Loaded_M_Ecpm)",
                               "QV >> Admob:smallSmartBanner:Loaded_L_Ecpm)"},
                              {"QV >> Admob:smallSmartBanner:Displayed", nullptr, nullptr}},
                    .closedLine = "QV >> Admob:smallSmartBanner:Closed",
                    .willDisplayHigh = "QV >> Admob:smallSmartBanner:WillDisplay_H_Ecpm",
                    .lowMissing = "QV >> Admob:smallSmartBanner:AdNotLoaded",
                    .errorPrefix = "Small Smart Banner Error: "};
        case kMedium:
            // Goes on to the return after the switch, which gives the compiler a value on every
            // path.
            break;
    }
    return {
        .code = "mediumBanner",
        .status = &mediumBannerStatus,
        .loaded = &isMediumBannerLoaded,
        .flags = {&MediumBanner_High_Ecpm, &MediumBanner_Medium_Ecpm, &MediumBanner_Low_Ecpm},
        .views = {&MediumBannerHighEcpm, &MediumBannerMediumEcpm, &MediumBannerLowEcpm},
        .ids = {id.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM, id.ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM,
                id.ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM},
        .toMedium = &MediumbannerMediumEcpm,
        .toLow = &MediumbannerLowEcpm,
        .op = kLoadMediumBanner,
        .bind = {&AdmobAdsManager::BindMediumBannerEvents,
                 &AdmobAdsManager::BindMediumBannerEvents2,
                 &AdmobAdsManager::BindMediumBannerEvents3},
        .size = AdSize::MediumRectangle(),
        .position = AdPosition::BottomLeft,
        .afterFailure = AdLoadingStatus::NotLoaded,
        .replacesView = false,
        .facadeHideFirst = false,
        .hidesCurrentOnly = false,
        .lines = {},
        .closedLine = "QV >> Admob:mediumBanner:Closed",
        .willDisplayHigh = "QV >> Admob:mediumBanner:WillDisplay_H_Ecpm",
        .lowMissing = "QV >> Admob:mediumBanner:AdNotLoaded",
        .errorPrefix = "Medium Banner Error: "};
}

namespace {
// Gives the first flag that is set, as 0, 1 or 2, and -1 if none is. Current would answer Low in
// that last case; here the callers stop instead.
int TierOf(bool* const flags[3]) {
    return *flags[0] ? 0 : *flags[1] ? 1 : *flags[2] ? 2 : -1;
}
}  // namespace

// Apart from LoadBanner: inlined there, the member-pointer call draws a false
// maybe-uninitialized warning from GCC with the sanitizers.
void AdmobAdsManager::CallBind(void (AdmobAdsManager::*bind)()) {
    (this->*bind)();
}

// Creates a hidden view for the kind's current tier and requests its ad. The fallback events call
// it again after a failure, by which time the flags point to the tier below.
void AdmobAdsManager::LoadBanner(BannerKind which) {
    Banner kind = KindOf(which);
    // A banner that has loaded isn't requested again until a failure clears its flag. Neither the
    // remote status nor isAdmobInitialized is tested here, unlike in the full-screen loads.
    if (*kind.loaded || *kind.status == AdLoadingStatus::Loading || adsStatus == AdType::NOAds ||
        !Online())
        return;
    int t = TierOf(kind.flags);
    if (t < 0) return;
    auto tier = static_cast<EcpmTier>(t);
    Logging::Log(kind.lines[0][t] ? kind.lines[0][t]
                                  : "QV >> Admob:" + kind.code + ":LoadRequest" + kSuffix[t]);
    Send(Value(static_cast<int>(GA::LoadSmallBanner_H_Ecpm), which, tier));
    // The lambda keeps the kind and not the Banner, so the description and its flags are looked up
    // anew when the event is raised.
    if (tier == EcpmTier::High)
        kind.toMedium->Add(this, kind.op, [this, which] { LoadBanner(which); });
    if (tier == EcpmTier::Medium)
        kind.toLow->Add(this, kind.op, [this, which] { LoadBanner(which); });
    // For kinds that don't replace, the earlier view isn't destroyed here; it stays in
    // bannerViews_ until OnDestroy.
    if (kind.replacesView && *kind.views[t]) (*kind.views[t])->Destroy();
    auto view = AdBannerView::Create(kind.ids[t], kind.size, kind.position);
    *kind.views[t] = view;
    bannerViews_.push_back(view);  // a view still loading stays ours when a later one replaces it
    // BindBannerEvents finds the view through the manager's member, so the new view must be stored
    // first, and the handlers must be on it before LoadAd can report.
    CallBind(kind.bind[t]);        // the tier's own bind operation
    view->LoadAd(AdRequest::Builder().Build());
    // Keeps the banner off the screen however soon it loads; ShowBanner makes it visible.
    view->Hide();
}

// Brings up the current tier's view at the given position. A missing view is requested only at
// Low, and as a load leaves its view hidden, another show is needed to see it.
void AdmobAdsManager::ShowBanner(BannerKind which, AdPosition pos) {
    Banner kind = KindOf(which);
    // Done before the start-up tests, so the small banner is hidden even when the show then
    // returns early.
    if (kind.facadeHideFirst) hideSmallBanner();
    try {
        if (!isAdmobInitialized || !isAdmobBannerInitialized) return;
        int t = TierOf(kind.flags);
        if (t < 0) return;
        auto tier = static_cast<EcpmTier>(t);
        Logging::Log("QV >> Admob:" + kind.code + ":ShowCall" + kSuffix[t]);
        Send(Value(static_cast<int>(GA::ShowSmallBanner_H_Ecpm), which, tier));
        // Tests that a view exists, not that its ad has loaded.
        if (auto& view = *kind.views[t]) {
            Logging::Log(t == 0 ? kind.willDisplayHigh
                                : "QV >> Admob:" + kind.code + ":WillDisplay" + kSuffix[t]);
            view->Hide();
            view->Show();
            // Replaces the position the view was created with, so one view can serve callers that
            // want it in different places.
            view->SetPosition(pos);
        } else if (tier == EcpmTier::Low) {
            // High and Medium without a view end here with no request and no further log line.
            if (!kind.lowMissing.empty()) Logging::Log(kind.lowMissing);
            LoadBanner(which);
        }
    } catch (const std::exception& e) {
        // Exceptions derived from std::exception end as a log line, so a failing banner doesn't
        // interrupt its caller.
        Debug::Log(kind.errorPrefix + e.what());
    }
}

// Hides views without destroying them, so a later show can bring them back. The loaded flag and
// the tier don't change.
void AdmobAdsManager::HideBanner(BannerKind which) {
    Banner kind = KindOf(which);
    // A view left visible at another tier isn't touched for such a kind; the others hide the views
    // of the three tiers below.
    if (kind.hidesCurrentOnly) {
        int t = TierOf(kind.flags);
        if (t >= 0 && *kind.views[t]) {
            Logging::Log("QV >> Admob:" + kind.code + ":Hide");
            (*kind.views[t])->Hide();
        }
        return;
    }
    for (auto* view : kind.views)
        if (*view) {
            Logging::Log("QV >> Admob:" + kind.code + ":Hide");
            (*view)->Hide();
        }
}

// The handlers each bind operation attaches, by kind and tier.
struct AdmobAdsManager::BannerHandlers {
    void (AdmobAdsManager::*loaded)();
    void (AdmobAdsManager::*failed)(const AdError&);
    void (AdmobAdsManager::*opened)();
    void (AdmobAdsManager::*closed)();
    // BindBannerEvents leaves that event without a handler when this is null.
    void (AdmobAdsManager::*paid)(const AdValue&);  // null: the kind ignores the paid event
};

const AdmobAdsManager::BannerHandlers& AdmobAdsManager::HandlersOf(BannerKind kind, EcpmTier tier) {
    // Built once and shared. Rows follow BannerKind and columns EcpmTier, so a change in either
    // enum's order would bind the handlers of another banner without a compile error.
    static const BannerHandlers handlers[4][3] = {
        {{&AdmobAdsManager::SmallBanner_HandleOnAdLoaded,
          &AdmobAdsManager::SmallBanner_HandleOnAdFailedToLoad,
          &AdmobAdsManager::SmallBanner_HandleOnAdOpened,
          &AdmobAdsManager::SmallBanner_HandleOnAdClosed, nullptr},
         {&AdmobAdsManager::SmallBanner_HandleOnAdLoaded2,
          &AdmobAdsManager::SmallBanner_HandleOnAdFailedToLoad2,
          &AdmobAdsManager::SmallBanner_HandleOnAdOpened2,
          &AdmobAdsManager::SmallBanner_HandleOnAdClosed2, nullptr},
         {&AdmobAdsManager::SmallBanner_HandleOnAdLoaded3,
          &AdmobAdsManager::SmallBanner_HandleOnAdFailedToLoad3,
          &AdmobAdsManager::SmallBanner_HandleOnAdOpened3,
          &AdmobAdsManager::SmallBanner_HandleOnAdClosed3, nullptr}},
        {{&AdmobAdsManager::HandleAdLoaded, &AdmobAdsManager::HandleAdFailedToLoad,
          &AdmobAdsManager::HandleAdOpened, &AdmobAdsManager::HandleAdClosed,
          &AdmobAdsManager::HandleAdLeftApplication},
         {&AdmobAdsManager::HandleAdLoaded2, &AdmobAdsManager::HandleAdFailedToLoad2,
          &AdmobAdsManager::HandleAdOpened2, &AdmobAdsManager::HandleAdClosed2,
          &AdmobAdsManager::HandleAdLeftApplication2},
         {&AdmobAdsManager::HandleAdLoaded3, &AdmobAdsManager::HandleAdFailedToLoad3,
          &AdmobAdsManager::HandleAdOpened3, &AdmobAdsManager::HandleAdClosed3,
          &AdmobAdsManager::HandleAdLeftApplication3}},
        {{&AdmobAdsManager::SmartBanner_HandleAdLoaded,
          &AdmobAdsManager::SmartBanner_HandleAdFailedToLoad,
          &AdmobAdsManager::SmartBanner_HandleAdOpened,
          &AdmobAdsManager::SmartBanner_HandleAdClosed,
          &AdmobAdsManager::SmartBanner_HandleAdLeftApplication},
         {&AdmobAdsManager::SmartBanner_HandleAdLoaded2,
          &AdmobAdsManager::SmartBanner_HandleAdFailedToLoad2,
          &AdmobAdsManager::SmartBanner_HandleAdOpened2,
          &AdmobAdsManager::SmartBanner_HandleAdClosed2,
          &AdmobAdsManager::SmartBanner_HandleAdLeftApplication2},
         {&AdmobAdsManager::SmartBanner_HandleAdLoaded3,
          &AdmobAdsManager::SmartBanner_HandleAdFailedToLoad3,
          &AdmobAdsManager::SmartBanner_HandleAdOpened3,
          &AdmobAdsManager::SmartBanner_HandleAdClosed3,
          &AdmobAdsManager::SmartBanner_HandleAdLeftApplication3}},
        {{&AdmobAdsManager::MediumBanner_HandleOnAdLoaded,
          &AdmobAdsManager::MediumBanner_HandleOnAdFailedToLoad,
          &AdmobAdsManager::MediumBanner_HandleOnAdOpened,
          &AdmobAdsManager::MediumBanner_HandleOnAdClosed, nullptr},
         {&AdmobAdsManager::MediumBanner_HandleOnAdLoaded2,
          &AdmobAdsManager::MediumBanner_HandleOnAdFailedToLoad2,
          &AdmobAdsManager::MediumBanner_HandleOnAdOpened2,
          &AdmobAdsManager::MediumBanner_HandleOnAdClosed2, nullptr},
         {&AdmobAdsManager::MediumBanner_HandleOnAdLoaded3,
          &AdmobAdsManager::MediumBanner_HandleOnAdFailedToLoad3,
          &AdmobAdsManager::MediumBanner_HandleOnAdOpened3,
          &AdmobAdsManager::MediumBanner_HandleOnAdClosed3, nullptr}}};
    return handlers[kind][Index(tier)];
}

// Attaches the manager's handlers to the view now stored for this kind and tier, so it has to
// follow the creation of that view and come before its request.
void AdmobAdsManager::BindBannerEvents(BannerKind which, EcpmTier tier) {
    // The Banner is a temporary, but the reference leads to the manager's shared pointer and stays
    // valid after this line.
    const std::shared_ptr<AdBannerView>& view = *KindOf(which).views[Index(tier)];
    if (!view) return;  // nothing created at this tier yet
    const BannerHandlers& h = HandlersOf(which, tier);
    // The member pointer is copied into the lambda; the handler then depends on the manager alone.
    view->OnAdLoaded += [this, f = h.loaded] { (this->*f)(); };
    view->OnAdFailedToLoad += [this, f = h.failed](const AdError& error) { (this->*f)(error); };
    view->OnAdOpening += [this, f = h.opened] { (this->*f)(); };
    view->OnAdClosed += [this, f = h.closed] { (this->*f)(); };
    if (h.paid)
        view->OnPaidEvent += [this, f = h.paid](const AdValue& value) { (this->*f)(value); };
}

// The three Post methods move a banner's event to the update queue, where the tier flags are
// tested and changed. The test thus sees the flags as they are when the task runs, not when the
// event came in.
void AdmobAdsManager::PostBannerLoaded(BannerKind which, EcpmTier tier) {
    MobileAdsEventExecutor::ExecuteInUpdate([this, which, tier] { BannerLoaded(which, tier); });
}

void AdmobAdsManager::PostBannerFailed(BannerKind which, EcpmTier tier, const AdError& error) {
    // Takes the text out of the error now, as the reference may not be valid when the task runs.
    MobileAdsEventExecutor::ExecuteInUpdate(
        [this, which, tier, text = error.GetMessage()] { BannerFailed(which, tier, text); });
}

void AdmobAdsManager::PostBannerStep(BannerKind which, EcpmTier tier, BannerStep step) {
    MobileAdsEventExecutor::ExecuteInUpdate(
        [this, which, tier, step] { BannerEvent(which, tier, step); });
}

// Marks the kind loaded, which makes LoadBanner return from then on, and ends the fallback
// subscription. It doesn't show the view.
void AdmobAdsManager::BannerLoaded(BannerKind which, EcpmTier tier) {
    Banner kind = KindOf(which);
    int t = Index(tier);
    // The view of a tier that is no longer current may still report; its result must not mark the
    // present request as loaded.
    if (!*kind.flags[t]) return;
    *kind.status = AdLoadingStatus::Loaded;
    Logging::Log(kind.lines[1][t] ? kind.lines[1][t]
                                  : "QV >> Admob:" + kind.code + ":Loaded" + kSuffix[t]);
    Send(Value(static_cast<int>(GA::SmallBannerLoaded_H_Ecpm), which, tier));
    if (tier == EcpmTier::High) kind.toMedium->Remove(this, kind.op);
    if (tier == EcpmTier::Medium) kind.toLow->Remove(this, kind.op);
    *kind.loaded = true;
}

// Steps the kind down a tier and requests again. The flags go from High to Medium to Low, and a
// failure at Low leaves Low current without a new request.
void AdmobAdsManager::BannerFailed(BannerKind which, EcpmTier tier, const std::string& error) {
    Banner kind = KindOf(which);
    int t = Index(tier);
    if (!*kind.flags[t]) return;
    *kind.status = kind.afterFailure;
    // Written with the tier that failed, before the flags move on.
    Logging::Log("QV >> Admob:" + kind.code + ":NoInventory" + kSuffix[t] + " :: " + error);
    Send(Value(static_cast<int>(GA::SmallBannerNoInventory_H_Ecpm), which, tier));
    *kind.loaded = false;
    // The loaded flag has been cleared by now, also for a banner that had loaded earlier;
    // otherwise the load run by Raise would return at its first test.
    if (tier == EcpmTier::High) {
        *kind.flags[0] = false;
        *kind.flags[1] = true;
        if (kind.toMedium->Count() > 0) kind.toMedium->Raise();
    } else if (tier == EcpmTier::Medium) {
        *kind.flags[0] = *kind.flags[1] = false;
        *kind.flags[2] = true;
        // The flags already say Low, so the load called from here requests the Low id and
        // subscribes to nothing further.
        if (kind.toLow->Count() > 0) kind.toLow->Raise();
    }
}

// Logs and counts an opening, a close or a click of the current tier's banner. Neither the status
// nor the loaded flag changes, so the view remains usable.
void AdmobAdsManager::BannerEvent(BannerKind which, EcpmTier tier, BannerStep step) {
    Banner kind = KindOf(which);
    int t = Index(tier);
    if (!*kind.flags[t]) return;
    switch (step) {
        case BannerStep::Opening:
            Logging::Log(kind.lines[2][t] ? kind.lines[2][t]
                                          : "QV >> Admob:" + kind.code + ":Displayed" + kSuffix[t]);
            Send(Value(static_cast<int>(GA::SmallBannerDisplayed_H_Ecpm), which, tier));
            break;
        case BannerStep::Closed:
            Logging::Log(kind.closedLine.empty()
                             ? "QV >> Admob:" + kind.code + ":Closed" + kSuffix[t]
                             : kind.closedLine);
            Send(Value(static_cast<int>(GA::SmallBannerClosed_H_Ecpm), which, tier));
            break;
        case BannerStep::Clicked:
            Logging::Log("QV >> Admob:" + kind.code + ":Clicked");
            // Clicks are counted per kind and not per tier, so the kind alone is added: kind 3
            // gives the third value after SmallBannerClicked.
            Send(static_cast<GA>(static_cast<int>(GA::SmallBannerClicked) + which));
            break;
    }
    // A banner that can be opened, closed or clicked needs no fallback, so a subscription that is
    // still there is taken off after any of the three steps.
    if (tier == EcpmTier::High) kind.toMedium->Remove(this, kind.op);
    if (tier == EcpmTier::Medium) kind.toLow->Remove(this, kind.op);
}
