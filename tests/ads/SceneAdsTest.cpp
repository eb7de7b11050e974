#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "platform/core/GameObject.h"
#include "state/SceneNames.h"
#include "support/AdsSceneFixture.h"

// The ads the gameplay scene as built puts in front of the player: the level
// event at each start, the interstitial of the result panels, and the complete
// panel's banner after its short fake loading.
namespace {

using Strings = std::vector<std::string>;

class SceneAds : public AdsSceneFixture {
  protected:
    Strings With(const std::string& word) const {
        Strings kept;
        for (auto& line : Lines())
            if (line.find(word) != std::string::npos) kept.push_back(line);
        return kept;
    }
    // The "@ ad KIND ..." line the script's inspect prints.
    std::string AdLine(const std::string& kind) {
        out.str("");
        EXPECT_EQ(Run("inspect ad " + kind + "\n"), "");
        std::string line = out.str();
        return line.substr(0, line.find('\n'));
    }
};

TEST_F(SceneAds, EachLevelStartReportsItsLevelEventOnce) {
    struct Case {
        int mode, environment, level;
        Strings events;
    };
    const Case cases[] = {
        {0, 1, 4, {"Analytics: level_start_4deer_snow"}},
        {1, 0, 4, {"Analytics: level_start_34dino_jungle"}},
        {2, 1, 2, {"Analytics: level_start_52safari_snow"}},
    };
    for (const auto& c : cases) {
        Restart();
        Play(c.mode, c.environment, c.level);
        ASSERT_EQ(Run(kStartLevel), "");
        EXPECT_EQ(With("Analytics: level_start_"), c.events) << c.mode << " " << c.environment;
    }
    // Free hunting reports no level.
    Restart();
    PlayFree(0);
    ASSERT_EQ(Run("frames 30\n"), "");
    EXPECT_EQ(With("Analytics: level_start_"), Strings{});
}

// The complete panel opens under its fake loading; two seconds later the
// loading is gone and the result's medium banner shows at the bottom left, with the
// interstitial the consent panel loaded (nothing in the level shows one before).
TEST_F(SceneAds, TheResultPanelShowsItsBannerAndInterstitialAfterTheFakeLoading) {
    AdmobAdsManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    ASSERT_TRUE(ads->IsInterstitialAdReady());
    ASSERT_EQ(Run("click TestObjectiveCompleteBtnClick\nclick TestObjectiveCompleteBtnClick\n"),
              "");
    for (int frame = 0; frame < 600 && !Shown("LevelComplete"); ++frame) Step();
    ASSERT_TRUE(Shown("LevelComplete"));
    EXPECT_TRUE(Shown("LevelComplete/loading_fake"));
    EXPECT_EQ(AdLine("mediumBanner").find("visible=1"), std::string::npos)
        << AdLine("mediumBanner");

    Debug::ClearCaptured();
    ASSERT_EQ(Run("wait 2.1\n"), "");
    EXPECT_FALSE(Shown("LevelComplete/loading_fake"));
    EXPECT_NE(AdLine("mediumBanner").find("visible=1 view=H pos=BottomLeft"), std::string::npos)
        << AdLine("mediumBanner");
    EXPECT_EQ(With("iad:ShowCall"), (Strings{"QV >> Admob:iad:ShowCall_H_Ecpm"}));
    EXPECT_EQ(With("show banner"), (Strings{"show banner"}));
}

TEST_F(SceneAds, TheFailedPanelShowsALoadedInterstitial) {
    AdmobAdsManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    ASSERT_TRUE(ads->IsInterstitialAdReady());
    Debug::ClearCaptured();
    ASSERT_EQ(Run("click TestLoseBtnClick\nframes 2\n"), "");
    ASSERT_TRUE(Shown("LevelFailed"));
    EXPECT_EQ(With("iad:ShowCall"), (Strings{"QV >> Admob:iad:ShowCall_H_Ecpm"}));
}

}  // namespace
