#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "ads/AdsFixture.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/SystemInfo.h"
#include "platform/store/PrefsStore.h"
#include "scenes/SceneKit.h"
#include "state/PrefsKeys.h"
#include "support/WorldFixture.h"

namespace {

using Strings = std::vector<std::string>;
using M = AdmobAdsManager;

// An initialised manager whose rewarded video has loaded at start-up.
class RewardedVideoTest : public AdsFixture {
  protected:
    void SetUp() override {
        AdsFixture::SetUp();
        Ready();
    }
};

// Watched to the end, the reward reaches the last show call's callback; closed
// early, nothing is paid. Either way the close requests the next ad at High.
TEST_F(RewardedVideoTest, WatchedToTheEndOrClosedEarly) {
    const Strings opened = {
        "QV >> Admob:rad:ShowCall",         "event Is:: Admob_rAd_ShowCall_H_Ecpm",
        "QV >> Admob:rad:WillDisplay",      "event Is:: Admob_rAd_WillDisplay_H_Ecpm",
        "QV >> Admob:rad:Displayed_H_Ecpm", "event Is:: Admob_rAd_Displayed_H_Ecpm"};
    const Strings reward = {"QV >> give reward to user after watching rAd_H_Ecpm", "paid",
                            "event Is:: Admob_rAd_Reward_H_Ecpm"};
    const Strings closed = {"QV >> Admob:rad:Closed_H_Ecpm", "event Is:: Admob_rAd_Closed_H_Ecpm",
                            "QV >> Admob:rad:LoadRequest_H_Ecpm",
                            "event Is:: Admob_rAd_Request_H_Ecpm"};
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        Debug::ClearCaptured();
        PrefsStore::Current().Set(Keys::Showing2XRewarded, 1);
        manager->ShowRewardedVideo([] { Debug::Log("paid"); });
        EXPECT_EQ(PrefsStore::Current().Get(Keys::Showing2XRewarded), 0);
        Step(2);
        if (watched) AdFullScreen::RewardOnShow();
        Step(2);
        AdFullScreen::CloseOnShow();
        Step(2);
        Strings want = opened;
        if (watched) want.insert(want.end(), reward.begin(), reward.end());
        want.insert(want.end(), closed.begin(), closed.end());
        EXPECT_EQ(Lines(), want);
        EXPECT_EQ(M::rAdStatus, AdLoadingStatus::Loading);
        RunFor(1);  // the next ad loads
    }
}

// The first show finds nothing loaded (its show call still replaces the
// callback and leaves "Showing2XRewarded" alone); the reward earned later pays
// only the second callback.
TEST_F(RewardedVideoTest, TwoShowCallsWithDifferentCallbacks) {
    manager->rewardBasedVideoHighEcpm = AdRewarded::Create("not loaded");
    PrefsStore::Current().Set(Keys::Showing2XRewarded, 1);
    manager->ShowRewardedVideo([] { Debug::Log("first"); });
    EXPECT_EQ(PrefsStore::Current().Get(Keys::Showing2XRewarded), 1);
    manager->LoadRewardedVideo();
    RunFor(1);
    manager->ShowRewardedVideo([] { Debug::Log("second"); });
    Step(2);
    AdFullScreen::RewardOnShow();
    Step(2);
    Strings paid;
    for (auto& line : Lines())
        if (line == "first" || line == "second") paid.push_back(line);
    EXPECT_EQ(paid, Strings{"second"});
}

}  // namespace

namespace {

// The rewarded interstitial: loaded through its completion on the SDK thread,
// paid one frame after its dismissal is handled, whether or not the user
// watched; a second show of the same object fails to present.
TEST_F(RewardedVideoTest, TheRewardedInterstitialPaysAFrameAfterItsDismissal) {
    manager->LoadRewardedInterstitial();
    RunFor(1);
    EXPECT_TRUE(manager->IsRewardedInterstitialAdReady());
    EXPECT_EQ(M::riAdStatus, AdLoadingStatus::Loading);
    manager->ShowRewardedInterstitialAd([] { Debug::Log("paid"); });
    Step(2);
    AdFullScreen::CloseOnShow();
    Step(1);  // dismissed on the SDK thread
    Step(1);  // handled
    EXPECT_EQ(Lines().back(), "QV >> Admob:riad:Closed");
    Step(1);
    EXPECT_EQ(
        Lines(),
        (Strings{"QV >> Admob:riad:LoadRequest", "QV >> Admob:riad:Loaded",
                 "QV >> Admob:riad:ShowCall", "QV >> Admob:riad:WillDisplay",
                 "Rewarded interstitial ad has presented.", "QV >> Admob:riad:Displayed",
                 "Rewarded interstitial ad has dismissed presentation.", "QV >> Admob:riad:Closed",
                 "QV >> give reward to user after watching riAd", "paid"}));
    Debug::ClearCaptured();
    manager->ShowRewardedInterstitialAd({});
    manager->LoadRewardedInterstitial();
    RunFor(1);
    EXPECT_EQ(Lines(), (Strings{"QV >> Admob:riad:ShowCall", "QV >> Admob:riad:WillDisplay",
                                "QV >> Admob:riad:LoadRequest",
                                "Rewarded interstitial ad has failed to present.",
                                "QV >> Admob:riad:FailedToShow", "QV >> Admob:riad:Loaded"}));
}

// A failed load leaves the format Loading for good: every later request stops
// at its guard with its two lines.
TEST_F(RewardedVideoTest, AFailedRewardedInterstitialLoadBlocksEveryLaterRequest) {
    std::string problem;
    auto config = AdNetworkConfig::Parse(
        R"({"units": {
            "hunt-sample~test/rewarded_interstitial": {"sequence": ["No fill."]}}})",
        "ads.json", problem);
    ASSERT_TRUE(config) << problem;
    MobileAds::Configure(*config);
    manager->LoadRewardedInterstitial();
    RunFor(1);
    manager->LoadRewardedInterstitial();
    EXPECT_EQ(Lines(), (Strings{"QV >> Admob:riad:LoadRequest",
                                "QV >> Returning from Loading Rewarded Interstitial",
                                "QV >> The Value of IsRewardedInterstitialAdReady is: False"}));
    EXPECT_EQ(M::riAdStatus, AdLoadingStatus::Loading);
}

}  // namespace
