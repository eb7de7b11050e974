#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "ads/AdsFixture.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/Screen.h"
#include "platform/services/SystemInfo.h"
#include "scenes/SceneKit.h"
#include "state/Constantss.h"

namespace {

using Strings = std::vector<std::string>;
using M = AdmobAdsManager;

const char* const kAnalytics = "Game analytics: initialised";
const char* const kHighLine = "load interstial high---------------------------------";
const char* const kMediumLine = "load interstial meidium---------------------------------";
const char* const kLowLine = "load interstial low------------------------------------";

class AdmobAdsManagerTest : public AdsFixture {};

// The start-up as a whole, on both sides of the memory gate: at 1024 MB the
// banners are not requested, but the rewarded video still is.
TEST_F(AdmobAdsManagerTest, StartUpOnBothSidesOfTheMemoryGate) {
    const Strings start = {
        "event Is:: Admob_Initializing",      "QV >> Admob:Initialized",
        "event Is:: Admob_Initialized",       "QV >> Adapter: MobileAds is initialized.",
        "QV >> Admob:rad:LoadRequest_H_Ecpm", "event Is:: Admob_rAd_Request_H_Ecpm"};
    struct Case {
        int memoryMb;
        AdType status;
        Strings lines;
    } cases[] = {
        {1024,
         AdType::NOAds,
         {"QV >> System Memory is less than or equal to 1024, Not Showing Ads", kAnalytics}},
        {1025, AdType::Ads, {"QV >> System Memory is greater than 1024, Showing Ads", kAnalytics}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.memoryMb);
        TearDown();
        SetUp();
        SystemInfo::SetSystemMemorySize(c.memoryMb);
        Create();
        RunFor(1);
        Strings want = c.lines;
        want.insert(want.end(), start.begin(), start.end());
        if (c.status == AdType::Ads)
            want.insert(want.end(), {"QV >> Admob:smallBanner:LoadRequest_H_Ecpm",
                                     "event Is:: Admob_SB_Request_H_Ecpm",
                                     "QV >> Admob:mediumBanner:LoadRequest_H_Ecpm",
                                     "event Is:: Admob_MB_Request_H_Ecpm"});
        want.insert(want.end(),
                    {"QV >> Admob:rad:Loaded_H_Ecpm", "event Is:: Admob_rAd_Loaded_H_Ecpm"});
        if (c.status == AdType::Ads)
            want.insert(
                want.end(),
                {"QV >> Admob:smallBanner:Loaded_H_Ecpm", "event Is:: Admob_SB_Loaded_H_Ecpm",
                 "QV >> Admob:mediumBanner:Loaded_H_Ecpm", "event Is:: Admob_MB_Loaded_H_Ecpm"});
        EXPECT_EQ(Lines(), want);
        EXPECT_EQ(M::adsStatus, c.status);
        EXPECT_EQ(M::rAdStatus, AdLoadingStatus::Loaded);
        EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::NeverSleep);
        EXPECT_EQ(manager->ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM,
                  "hunt-sample~test/interstitial/high");

        Debug::ClearCaptured();
        manager->LoadInterstitial();  // the gate stops it at 1024
        EXPECT_EQ(Lines().size(), c.status == AdType::Ads ? 3u : 0u);
    }
}

// Only the network's own adapter makes the manager ready: without it nothing
// is requested but the banners, and nothing is shown.
TEST_F(AdmobAdsManagerTest, WithoutTheNetworksOwnAdapterNoAdIsRequestedOrShown) {
    Network(R"({"initialization": {"delay": 0, "adapters": [
        {"name": "MobileAds", "ready": false, "description": "Timeout"},
        {"name": "sim.OtherNetworkAdapter", "ready": true, "description": "Ready"}]}})");
    Create();
    RunFor(1);
    Debug::ClearCaptured();
    manager->LoadInterstitial();
    manager->LoadRewardedVideo();
    manager->ShowInterstitial();
    RunFor(1);
    EXPECT_EQ(Lines(), Strings{});
    EXPECT_FALSE(manager->isAdmobInitialized);
    EXPECT_FALSE(manager->isAdmobBannerInitialized);
    EXPECT_EQ(M::iAdStatus, AdLoadingStatus::NotLoaded);
    EXPECT_EQ(M::rAdStatus, AdLoadingStatus::NotLoaded);
    EXPECT_EQ(AdFullScreen::OnShow(), nullptr);
}

TEST_F(AdmobAdsManagerTest, AdaptersAreReportedInNameOrderAndOnlyMobileAdsCounts) {
    Network(R"({"initialization": {"delay": 0, "adapters": [
        {"name": "MobileAds", "ready": false, "description": "Timeout"},
        {"name": "sim.OtherNetworkAdapter", "ready": true, "description": "Ready"}]}})");
    Create();
    RunFor(1);
    EXPECT_EQ(
        Lines(),
        (Strings{"QV >> System Memory is greater than 1024, Showing Ads", kAnalytics,
                 "event Is:: Admob_Initializing", "QV >> Admob:Initialized",
                 "event Is:: Admob_Initialized", "QV >> Adapter: Timeout not ready.Name=MobileAds",
                 "event Is:: Admob_Adapters_NotInitialized",
                 "QV >> Adapter: sim.OtherNetworkAdapter is initialized.",
                 "QV >> Admob:smallBanner:LoadRequest_H_Ecpm", "event Is:: Admob_SB_Request_H_Ecpm",
                 "QV >> Admob:mediumBanner:LoadRequest_H_Ecpm",
                 "event Is:: Admob_MB_Request_H_Ecpm", "QV >> Admob:smallBanner:Loaded_H_Ecpm",
                 "event Is:: Admob_SB_Loaded_H_Ecpm", "QV >> Admob:mediumBanner:Loaded_H_Ecpm",
                 "event Is:: Admob_MB_Loaded_H_Ecpm"}));
}

TEST_F(AdmobAdsManagerTest, MediationAdapterConsentAcceptsOnlyTheNetworksOwnNames) {
    Create();
    for (const char* name : {"sim.OtherNetworkAdapter", "mobileads", ""}) {
        manager->MediationAdapterConsent(name);
        EXPECT_FALSE(manager->isAdmobInitialized) << name;
    }
    for (const char* name : {"com.sim.MobileAds", "ExampleClassAdapter"}) {
        manager->isAdmobInitialized = manager->isAdmobBannerInitialized = false;
        manager->MediationAdapterConsent(name);
        EXPECT_TRUE(manager->isAdmobInitialized && manager->isAdmobBannerInitialized) << name;
    }
}

// The walk: High fails, Medium fails, Low loads; the three requests in order,
// each straight after the failure before it, and the show takes the Low ad.
TEST_F(AdmobAdsManagerTest, HighFailsMediumFailsLowLoads) {
    Network(R"({"formats": {"interstitial": {"high": {"sequence": ["No fill."]},
                                             "medium": {"sequence": ["Timeout"]}}}})");
    Ready();
    manager->LoadInterstitial();
    EXPECT_EQ(M::iAdStatus, AdLoadingStatus::Loading);
    RunFor(1);
    EXPECT_EQ(
        Lines(),
        (Strings{"QV >> Admob:iad:LoadRequest_H_Ecpm", kHighLine,
                 "event Is:: Admob_iAd_Request_H_Ecpm",
                 "QV >> Admob:iad:NoInventory_H_Ecpm :: No fill.",
                 "event Is:: Admob_iAd_NoInventory_H_Ecpm", "QV >> Admob:iad:LoadRequest_M_Ecpm",
                 kMediumLine, "event Is:: Admob_iAd_Request_M_Ecpm",
                 "QV >> Admob:iad:NoInventory_M_Ecpm :: Timeout",
                 "event Is:: Admob_iAd_NoInventory_M_Ecpm", "QV >> Admob:iad:LoadRequest_L_Ecpm",
                 kLowLine, "event Is:: Admob_iAd_Request_L_Ecpm", "QV >> Admob:iad:Loaded_L_Ecpm",
                 "event Is:: Admob_iAd_Loaded_L_Ecpm"}));
    EXPECT_EQ(M::iAdStatus, AdLoadingStatus::Loaded);
    EXPECT_TRUE(!M::Interstitial_High && !M::Interstitial_Medium && M::Interstitial_Low);
    EXPECT_TRUE(manager->IsInterstitialAdReady());

    Debug::ClearCaptured();
    manager->ShowInterstitial();
    Step(2);
    EXPECT_EQ(AdFullScreen::OnShow(), manager->interstitial3);
    EXPECT_EQ(
        Lines(),
        (Strings{"QV >> Admob:iad:ShowCall_L_Ecmp", "event Is:: Admob_iAd_ShowCall_L_Ecpm",
                 "QV >> Admob:iad:WillDisplay", "event Is:: Admob_iAd_WillDisplay_L_Ecpm",
                 "event Is:: Admob_iAd_Displayed_L_Ecpm", "QV >> Admob:iad:Displayed_L_Ecpm"}));
    EXPECT_TRUE(Constantss::isAdPlaying);
}

// Guards: a request while one is loading is dropped, and so is every request
// with the remote switch at "0" (banners still load).
TEST_F(AdmobAdsManagerTest, ARequestWhileLoadingIsDropped) {
    Ready();
    manager->LoadInterstitial();
    manager->LoadInterstitial();
    EXPECT_EQ(Lines(), (Strings{"QV >> Admob:iad:LoadRequest_H_Ecpm", kHighLine,
                                "event Is:: Admob_iAd_Request_H_Ecpm"}));
    EXPECT_EQ(M::mediumECPM.Count(), 1u);
}

TEST_F(AdmobAdsManagerTest, TheRemoteSwitchAtZeroStopsAllButBanners) {
    Constantss::adsRemoteConfigStatus = "0";
    Create();
    RunFor(1);
    manager->LoadInterstitial();
    manager->LoadRewardedVideo();
    Strings requests;
    for (auto& line : Lines())
        if (line.find("LoadRequest") != std::string::npos) requests.push_back(line);
    EXPECT_EQ(requests, (Strings{"QV >> Admob:smallBanner:LoadRequest_H_Ecpm",
                                 "QV >> Admob:mediumBanner:LoadRequest_H_Ecpm"}));
    EXPECT_EQ(M::rAdStatus, AdLoadingStatus::NotLoaded);
    EXPECT_EQ(M::iAdStatus, AdLoadingStatus::NotLoaded);
}

TEST_F(AdmobAdsManagerTest, OfflineNothingIsRequestedAndNothingChanges) {
    Application::reachabilityOverride = NetworkReachability::NotReachable;
    Create();
    RunFor(1);
    manager->isAdmobInitialized = true;
    Debug::ClearCaptured();
    manager->LoadInterstitial();
    manager->LoadRewardedVideo();
    manager->LoadSmallBanner();
    EXPECT_EQ(Lines(), Strings{});
    EXPECT_EQ(M::mediumECPM.Count() + M::RewardVideoMediumECPM.Count(), 0u);
}

// Two entries on the to-Medium event (the first High request never loaded, so
// its subscription stayed): the High failure issues one Medium request, the
// second run stopping at the Loading guard. The High object, requested twice,
// runs its failure handler twice; the second run finds High clear and does
// nothing.
TEST_F(AdmobAdsManagerTest, TwoSubscriptionEntriesRaiseOneRequest) {
    Network(R"({"formats": {"interstitial": {"high": {"sequence": ["No fill."]}}}})");
    Ready();
    manager->LoadInterstitial();
    RunFor(1);
    manager->ShowInterstitial();
    Step(2);
    ASSERT_TRUE(AdFullScreen::CloseOnShow());
    Step(2);
    ASSERT_TRUE(M::Interstitial_High);
    EXPECT_EQ(M::mediumECPM.Count(), 1u);
    manager->LoadInterstitial();
    EXPECT_EQ(M::mediumECPM.Count(), 2u);
    Debug::ClearCaptured();
    RunFor(1);
    EXPECT_EQ(
        Lines(),
        (Strings{"QV >> Admob:iad:NoInventory_H_Ecpm :: No fill.",
                 "event Is:: Admob_iAd_NoInventory_H_Ecpm", "QV >> Admob:iad:LoadRequest_M_Ecpm",
                 kMediumLine, "event Is:: Admob_iAd_Request_M_Ecpm",
                 "QV >> Admob:iad:Loaded_M_Ecpm", "event Is:: Admob_iAd_Loaded_M_Ecpm"}));
    EXPECT_EQ(M::iAdStatus, AdLoadingStatus::Loaded);
}

// An answer for a tier the walk has left (here moved on by hand while the High
// request was out) changes nothing: no line, no status, no unsubscription.
TEST_F(AdmobAdsManagerTest, AnEventForATierAlreadyLeftChangesNothing) {
    for (const char* answer : {"fill", "No fill."}) {
        SCOPED_TRACE(answer);
        TearDown();
        SetUp();
        Network(std::string(R"({"formats": {"interstitial": {"high": {"sequence": [")") + answer +
                R"("]}}}})");
        Ready();
        manager->LoadInterstitial();
        M::Interstitial_High = false;
        M::Interstitial_Medium = true;
        Debug::ClearCaptured();
        RunFor(1);
        EXPECT_EQ(Lines(), Strings{});
        EXPECT_EQ(M::iAdStatus, AdLoadingStatus::Loading);
        EXPECT_EQ(M::mediumECPM.Count(), 1u);
        EXPECT_TRUE(M::Interstitial_Medium && !M::Interstitial_Low);
    }
}

// The close replaces the closed tier's object; an event the old one still owed
// never reaches the manager, nor does any event once the manager is gone.
TEST_F(AdmobAdsManagerTest, EventsOfADestroyedObjectOrAGoneManagerAreDropped) {
    Ready();
    manager->LoadInterstitial();
    RunFor(1);
    auto old = manager->interstitial;
    manager->ShowInterstitial();
    Step(2);
    AdFullScreen::ClickOnShow();
    AdFullScreen::CloseOnShow();
    Step(1);  // the close is raised on the SDK thread; its work waits a frame
    Debug::ClearCaptured();
    Step(2);
    EXPECT_EQ(Lines(),
              (Strings{"event Is:: Admob_iAd_Closed_H_Ecpm", "QV >> Admob:iad:Closed_H_Ecpm"}));
    EXPECT_NE(manager->interstitial, old);
    EXPECT_TRUE(old->IsDestroyed());

    manager->LoadInterstitial();
    manager->LoadRewardedVideo();  // loaded already: nothing
    Debug::ClearCaptured();
    GameObject::Destroy(manager->gameObject());
    RunFor(1);
    EXPECT_EQ(Lines(), Strings{});
    EXPECT_EQ(M::mediumECPM.Count(), 0u);
    EXPECT_EQ(M::iAdStatus, AdLoadingStatus::Loading);
}

// A rewarded object a close let go of may still owe an answer (here the second
// close of a doubled Low attachment replaced an object whose request was out);
// once the manager is gone, that answer reaches nothing.
TEST_F(AdmobAdsManagerTest, AnObjectACloseLetGoNeverReachesAGoneManager) {
    Network(R"({"formats": {"rewarded": {"high": {"sequence": ["No fill."]},
                "medium": {"sequence": ["No fill."]}, "low": {"sequence": ["No fill.", "fill"]}}}})");
    Ready();
    manager->LoadRewardedVideo();
    RunFor(1);
    manager->ShowRewardedVideo({});
    Step(2);
    ASSERT_TRUE(AdFullScreen::CloseOnShow());
    Step(2);
    ASSERT_EQ(M::rAdStatus, AdLoadingStatus::Loading);  // two requests out, one let go
    GameObject::Destroy(manager->gameObject());
    Step();
    Debug::ClearCaptured();
    RunFor(1);
    EXPECT_EQ(Lines(), Strings{});
}

}  // namespace
