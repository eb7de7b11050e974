#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "ads/AdsFixture.h"
#include "platform/core/Debug.h"
#include "platform/core/MainThread.h"
#include "platform/core/Random.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/MobileAds.h"

namespace {

using M = AdmobAdsManager;
using S = AdLoadingStatus;

// What each status may read between two frames, and once nothing is pending.
// A banner request never sets Loading, and a medium banner that fails rests
// NotLoaded; a full-screen format is Loading only while its answer is due. The
// rewarded interstitial is never asked for here.
struct StatusRule {
    const char* name;
    const S* status;
    std::vector<S> between, atRest;
};
const std::vector<S> kAny = {S::NotLoaded, S::Loading, S::Loaded, S::NoInventory};
const std::vector<S> kAnswered = {S::NotLoaded, S::Loaded, S::NoInventory};
const std::vector<StatusRule> kRules = {
    {"iAdStatus", &M::iAdStatus, kAny, kAnswered},
    {"vAdStatus", &M::vAdStatus, kAny, kAnswered},
    {"rAdStatus", &M::rAdStatus, kAny, kAnswered},
    {"riAdStatus", &M::riAdStatus, {S::NotLoaded}, {S::NotLoaded}},
    {"smallBannerStatus", &M::smallBannerStatus, kAnswered, kAnswered},
    {"smallAdaptiveBannerStatus", &M::smallAdaptiveBannerStatus, kAnswered, kAnswered},
    {"smallSmartBannerStatus", &M::smallSmartBannerStatus, kAnswered, kAnswered},
    {"mediumBannerStatus",
     &M::mediumBannerStatus,
     {S::NotLoaded, S::Loaded},
     {S::NotLoaded, S::Loaded}},
};

::testing::AssertionResult Allowed(bool atRest) {
    for (const StatusRule& rule : kRules) {
        const auto& allowed = atRest ? rule.atRest : rule.between;
        if (std::find(allowed.begin(), allowed.end(), *rule.status) == allowed.end())
            return ::testing::AssertionFailure()
                   << rule.name << " is " << static_cast<int>(*rule.status)
                   << (atRest ? " with nothing pending" : " between frames");
    }
    return ::testing::AssertionSuccess();
}

bool OneOf(bool high, bool medium, bool low) {
    return high + medium + low == 1;
}

// The SDK thread runs free on the wall clock, raising loads, failures, openings,
// closes, rewards and clicks in whatever order their latencies give, while the
// main thread loads, shows and hides through the manager and the user closes and
// clicks. Built with -DHUNT_TSAN=ON this is the race check; in every build it
// checks that nothing crashes and every status reads what the waterfall allows.
class AdsThreadStressTest : public AdsFixture {
  protected:
    // What a fault could grow without end: the frame's log lines (counted, then
    // let go), the SDK's pending answers, the hand-off queue and the fallback
    // events' subscriptions. Checked each frame, so that a runaway stops the test
    // with what grew long before the machine runs out of memory.
    static constexpr std::size_t kMostLinesAFrame = 2000;
    static constexpr std::size_t kMostPending = 2000;
    static constexpr std::size_t kMostSubscriptions = 500;

    ::testing::AssertionResult Bounded() {
        const std::size_t lines = Debug::Captured().size();
        Debug::ClearCaptured();
        logged += lines;
        if (lines > kMostLinesAFrame)
            return ::testing::AssertionFailure() << lines << " log lines in one frame";
        if (std::size_t n = AdNetwork::Get().PendingTasks(); n > kMostPending)
            return ::testing::AssertionFailure() << n << " answers pending on the SDK thread";
        if (std::size_t n = MainThread::Pending(); n > kMostPending)
            return ::testing::AssertionFailure() << n << " actions queued for the main thread";
        const MulticastEvent* const events[] = {
            &M::mediumECPM,
            &M::lowEcpm,
            &M::videomediumEcpm,
            &M::videoLowEcpm,
            &M::RewardVideoMediumECPM,
            &M::RewardVideoLowECPM,
            &M::SmallBannerMediumECPM,
            &M::SmallBannerLowEcpm,
            &M::SmallAdaptivebannerMediumEcpm,
            &M::SmallAdaptivebannerLowEcpm,
            &M::SmallsmartBannermediumEcpm,
            &M::SmallsmartBannerLowEcpm,
            &M::MediumbannerMediumEcpm,
            &M::MediumbannerLowEcpm,
        };
        for (const MulticastEvent* event : events)
            if (std::size_t n = event->Count(); n > kMostSubscriptions)
                return ::testing::AssertionFailure() << n << " subscriptions to one fallback event";
        return ::testing::AssertionSuccess();
    }

    std::size_t logged = 0;
};

TEST_F(AdsThreadStressTest, TheSdkThreadRaisesThousandsOfEventsWhileTheMainThreadPlays) {
    Network(R"({
        "initialization": {"delay": 0},
        "default": {"latency": 0.0005, "fill_rate": 0.6, "errors": ["No fill.", "Timeout"],
                    "close_after": 0.002, "watch_to_end": true},
        "formats": {"interstitial": {"medium": {"latency": 0, "fill_rate": 0.5}},
                    "banner": {"high": {"latency": 0.001, "fill_rate": 0.3}}}})");
    MobileAds::SetSeed(11);
    Random::InitState(11);

    // Initialised on the frame clock: the completion runs on the SDK thread
    // directly, and must not overlap the main thread's calls.
    Create();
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
        ASSERT_TRUE(Bounded()) << "frame " << frame;
        ASSERT_TRUE(Allowed(false)) << "frame " << frame;
        if (frame % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    MobileAds::UseWallClock(false);  // the SDK thread waits for frames again
    for (int frame = 0; frame < 30; ++frame) {
        world().Step();
        ASSERT_TRUE(Bounded());
    }

    EXPECT_GT(logged, 2000u);
    EXPECT_TRUE(Allowed(true));
    EXPECT_TRUE(OneOf(M::Interstitial_High, M::Interstitial_Medium, M::Interstitial_Low));
    EXPECT_TRUE(OneOf(M::Video_High_Ecpm, M::Video_Medium_Ecpm, M::Video_Low_Ecpm));
    EXPECT_TRUE(
        OneOf(M::RewardVideo_High_ECPM, M::RewardVideo_Medium_Ecpm, M::RewardVideo_Low_Ecpm));
    EXPECT_TRUE(
        OneOf(M::SmallBanner_High_Ecpm, M::SmallBanner_Medium_Ecpm, M::SmallBanner_LowEcpm));
    EXPECT_TRUE(
        OneOf(M::MediumBanner_High_Ecpm, M::MediumBanner_Medium_Ecpm, M::MediumBanner_Low_Ecpm));
}

// The rewarded interstitial's load completion runs on the SDK thread itself (no
// hand-off): it stores the object and sets the loaded flag while the main thread,
// free-running on the wall clock, asks for them, shows the ad and clears the flag
// when it is presented. Loaded, watched and paid round after round.
TEST_F(AdsThreadStressTest, TheRewardedInterstitialLoadsWhileTheMainThreadAsks) {
    Network(R"({"initialization": {"delay": 0},
        "default": {"latency": 0.0005, "close_after": 0.001, "watch_to_end": true}})");
    Create();
    RunFor(0.5);
    ASSERT_TRUE(manager->isAdmobInitialized);

    MobileAds::UseWallClock(true);
    // Frames until done() holds, with a pause between them for the SDK thread;
    // false when it never did or something grew past its bound.
    auto until = [&](auto done) {
        for (int frame = 0; frame < 20000; ++frame) {
            if (done()) return true;
            world().Step();
            if (auto bounded = Bounded(); !bounded) {
                ADD_FAILURE() << bounded.message();
                return false;
            }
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
}

}  // namespace
