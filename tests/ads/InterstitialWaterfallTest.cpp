#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "ads/AdsFixture.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/SystemInfo.h"
#include "scenes/SceneKit.h"
#include "state/Constantss.h"
#include "support/WorldFixture.h"

namespace {

using Strings = std::vector<std::string>;
using M = AdmobAdsManager;

class InterstitialWaterfallTest : public AdsFixture {
  protected:
    void Ready(const std::string& network = "{}") {
        Network(network);
        AdsFixture::Ready();
    }
    static void InterstitialTier(EcpmTier tier) {
        M::Interstitial_High = tier == EcpmTier::High;
        M::Interstitial_Medium = tier == EcpmTier::Medium;
        M::Interstitial_Low = tier == EcpmTier::Low;
    }
    // Shows what is loaded and lets the user close it.
    void ShowAndClose() {
        manager->ShowInterstitial();
        Step(2);
        AdFullScreen::CloseOnShow();
        Step(2);
    }
};

// Every row of the handler table with its tier's flag set: a request, its fill,
// the show and the close at each tier; the close replaces that tier's object and
// returns the walk to High.
TEST_F(InterstitialWaterfallTest, LoadedOpeningAndClosedAtEachTier) {
    struct Case {
        EcpmTier tier;
        Strings lines;
    } cases[] = {
        {EcpmTier::High,
         {"QV >> Admob:iad:LoadRequest_H_Ecpm",
          "load interstial high---------------------------------",
          "event Is:: Admob_iAd_Request_H_Ecpm", "QV >> Admob:iad:Loaded_H_Ecpm",
          "event Is:: Admob_iAd_Loaded_H_Ecpm", "QV >> Admob:iad:ShowCall_H_Ecpm",
          "event Is:: Admob_iAd_ShowCall_H_Ecpm", "QV >> Admob:iad:WillDisplay",
          "event Is:: Admob_iAd_WillDisplay_H_Ecpm", "event Is:: Admob_iAd_Displayed_H_Ecpm",
          "QV >> Admob:iad:Displayed_H_Ecpm", "event Is:: Admob_iAd_Closed_H_Ecpm",
          "QV >> Admob:iad:Closed_H_Ecpm"}},
        {EcpmTier::Medium,
         {"QV >> Admob:iad:LoadRequest_M_Ecpm",
          "load interstial meidium---------------------------------",
          "event Is:: Admob_iAd_Request_M_Ecpm", "QV >> Admob:iad:Loaded_M_Ecpm",
          "event Is:: Admob_iAd_Loaded_M_Ecpm", "QV >> Admob:iad:ShowCall_M_Ecmp",
          "event Is:: Admob_iAd_ShowCall_M_Ecpm", "QV >> Admob:iad:WillDisplay_M_Ecpm",
          "event Is:: Admob_iAd_WillDisplay_M_Ecpm", "event Is:: Admob_iAd_Displayed_M_Ecpm",
          "QV >> Admob:iad:Displayed_M_Ecpm", "event Is:: Admob_iAd_Closed_M_Ecpm",
          "QV >> Admob:iad:Closed_M_Ecpm"}},
        {EcpmTier::Low,
         {"QV >> Admob:iad:LoadRequest_L_Ecpm",
          "load interstial low------------------------------------",
          "event Is:: Admob_iAd_Request_L_Ecpm", "QV >> Admob:iad:Loaded_L_Ecpm",
          "event Is:: Admob_iAd_Loaded_L_Ecpm", "QV >> Admob:iad:ShowCall_L_Ecmp",
          "event Is:: Admob_iAd_ShowCall_L_Ecpm", "QV >> Admob:iad:WillDisplay",
          "event Is:: Admob_iAd_WillDisplay_L_Ecpm", "event Is:: Admob_iAd_Displayed_L_Ecpm",
          "QV >> Admob:iad:Displayed_L_Ecpm", "event Is:: Admob_iAd_Closed_L_Ecpm",
          "QV >> Admob:iad:Closed_L_Ecpm"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tier));
        TearDown();
        SetUp();
        Ready();
        InterstitialTier(c.tier);
        manager->LoadInterstitial();
        RunFor(1);
        auto shown = manager->interstitial, shown2 = manager->interstitial2,
             shown3 = manager->interstitial3;
        manager->ShowInterstitial();
        Step(2);
        EXPECT_TRUE(Constantss::isAdPlaying);
        EXPECT_EQ(M::iAdStatus, AdLoadingStatus::NotLoaded);
        AdFullScreen::CloseOnShow();
        Step(2);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_FALSE(Constantss::isAdPlaying);
        EXPECT_TRUE(M::Interstitial_High && !M::Interstitial_Medium && !M::Interstitial_Low);
        EXPECT_EQ(M::mediumECPM.Count() + M::lowEcpm.Count(), 0u);
        // Only the closed tier's object is new, and it has no handlers yet.
        EXPECT_EQ(manager->interstitial != shown, c.tier == EcpmTier::High);
        EXPECT_EQ(manager->interstitial2 != shown2, c.tier == EcpmTier::Medium);
        EXPECT_EQ(manager->interstitial3 != shown3, c.tier == EcpmTier::Low);
        EXPECT_EQ(manager->interstitial->OnAdLoaded.Count() +
                      manager->interstitial2->OnAdLoaded.Count() +
                      manager->interstitial3->OnAdLoaded.Count(),
                  0u);
    }
}

// The opening and closed rows when the walk has left their tier: opening still
// clears the status and marks the ad playing; closed still sends its value,
// clears both, and does nothing more (no object replaced, no line, no return).
TEST_F(InterstitialWaterfallTest, OpeningAndClosedForATierTheWalkHasLeft) {
    for (EcpmTier tier : {EcpmTier::High, EcpmTier::Medium}) {
        SCOPED_TRACE(static_cast<int>(tier));
        TearDown();
        SetUp();
        Ready();
        InterstitialTier(tier);
        manager->LoadInterstitial();
        RunFor(1);
        auto object = tier == EcpmTier::High ? manager->interstitial : manager->interstitial2;
        manager->ShowInterstitial();
        InterstitialTier(EcpmTier::Low);
        Debug::ClearCaptured();
        Step(2);
        EXPECT_EQ(Lines(), Strings{});
        EXPECT_TRUE(Constantss::isAdPlaying);
        EXPECT_EQ(M::iAdStatus, AdLoadingStatus::NotLoaded);
        AdFullScreen::CloseOnShow();
        Step(2);
        EXPECT_EQ(Lines(), Strings{tier == EcpmTier::High ? "event Is:: Admob_iAd_Closed_H_Ecpm"
                                                          : "event Is:: Admob_iAd_Closed_M_Ecpm"});
        EXPECT_FALSE(Constantss::isAdPlaying);
        EXPECT_EQ(tier == EcpmTier::High ? manager->interstitial : manager->interstitial2, object);
        EXPECT_TRUE(M::Interstitial_Low);
    }
}

// All three tiers fail: the status rests at NoInventory, the walk is back at
// High with nothing pending, and a show only logs the High show call.
TEST_F(InterstitialWaterfallTest, AllThreeTiersFail) {
    Ready(R"({"formats": {"interstitial": {"high": {"sequence": ["No fill."]},
        "medium": {"sequence": ["No fill."]}, "low": {"sequence": ["Network error"]}}}})");
    manager->LoadInterstitial();
    RunFor(1);
    Strings lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    Strings tail(lines.end() - 2, lines.end());
    EXPECT_EQ(tail, (Strings{"QV >> Admob:iad:NoInventory_L_Ecpm :: Network error",
                             "event Is:: Admob_iAd_NoInventory_L_Ecpm"}));
    EXPECT_EQ(M::iAdStatus, AdLoadingStatus::NoInventory);
    EXPECT_TRUE(M::Interstitial_High && !M::Interstitial_Medium && !M::Interstitial_Low);
    Debug::ClearCaptured();
    manager->ShowInterstitial();
    RunFor(1);
    EXPECT_EQ(Lines(),
              (Strings{"QV >> Admob:iad:ShowCall_H_Ecpm", "event Is:: Admob_iAd_ShowCall_H_Ecpm"}));
}

// Offline, the show call is logged as offline and the loaded ad still shows.
TEST_F(InterstitialWaterfallTest, TheOfflineShowStillShowsTheLoadedAd) {
    Ready();
    manager->LoadInterstitial();
    RunFor(1);
    Application::reachabilityOverride = NetworkReachability::NotReachable;
    Debug::ClearCaptured();
    manager->ShowInterstitial();
    Step(2);
    EXPECT_EQ(
        Lines(),
        (Strings{"QV >> Admob:iad:ShowCall:Offline", "QV >> Admob_iad_ShowCall_Offline",
                 "QV >> Admob:iad:WillDisplay", "event Is:: Admob_iAd_WillDisplay_H_Ecpm",
                 "event Is:: Admob_iAd_Displayed_H_Ecpm", "QV >> Admob:iad:Displayed_H_Ecpm"}));
    EXPECT_EQ(AdFullScreen::OnShow(), manager->interstitial);
}

// The video never returns to High: High fails, Medium fills, show and close,
// and the next request goes to the Medium unit again, on the object the close
// made, which carries the Medium handlers already (so they run twice).
TEST_F(InterstitialWaterfallTest, TheVideoStaysAtTheTierItReached) {
    Ready(R"({"formats": {"interstitial": {"high": {"sequence": ["No fill."]}}}})");
    manager->LoadVideo();
    RunFor(1);
    manager->ShowVideo();
    Step(2);
    AdFullScreen::CloseOnShow();
    Step(2);
    EXPECT_EQ(
        Lines(),
        (Strings{"QV >> Admob:vad:LoadRequest_H_ECPM", "event Is:: Admob_vAd_Request_H_Ecpm",
                 "QV >> Admob:vad:NoInventory :: No fill.",
                 "event Is:: Admob_vAd_NoInventory_H_Ecpm", "QV >> Admob:vad:LoadRequest_M_ECPM",
                 "event Is:: Admob_vAd_Request_M_Ecpm", "QV >> Admob:vad:Loaded",
                 "event Is:: Admob_vAd_Loaded_M_ECPM", "QV >> Admob:vad:ShowCall_M_Ecpm",
                 "event Is:: Admob_vAd_ShowCall_M_Ecpm", "QV >> Admob:vad:WillDisplay_M_Ecpm",
                 "event Is:: Admob_vAd_WillDisplay_M_Ecpm", "QV >> Admob:vad:Displayed",
                 "event Is:: Admob_vAd_Displayed_M_Ecpm", "QV >> Admob:vad:Closed",
                 "event Is:: Admob_vAd_Closed_M_Ecpm"}));
    EXPECT_TRUE(M::Video_Medium_Ecpm);
    EXPECT_EQ(manager->videoAd2->OnAdLoaded.Count(), 1u);
    Debug::ClearCaptured();
    manager->LoadVideo();
    RunFor(1);
    EXPECT_EQ(Lines(),
              (Strings{"QV >> Admob:vad:LoadRequest_M_ECPM", "event Is:: Admob_vAd_Request_M_Ecpm",
                       "QV >> Admob:vad:Loaded", "event Is:: Admob_vAd_Loaded_M_ECPM",
                       "QV >> Admob:vad:Loaded", "event Is:: Admob_vAd_Loaded_M_ECPM"}));
}

}  // namespace
