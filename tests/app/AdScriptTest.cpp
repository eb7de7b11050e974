// The script's user of an ad: `ad close|reward|click` on the full-screen ad on
// show, and `inspect ad KIND` for where a banner kind shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ads/AdsFixture.h"
#include "platform/core/Time.h"
#include "runner/Runner.h"

namespace {

class AdScriptTest : public AdsFixture {
  protected:
    // "" or the error line; what the script printed is in out.
    std::string Run(const std::string& script) {
        out.str("");
        return RunScriptText(script, out);
    }
    bool Has(const std::string& line) const {
        for (auto& l : Lines())
            if (l == line) return true;
        return false;
    }
    std::ostringstream out;
};

TEST_F(AdScriptTest, BadLinesStopBeforeTheRun) {
    const std::string inspectUsage =
        "expected inspect PATH, or inspect ad "
        "smallBanner|smallAdaptiveBanner|smallSmartBanner|mediumBanner";
    struct Case {
        const char* line;
        std::string error;
    } cases[] = {
        {"ad", "expected ad close|reward|click"},
        {"ad open", "expected ad close|reward|click"},
        {"ad close now", "expected ad close|reward|click"},
        {"inspect ad bigBanner", inspectUsage},
        {"inspect banner smallBanner", inspectUsage},
        {"inspect", inspectUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A frame first: nothing may run before the bad line stops the script.
        EXPECT_EQ(Run(std::string("frames 1\n") + c.line + "\n"), "script line 2: " + c.error);
        EXPECT_EQ(Time::frameCount(), 0);
    }
}

TEST_F(AdScriptTest, WithNoAdOnShowEachActionIsOneError) {
    Ready();
    for (const char* action : {"close", "reward", "click"}) {
        SCOPED_TRACE(action);
        EXPECT_EQ(Run(std::string("frames 1\nad ") + action + "\nframes 1\n"),
                  std::string("script line 2: ad ") + action + ": no full-screen ad is on show");
    }
}

// Watched to the end, then closed: the reward reaches the caller's callback
// once; a second reward is refused. Closed early, nothing is paid.
TEST_F(AdScriptTest, TheRewardedVideoWatchedOrClosedEarly) {
    Ready();
    manager->ShowRewardedVideo([] { Debug::Log("paid"); });
    ASSERT_EQ(Run("frames 2\nad reward\nframes 2\n"), "");
    EXPECT_EQ(Run("ad reward\n"),
              "script line 1: ad reward: the ad on show has paid its reward already");
    EXPECT_TRUE(Has("paid"));
    EXPECT_TRUE(AdFullScreen::OnShow()) << "watched to the end, still on show until closed";
    ASSERT_EQ(Run("ad close\nframes 2\n"), "");
    EXPECT_FALSE(AdFullScreen::OnShow());
    EXPECT_TRUE(Has("QV >> Admob:rad:Closed_H_Ecpm"));

    RunFor(1);  // the next one loads
    Debug::ClearCaptured();
    manager->ShowRewardedVideo([] { Debug::Log("paid"); });
    ASSERT_EQ(Run("frames 2\nad close\nframes 2\n"), "");
    EXPECT_FALSE(Has("paid"));
    EXPECT_TRUE(Has("QV >> Admob:rad:Closed_H_Ecpm"));
}

// An interstitial pays nothing; a tap on it is the SDK's click (its paid event).
TEST_F(AdScriptTest, TheInterstitialIsTappedAndClosed) {
    Ready();
    manager->LoadInterstitial();
    RunFor(1);
    manager->ShowInterstitial();
    ASSERT_EQ(Run("frames 2\n"), "");
    EXPECT_EQ(Run("ad reward\n"),
              "script line 1: ad reward: the interstitial on show pays no reward");
    auto ad = AdFullScreen::OnShow();
    ASSERT_TRUE(ad);
    int paid = 0;
    ad->OnPaidEvent += [&paid](const AdValue&) { ++paid; };
    ASSERT_EQ(Run("ad click\nframes 2\nad close\nframes 2\n"), "");
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(Has("QV >> Admob:iad:Closed_H_Ecpm"));
}

TEST_F(AdScriptTest, InspectShowsWhereABannerKindIs) {
    EXPECT_EQ(Run("inspect ad smallBanner\n"),
              "script line 1: inspect ad smallBanner: the game has no ad manager");
    Network(R"({"units": {"hunt-sample~test/medium_banner/high": {"sequence": ["No fill."]}}})");
    Ready();
    ASSERT_EQ(Run("inspect ad smallBanner\ninspect ad mediumBanner\ninspect ad smallSmartBanner\n"),
              "");
    EXPECT_EQ(out.str(),
              "@ ad smallBanner tier=H loaded=1 visible=0\n"         // loaded hidden
              "@ ad mediumBanner tier=M loaded=1 visible=0\n"        // High had no fill
              "@ ad smallSmartBanner tier=H loaded=0 visible=0\n");  // never asked for
    manager->ShowSmallBanner(AdPosition::Bottom);
    manager->ShowMediumBanner(AdPosition::TopRight);
    ASSERT_EQ(Run("inspect ad smallBanner\ninspect ad mediumBanner\n"), "");
    EXPECT_EQ(out.str(),
              "@ ad smallBanner tier=H loaded=1 visible=1 view=H pos=Bottom at=640,680 "
              "rect=384,640,512,80\n"
              "@ ad mediumBanner tier=M loaded=1 visible=1 view=M pos=TopRight at=1040,200 "
              "rect=800,0,480,400\n");
    manager->HideSmallBannerEvent();
    ASSERT_EQ(Run("inspect ad smallBanner\n"), "");
    EXPECT_EQ(out.str(), "@ ad smallBanner tier=H loaded=1 visible=0\n");
}

}  // namespace
