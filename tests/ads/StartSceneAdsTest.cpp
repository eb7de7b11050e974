/*
 * Launches the start scene and compares, line by line and in order, what its ad manager logs while
 * interstitials and rewarded ads load, show, pay and close. A test first gives the network its
 * answers as JSON, then calls Launch, then drives buttons and the ad on show through small
 * scripts. The network plan has to come first, because the manager's requests are already in the
 * log when Launch returns. Filters cut the log down to one ad format, and clearing it between
 * steps makes a comparison cover just the latest step. Ad status and tier flags are static, so the
 * tests that loop over cases restart at the top of each pass.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/SystemInfo.h"
#include "state/Constantss.h"
#include "state/SceneNames.h"
#include "support/AdsSceneFixture.h"

namespace {

using Strings = std::vector<std::string>;

// The real start scene, with the ad manager it makes, and the main menu, on a
// network whose interstitial High and Medium units have no fill.
class StartSceneAdsTest : public AdsSceneFixture {
  protected:
    // Drops the analytics events and keeps the order, so a test can check the walk from tier to
    // tier alone. Rewarded interstitial lines stay out, because their prefix has "riad:" where
    // this one has "iad:".
    static Strings Interstitial(const Strings& lines) {
        Strings out;
        for (auto& line : lines)
            if (line.starts_with("QV >> Admob:iad:")) out.push_back(line);
        return out;
    }
    // The interstitial's lines and its analytics events.
    static Strings InterstitialEvents(const Strings& lines) {
        // Both kinds of line stay interleaved as they were logged, so the order of an event and
        // its log line is checked too: at Displayed and Closed the event comes first, at
        // LoadRequest and Loaded it comes second.
        Strings out;
        for (auto& line : lines)
            if (line.starts_with("QV >> Admob:iad:") || line.starts_with("event Is:: Admob_iAd_"))
                out.push_back(line);
        return out;
    }
    // The rewarded formats' lines, their analytics events and what their
    // callbacks log.
    static Strings Rewards(const Strings& lines) {
        // The last two texts are matched whole because they carry no ad prefix; "paid" is what
        // this file's own callback logs. Among the events only those of the rewarded video are
        // kept, so a rewarded interstitial is compared by its log lines and its callback.
        Strings out;
        for (auto& line : lines)
            if (line.starts_with("QV >> Admob:rad:") || line.starts_with("QV >> Admob:riad:") ||
                line.starts_with("event Is:: Admob_rAd_") ||
                line.starts_with("QV >> give reward") || line == "Reward Successfully Given!" ||
                line == "paid")
                out.push_back(line);
        return out;
    }
};

// High and Medium refuse, and Low, which the plan leaves out, fills. The same loaded ad is then
// followed into the main menu and shown from there, which proves that it outlives the scene
// change.
TEST_F(StartSceneAdsTest, TheStartScenesRequestWalksToLowAndTheShopShowsIt) {
    Network(R"({"formats": {"interstitial": {"high": {"sequence": ["No fill."]},
                                             "medium": {"sequence": ["No fill."]}}}})");
    // A fatal assertion inside a helper returns from that helper only, so the test has to look for
    // one itself before it goes on.
    ASSERT_FALSE(HasFatalFailure());
    Launch();
    EXPECT_EQ(
        Interstitial(Lines()),
        (Strings{
            "QV >> Admob:iad:LoadRequest_H_Ecpm", "QV >> Admob:iad:NoInventory_H_Ecpm :: No fill.",
            "QV >> Admob:iad:LoadRequest_M_Ecpm", "QV >> Admob:iad:NoInventory_M_Ecpm :: No fill.",
            "QV >> Admob:iad:LoadRequest_L_Ecpm", "QV >> Admob:iad:Loaded_L_Ecpm"}));
    // This count is the baseline for the second start at the end of the test.
    ASSERT_EQ(GameObject::FindObjectsOfType<MediationHandler>().size(), 1u);
    EXPECT_NE(GameObject::FindObjectOfType<AdmobAdsManager>(), nullptr);

    ASSERT_EQ(Run("click AcceptPrivacy\nclick LoadMenuScene\nframes 1\n"), "");
    ASSERT_EQ(SceneManager::GetActiveScene().name, Scenes::MainMenu);
    // Without this the start-up walk would still be in the log and the empty list below could not
    // match.
    Debug::ClearCaptured();
    // The shop's request is a timed one, so the wait lets it come due; checked at once, an empty
    // list would prove little.
    ASSERT_EQ(Run("click open_store_\nwait 0.25\n"), "");
    EXPECT_EQ(Interstitial(Lines()), Strings{});  // loaded already: the shop's request is dropped
    // Leaving the shop shows the interstitial it had loaded.
    ASSERT_EQ(Run("click close_store_\nframes 2\n"), "");
    // The Low lines show that the ad on show is the one loaded at start-up, since High and Medium
    // had no fill.
    EXPECT_EQ(Interstitial(Lines()),
              (Strings{"QV >> Admob:iad:ShowCall_L_Ecmp", "QV >> Admob:iad:WillDisplay",
                       "QV >> Admob:iad:Displayed_L_Ecpm"}));

    // One manager for the process: a second start makes none.
    SceneManager::LoadScene(Scenes::kStart);
    // A frame runs before the count, so the start scene has had its chance to add another manager.
    Step();
    EXPECT_EQ(GameObject::FindObjectsOfType<MediationHandler>().size(), 1u);
}

// The manager the start scene makes pays the reward whichever of the earned
// reward and the close the network reports first (the earned step tests only
// the tier flag, which the close leaves set); the rewarded interstitial pays on
// its dismissal either way.
TEST_F(StartSceneAdsTest, TheRewardPaysWhicheverOrderTheNetworkReportsItIn) {
    // The expected log is put together from blocks: this one comes first in both passes, and the
    // next two change places.
    const Strings opened = {
        "QV >> Admob:rad:ShowCall",         "event Is:: Admob_rAd_ShowCall_H_Ecpm",
        "QV >> Admob:rad:WillDisplay",      "event Is:: Admob_rAd_WillDisplay_H_Ecpm",
        "QV >> Admob:rad:Displayed_H_Ecpm", "event Is:: Admob_rAd_Displayed_H_Ecpm"};
    const Strings paid = {"QV >> give reward to user after watching rAd_H_Ecpm",
                          "Reward Successfully Given!", "event Is:: Admob_rAd_Reward_H_Ecpm"};
    // The close also requests the next video, at High. No answer to that request is listed,
    // because the script stops two frames after the close.
    const Strings closed = {"QV >> Admob:rad:Closed_H_Ecpm", "event Is:: Admob_rAd_Closed_H_Ecpm",
                            "QV >> Admob:rad:LoadRequest_H_Ecpm",
                            "event Is:: Admob_rAd_Request_H_Ecpm"};
    const Strings interstitial = {"QV >> Admob:riad:ShowCall",
                                  "QV >> Admob:riad:WillDisplay",
                                  "QV >> Admob:riad:Displayed",
                                  "QV >> Admob:riad:Closed",
                                  "QV >> give reward to user after watching riAd",
                                  "paid"};
    // The script is the same in both passes, reward before close; only the network setting changes
    // which of the two is reported first.
    for (bool after : {false, true}) {
        SCOPED_TRACE(after);
        Restart();
        Network(std::string(R"({"default": {"reward_after_close": )") + (after ? "true" : "false") +
                "}}");
        AdmobAdsManager* ads = Launch();
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(ads->IsRewardedAdReady());
        Debug::ClearCaptured();
        ads->ShowRewardedVideoBtnEvent();
        ASSERT_EQ(Run("frames 2\nad reward\nframes 2\nad close\nframes 2\n"), "");
        // With false the order is 6 opened, 3 paid, 4 closed lines; with true it is 6 opened, 4
        // closed, 3 paid. Either way 13 lines are expected, so a reward that is lost or paid twice
        // fails the comparison.
        Strings want = opened;
        const Strings& first = after ? closed : paid;
        const Strings& second = after ? paid : closed;
        want.insert(want.end(), first.begin(), first.end());
        want.insert(want.end(), second.begin(), second.end());
        EXPECT_EQ(Rewards(Lines()), want);

        // The rewarded video was ready after Launch, but this format is requested by hand. The
        // second of waiting also gives the video requested by the close above time to answer, so
        // that its lines are cleared below and do not mix with these.
        ads->LoadRewardedInterstitial();
        ASSERT_EQ(Run("wait 1\n"), "");
        ASSERT_TRUE(ads->IsRewardedInterstitialAdReady());
        Debug::ClearCaptured();
        ads->ShowRewardedInterstitialAd([] { Debug::Log("paid"); });
        ASSERT_EQ(Run("frames 2\nad reward\nframes 2\nad close\nframes 3\n"), "");
        // One list serves both passes: "paid" comes after Closed even when the network reports the
        // reward first.
        EXPECT_EQ(Rewards(Lines()), interstitial);
    }
}

// A handler attached twice runs twice, its close included, as far as its flag
// test allows. The interstitial: every tier fails at start-up, and the shop's
// refill attaches each tier's handlers a second time on the way down; at High
// the second close repeats every step, at Medium and Low (the first close put
// the walk back at High) only its first three.
TEST_F(StartSceneAdsTest, ASecondAttachmentRunsItsCloseToo) {
    // Fits every case below, since the first answer in each tier's sequence is a refusal.
    const Strings walk = {
        "QV >> Admob:iad:LoadRequest_H_Ecpm", "QV >> Admob:iad:NoInventory_H_Ecpm :: No fill.",
        "QV >> Admob:iad:LoadRequest_M_Ecpm", "QV >> Admob:iad:NoInventory_M_Ecpm :: No fill.",
        "QV >> Admob:iad:LoadRequest_L_Ecpm", "QV >> Admob:iad:NoInventory_L_Ecpm :: No fill."};
    // The first entry of a sequence answers the start-up request and the second the shop's refill;
    // a tier with one entry repeats it. In the Medium case High therefore refuses again and Medium
    // fills.
    struct Case {
        const char* network;
        // Doubled lines come from handlers, single ones from the calls. Loaded and Displayed
        // appear twice, while LoadRequest and ShowCall appear once. NoInventory also appears once,
        // although its handler is attached twice, because the first run moves the walk to the next
        // tier and the second fails its flag test. The Medium and Low lists end on a Closed event
        // without a second Closed log line, which is where the second close stops.
        Strings lines;  // from the refill to the close
    } cases[] = {
        {R"({"formats": {"interstitial": {"high": {"sequence": ["No fill.", "fill"]},
             "medium": {"sequence": ["No fill."]}, "low": {"sequence": ["No fill."]}}}})",
         {"QV >> Admob:iad:LoadRequest_H_Ecpm", "event Is:: Admob_iAd_Request_H_Ecpm",
          "QV >> Admob:iad:Loaded_H_Ecpm", "event Is:: Admob_iAd_Loaded_H_Ecpm",
          "QV >> Admob:iad:Loaded_H_Ecpm", "event Is:: Admob_iAd_Loaded_H_Ecpm",
          "QV >> Admob:iad:ShowCall_H_Ecpm", "event Is:: Admob_iAd_ShowCall_H_Ecpm",
          "QV >> Admob:iad:WillDisplay", "event Is:: Admob_iAd_WillDisplay_H_Ecpm",
          "event Is:: Admob_iAd_Displayed_H_Ecpm", "QV >> Admob:iad:Displayed_H_Ecpm",
          "event Is:: Admob_iAd_Displayed_H_Ecpm", "QV >> Admob:iad:Displayed_H_Ecpm",
          "event Is:: Admob_iAd_Closed_H_Ecpm", "QV >> Admob:iad:Closed_H_Ecpm",
          "event Is:: Admob_iAd_Closed_H_Ecpm", "QV >> Admob:iad:Closed_H_Ecpm"}},
        {R"({"formats": {"interstitial": {"high": {"sequence": ["No fill."]},
             "medium": {"sequence": ["No fill.", "fill"]}, "low": {"sequence": ["No fill."]}}}})",
         {"QV >> Admob:iad:LoadRequest_H_Ecpm",
          "event Is:: Admob_iAd_Request_H_Ecpm",
          "QV >> Admob:iad:NoInventory_H_Ecpm :: No fill.",
          "event Is:: Admob_iAd_NoInventory_H_Ecpm",
          "QV >> Admob:iad:LoadRequest_M_Ecpm",
          "event Is:: Admob_iAd_Request_M_Ecpm",
          "QV >> Admob:iad:Loaded_M_Ecpm",
          "event Is:: Admob_iAd_Loaded_M_Ecpm",
          "QV >> Admob:iad:Loaded_M_Ecpm",
          "event Is:: Admob_iAd_Loaded_M_Ecpm",
          "QV >> Admob:iad:ShowCall_M_Ecmp",
          "event Is:: Admob_iAd_ShowCall_M_Ecpm",
          "QV >> Admob:iad:WillDisplay_M_Ecpm",
          "event Is:: Admob_iAd_WillDisplay_M_Ecpm",
          "event Is:: Admob_iAd_Displayed_M_Ecpm",
          "QV >> Admob:iad:Displayed_M_Ecpm",
          "event Is:: Admob_iAd_Displayed_M_Ecpm",
          "QV >> Admob:iad:Displayed_M_Ecpm",
          "event Is:: Admob_iAd_Closed_M_Ecpm",
          "QV >> Admob:iad:Closed_M_Ecpm",
          "event Is:: Admob_iAd_Closed_M_Ecpm"}},
        {R"({"formats": {"interstitial": {"high": {"sequence": ["No fill."]},
             "medium": {"sequence": ["No fill."]}, "low": {"sequence": ["No fill.", "fill"]}}}})",
         {"QV >> Admob:iad:LoadRequest_H_Ecpm",
          "event Is:: Admob_iAd_Request_H_Ecpm",
          "QV >> Admob:iad:NoInventory_H_Ecpm :: No fill.",
          "event Is:: Admob_iAd_NoInventory_H_Ecpm",
          "QV >> Admob:iad:LoadRequest_M_Ecpm",
          "event Is:: Admob_iAd_Request_M_Ecpm",
          "QV >> Admob:iad:NoInventory_M_Ecpm :: No fill.",
          "event Is:: Admob_iAd_NoInventory_M_Ecpm",
          "QV >> Admob:iad:LoadRequest_L_Ecpm",
          "event Is:: Admob_iAd_Request_L_Ecpm",
          "QV >> Admob:iad:Loaded_L_Ecpm",
          "event Is:: Admob_iAd_Loaded_L_Ecpm",
          "QV >> Admob:iad:Loaded_L_Ecpm",
          "event Is:: Admob_iAd_Loaded_L_Ecpm",
          "QV >> Admob:iad:ShowCall_L_Ecmp",
          "event Is:: Admob_iAd_ShowCall_L_Ecpm",
          "QV >> Admob:iad:WillDisplay",
          "event Is:: Admob_iAd_WillDisplay_L_Ecpm",
          "event Is:: Admob_iAd_Displayed_L_Ecpm",
          "QV >> Admob:iad:Displayed_L_Ecpm",
          "event Is:: Admob_iAd_Displayed_L_Ecpm",
          "QV >> Admob:iad:Displayed_L_Ecpm",
          "event Is:: Admob_iAd_Closed_L_Ecpm",
          "QV >> Admob:iad:Closed_L_Ecpm",
          "event Is:: Admob_iAd_Closed_L_Ecpm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.network);
        Restart();
        Network(c.network);
        ASSERT_NE(Launch(), nullptr);
        // The whole log is compared here, so this holds in later passes only if the case before
        // has left no lines behind.
        EXPECT_EQ(Interstitial(Lines()), walk);
        ASSERT_EQ(Run("click AcceptPrivacy\nclick LoadMenuScene\nframes 1\n"), "");
        Debug::ClearCaptured();
        // The second of waiting covers the shop's delay and the walk down to the tier that fills.
        // The two frames after leaving the shop let the ad come up, as closing needs a full-screen
        // ad on show.
        ASSERT_EQ(Run("click open_store_\nwait 1\nclick close_store_\nframes 2\nad close\n"
                      "frames 2\n"),
                  "");
        EXPECT_EQ(InterstitialEvents(Lines()), c.lines);
        // Whichever tier was shown, the state ends ready for a new walk from High. The close does
        // not request another interstitial, so the status stays NotLoaded.
        EXPECT_FALSE(Constantss::isAdPlaying);
        EXPECT_EQ(AdmobAdsManager::iAdStatus, AdLoadingStatus::NotLoaded);
        EXPECT_TRUE(AdmobAdsManager::Interstitial_High);
    }
}

// The rewarded video: every tier fails at start-up and the walk rests at Low,
// so a repeated Low request attaches the Low handlers a second time. Each runs
// twice, the reward and the close included; the flag test lets the second close
// do all it does (the tier stays Low), so it replaces the object the first made
// and requests again, and both new objects answer.
TEST_F(StartSceneAdsTest, ARepeatedLowRequestRunsTheRewardedCloseTwice) {
    Network(R"({"formats": {"rewarded": {"high": {"sequence": ["No fill."]},
                "medium": {"sequence": ["No fill."]}, "low": {"sequence": ["No fill.", "fill"]}}}})");
    AdmobAdsManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    // These two checks are the precondition of the test: the walk must rest at Low with its
    // request already refused, so that the next request goes straight to Low and not back to High.
    ASSERT_TRUE(AdmobAdsManager::RewardVideo_Low_Ecpm);
    ASSERT_EQ(AdmobAdsManager::rAdStatus, AdLoadingStatus::NoInventory);
    Debug::ClearCaptured();
    ads->LoadRewardedVideo();
    ASSERT_EQ(Run("wait 1\n"), "");
    ads->ShowRewardedVideoBtnEvent();
    // The longer wait after the close lets both new requests be answered before the log is read.
    ASSERT_EQ(Run("frames 2\nad reward\nframes 2\nad close\nwait 1\n"), "");
    // The two pairs of Loaded lines have different causes. The first pair is one object with two
    // handlers, after a single request; the last pair is two objects with one handler each, after
    // the two requests made by the two closes.
    EXPECT_EQ(Rewards(Lines()), (Strings{"QV >> Admob:rad:LoadRequest_L_Ecpm",
                                         "event Is:: Admob_rAd_Request_L_Ecpm",
                                         "QV >> Admob:rad:Loaded_L_Ecpm",
                                         "QV >> Admob:rad:Loaded_L_Ecpm",
                                         "QV >> Admob:rad:ShowCall_L_Ecpm",
                                         "event Is:: Admob_rAd_ShowCall_L_Ecpm",
                                         "QV >> Admob:rad:WillDisplay_L_Ecpm",
                                         "event Is:: Admob_rAd_WillDisplay_L_Ecpm",
                                         "QV >> Admob:rad:Displayed_L_ecpm",
                                         "QV >> Admob:rad:Displayed_L_ecpm",
                                         "QV >> give reward to user after watching rAd_L_Ecpm",
                                         "Reward Successfully Given!",
                                         "QV >> give reward to user after watching rAd_L_Ecpm",
                                         "Reward Successfully Given!",
                                         "QV >> Admob:rad:Closed_L_Ecpm",
                                         "event Is:: Admob_rAd_Closed_L_Ecpm",
                                         "QV >> Admob:rad:LoadRequest_L_Ecpm",
                                         "event Is:: Admob_rAd_Request_L_Ecpm",
                                         "QV >> Admob:rad:Closed_L_Ecpm",
                                         "event Is:: Admob_rAd_Closed_L_Ecpm",
                                         "QV >> Admob:rad:LoadRequest_L_Ecpm",
                                         "event Is:: Admob_rAd_Request_L_Ecpm",
                                         "QV >> Admob:rad:Loaded_L_Ecpm",
                                         "QV >> Admob:rad:Loaded_L_Ecpm"}));
    EXPECT_EQ(AdmobAdsManager::rAdStatus, AdLoadingStatus::Loaded);
    EXPECT_TRUE(ads->IsRewardedAdReady());
    // The object now held has a single close handler, so the doubling ends here and is not carried
    // over to the next ad.
    EXPECT_EQ(ads->rewardBasedVideoLowEcpm->OnAdClosed.Count(), 1u);
}

}  // namespace
