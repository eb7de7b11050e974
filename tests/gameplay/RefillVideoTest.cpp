// Free hunting's refill by rewarded video, through the gameplay scene's own
// reload panel, with the ad manager on the simulated network.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include "ads/AdmobAdsManager.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Time.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/SystemInfo.h"
#include "support/AdsSceneFixture.h"

namespace {

const char* const kGranted = "reload panel: rewarded video watched, bullets and time granted";
const char* const kNoVideo = "reload panel: no rewarded video is loaded, nothing granted";

class RefillVideoTest : public AdsSceneFixture {
  protected:
    // The manager as the start scene leaves it (it survives the loads), then
    // free hunting out of bullets, its reload panel up.
    void OutOfBullets(const std::string& network = "{}") {
        Network(network);
        if (HasFatalFailure()) return;
        AdsMachine::AddManager();
        RunFor(1);
        PlayFree(0);
        Step();
        ASSERT_EQ(Run("click HideInstruction_1\nclick skip_taturial\nwait 1\nclick start_game\n"),
                  "");
        LevelManager::Instance()->bullets_remaining = -1;
        Step();
        ASSERT_TRUE(Shown("reload_panel"));
        Debug::ClearCaptured();
    }
    int Count(const std::string& line) const {
        auto lines = Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    void ExpectNotGranted() {
        LevelManager& flow = *LevelManager::Instance();
        EXPECT_EQ(flow.bullets_remaining, -1);
        EXPECT_TRUE(Shown("reload_panel"));
        EXPECT_EQ(Time::timeScale, 0.0f);
        EXPECT_EQ(Count(kGranted), 0);
    }
};

// Watched to the end: the bullets and time the coins buy, once the ad has
// closed; until then the game under it stays frozen.
TEST_F(RefillVideoTest, AWatchedVideoGrantsBulletsAndTimeWhenItCloses) {
    OutOfBullets();
    ASSERT_EQ(Run("click show_video_ad\nframes 2\n"), "");
    EXPECT_TRUE(AdFullScreen::OnShow());
    EXPECT_TRUE(LevelManager::Instance()->give_reward);
    ASSERT_EQ(Run("ad reward\nframes 3\n"), "");
    EXPECT_EQ(Count("QV >> give reward to user after watching rAd_H_Ecpm"), 1);
    ExpectNotGranted();

    ASSERT_EQ(Run("ad close\nframes 3\n"), "");
    LevelManager& flow = *LevelManager::Instance();
    EXPECT_EQ(flow.bullets_remaining, 10);
    EXPECT_EQ(flow.LevelTime, 200);
    EXPECT_FALSE(flow.give_reward);
    EXPECT_FALSE(Shown("reload_panel"));
    EXPECT_TRUE(Shown("Timer_txt"));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Count(kGranted), 1);
    RunFor(1);
    EXPECT_EQ(Count(kGranted), 1);
}

TEST_F(RefillVideoTest, AVideoClosedEarlyGrantsNothing) {
    OutOfBullets();
    ASSERT_EQ(Run("click show_video_ad\nframes 2\nad close\nframes 3\n"), "");
    EXPECT_FALSE(AdFullScreen::OnShow());
    ExpectNotGranted();
}

// Every tier without fill: one line, nothing granted, no ad shown, and the
// cheapest unit is asked again (nothing else would ask after its failure).
TEST_F(RefillVideoTest, WithoutALoadedVideoNothingIsGranted) {
    OutOfBullets(R"({"formats": {"rewarded": {"high": {"sequence": ["No fill."]},
                                              "medium": {"sequence": ["No fill."]},
                                              "low": {"sequence": ["No fill."]}}}})");
    ASSERT_EQ(Run("click show_video_ad\nframes 3\n"), "");
    EXPECT_EQ(Count(kNoVideo), 1);
    EXPECT_EQ(Count("QV >> Admob:rad:LoadRequest_L_Ecpm"), 1);
    EXPECT_EQ(Count("QV >> Admob:rad:ShowCall_L_Ecpm"), 0);
    EXPECT_FALSE(AdFullScreen::OnShow());
    ExpectNotGranted();
}

}  // namespace
