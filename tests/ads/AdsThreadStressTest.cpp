#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/SystemInfo.h"
#include "scenes/SceneKit.h"
#include "support/AdsMachine.h"
#include "support/WorldFixture.h"

namespace {

using M = AdmobAdsManager;

bool Allowed(AdLoadingStatus s) {
    return s == AdLoadingStatus::NotLoaded || s == AdLoadingStatus::Loading ||
           s == AdLoadingStatus::Loaded || s == AdLoadingStatus::NoInventory;
}

bool OneOf(bool high, bool medium, bool low) {
    return high + medium + low == 1;
}

// The SDK thread runs free on the wall clock, raising loads, failures, openings,
// closes, rewards and clicks in whatever order their latencies give, while the
// main thread loads, shows and hides through the manager and the user closes and
// clicks. Built with -DHUNT_TSAN=ON this is the race check; in every build it
// checks that nothing crashes and every status ends in a value the waterfall
// allows.
class AdsThreadStressTest : public WorldFixture {};

TEST_F(AdsThreadStressTest, TheSdkThreadRaisesThousandsOfEventsWhileTheMainThreadPlays) {
    AdsMachine::Enter(4096);
    std::string problem;
    auto config = AdNetworkConfig::Parse(R"({
        "initialization": {"delay": 0},
        "default": {"latency": 0.0005, "fill_rate": 0.6, "errors": ["No fill.", "Timeout"],
                    "close_after": 0.002, "watch_to_end": true},
        "formats": {"interstitial": {"medium": {"latency": 0, "fill_rate": 0.5}},
                    "banner": {"high": {"latency": 0.001, "fill_rate": 0.3}}}})",
                                         "ads.json", problem);
    ASSERT_TRUE(config) << problem;
    MobileAds::Configure(*config);
    MobileAds::SetSeed(11);
    Random::InitState(11);

    // Initialised on the frame clock: the completion runs on the SDK thread
    // directly, and must not overlap the main thread's calls.
    world().BeginBuild();
    M* manager = SceneKit::Node("AdmobAdsManager")->AddComponent<M>();
    manager->enableTestAds = true;
    manager->TestAdmob_ID = M::SampleIds("test");
    world().EndBuild();
    RunFor(0.5);
    ASSERT_TRUE(manager->isAdmobInitialized);

    MobileAds::UseWallClock(true);
    auto views = [&] {
        return std::vector<std::shared_ptr<AdBannerView>>{manager->SmallBanner_High_ECPM,
                                                          manager->SmallBanner_Medium_ECPM,
                                                          manager->MediumBannerLowEcpm};
    };
    for (int frame = 0; frame < 4000; ++frame) {
        switch (Random::Range(0, 19)) {
            case 0:
                manager->LoadInterstitial();
                break;
            case 1:
                manager->ShowInterstitial();
                break;
            case 2:
                manager->LoadVideo();
                break;
            case 3:
                manager->ShowVideo();
                break;
            case 4:
                manager->LoadRewardedVideo();
                break;
            case 5:
                manager->LoadSmallBanner();
                break;
            case 6:
                manager->LoadMediumBanner();
                break;
            case 7:
                AdFullScreen::CloseOnShow();
                break;
            case 8:
                AdFullScreen::ClickOnShow();
                break;
            case 9:
                AdFullScreen::RewardOnShow();
                break;
            case 10:
                for (auto& view : views())
                    if (view) (Random::Range(0, 2) ? view->Hide() : view->Show());
                break;
            case 11:
                manager->ShowRewardedVideo([] {});
                break;
            case 12:
                manager->ShowSmallBanner(AdPosition::Top);
                break;
            case 13:
                manager->HideSmallBannerEvent();
                break;
            case 14:
                manager->ShowMediumBanner(AdPosition::Bottom);
                break;
            case 15:
                manager->HideMediumBannerEvent();
                break;
            case 16:
                manager->LoadSmallAdaptiveBanner();
                break;
            case 17:
                manager->ShowSmallSmartBanner(AdPosition::Center);
                break;
            default:
                for (auto& view : views())
                    if (view) view->Click();
        }
        world().Step();
        if (frame % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    MobileAds::UseWallClock(false);  // the SDK thread waits for frames again
    RunFor(0.5);

    size_t lines = Debug::Captured().size();
    EXPECT_GT(lines, 2000u);
    for (AdLoadingStatus s :
         {M::iAdStatus, M::vAdStatus, M::rAdStatus, M::smallBannerStatus, M::mediumBannerStatus})
        EXPECT_TRUE(Allowed(s)) << static_cast<int>(s);
    EXPECT_TRUE(OneOf(M::Interstitial_High, M::Interstitial_Medium, M::Interstitial_Low));
    EXPECT_TRUE(OneOf(M::Video_High_Ecpm, M::Video_Medium_Ecpm, M::Video_Low_Ecpm));
    EXPECT_TRUE(
        OneOf(M::RewardVideo_High_ECPM, M::RewardVideo_Medium_Ecpm, M::RewardVideo_Low_Ecpm));
    EXPECT_TRUE(
        OneOf(M::SmallBanner_High_Ecpm, M::SmallBanner_Medium_Ecpm, M::SmallBanner_LowEcpm));
    EXPECT_TRUE(
        OneOf(M::MediumBanner_High_Ecpm, M::MediumBanner_Medium_Ecpm, M::MediumBanner_Low_Ecpm));
    AdsMachine::Leave();
}

// The rewarded interstitial's load completion runs on the SDK thread itself (no
// hand-off): it stores the object and sets the loaded flag while the main thread,
// free-running on the wall clock, asks for them, shows the ad and clears the flag
// when it is presented. Loaded, watched and paid round after round.
TEST_F(AdsThreadStressTest, TheRewardedInterstitialLoadsWhileTheMainThreadAsks) {
    AdsMachine::Enter(4096);
    ASSERT_TRUE(AdsMachine::Network(R"({"initialization": {"delay": 0},
        "default": {"latency": 0.0005, "close_after": 0.001, "watch_to_end": true}})"));
    world().BeginBuild();
    M* manager = SceneKit::Node("AdmobAdsManager")->AddComponent<M>();
    manager->enableTestAds = true;
    manager->TestAdmob_ID = M::SampleIds("test");
    world().EndBuild();
    RunFor(0.5);
    ASSERT_TRUE(manager->isAdmobInitialized);

    MobileAds::UseWallClock(true);
    // Frames until done() holds, with a pause between them for the SDK thread;
    // false when it never did.
    auto until = [&](auto done) {
        for (int frame = 0; frame < 20000; ++frame) {
            if (done()) return true;
            world().Step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return done();
    };
    constexpr int kRounds = 40;
    int paid = 0;
    for (int round = 0; round < kRounds; ++round) {
        manager->LoadRewardedInterstitial();
        if (!until([&] { return manager->IsRewardedInterstitialAdReady(); })) break;
        manager->ShowRewardedInterstitialAd([&] { ++paid; });
        if (!until([&] { return paid > round; })) break;
    }
    MobileAds::UseWallClock(false);
    RunFor(0.5);
    EXPECT_EQ(paid, kRounds);
    EXPECT_FALSE(manager->IsRewardedInterstitialAdReady());
    EXPECT_EQ(M::riAdStatus, AdLoadingStatus::NotLoaded);
    AdsMachine::Leave();
}

}  // namespace
