#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "ads/ShowAds.h"
#include "frontend/Shop_Manager.h"
#include "gameplay/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/SystemInfo.h"
#include "state/ModeSelection.h"
#include "state/SceneNames.h"
#include "support/AdsSceneFixture.h"

namespace {

using Strings = std::vector<std::string>;

// The real scenes with the ad manager the start scene makes, on a machine that
// is online and has 2 GB.
class Triggers : public AdsSceneFixture {
  protected:
    // The log lines that contain any of the words.
    Strings With(const Strings& words) const {
        Strings kept;
        for (auto& line : Lines())
            for (auto& word : words)
                if (line.find(word) != std::string::npos) {
                    kept.push_back(line);
                    break;
                }
        return kept;
    }
};

// The HUD's banner: up while the hunt runs, down under the pause panel, up
// again on resume, and down behind the result panel.
TEST_F(Triggers, TheHudBannerFollowsPauseResumeAndTheResult) {
    AdmobAdsManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    ASSERT_TRUE(ads->SmallBanner_High_ECPM->IsShowingAd());

    Debug::ClearCaptured();
    ASSERT_EQ(Run("click PauseGame\n"), "");
    EXPECT_EQ(With({"Banner:", "show banner"}),
              (Strings{"QV >> Admob:smallBanner:Hide", "QV >> Admob:mediumBanner:Hide"}));
    EXPECT_FALSE(ads->SmallBanner_High_ECPM->IsShowingAd());

    Debug::ClearCaptured();
    ASSERT_EQ(Run("click ResumeGame\n"), "");
    EXPECT_EQ(With({"Banner:", "show banner"}),
              (Strings{"QV >> Admob:smallBanner:Hide", "QV >> Admob:mediumBanner:Hide",
                       "QV >> Admob:smallBanner:Hide", "QV >> Admob:smallBanner:ShowCall_H_Ecpm",
                       "QV >> Admob:smallBanner:WillDisplay", "show banner"}));
    EXPECT_TRUE(ads->SmallBanner_High_ECPM->IsShowingAd());

    // A loading overlay coming up takes the banner down too.
    GameObject* home = LevelManager::Instance()->loading_home.Get();
    ASSERT_NE(home, nullptr);
    home->SetActive(true);
    EXPECT_FALSE(ads->SmallBanner_High_ECPM->IsShowingAd());
    home->SetActive(false);
    ASSERT_EQ(Run("click PauseGame\nclick ResumeGame\n"), "");
    ASSERT_TRUE(ads->SmallBanner_High_ECPM->IsShowingAd());

    Debug::ClearCaptured();
    ASSERT_EQ(Run("click TestLoseBtnClick\n"), "");
    // The HUD's trigger goes, then the failed panel's own (its interstitial) comes.
    EXPECT_EQ(With({"Banner:", "show banner"}),
              (Strings{"QV >> Admob:smallBanner:Hide", "QV >> Admob:mediumBanner:Hide",
                       "QV >> Admob:smallBanner:Hide", "QV >> Admob:mediumBanner:Hide"}));
    EXPECT_TRUE(Shown("LevelFailed"));
    EXPECT_FALSE(ads->SmallBanner_High_ECPM->IsShowingAd());
}

// A free-hunting variant takes the mode screen's banner away and keeps it
// away, as the trigger is switched off; the panel's Back leaves a banner that
// is up as it is.
TEST_F(Triggers, TheFreeHuntingPanelSwitchesTheModeScreensBannerOff) {
    AdmobAdsManager* ads = Launch();
    ASSERT_NE(ads, nullptr);
    world().LoadNow(Scenes::kModeSelection);
    Step();
    ASSERT_TRUE(ads->SmallBanner_High_ECPM->IsShowingAd());
    ModeSelection::instance->env_free_mode->SetActive(true);
    Debug::ClearCaptured();
    ASSERT_EQ(Run("click panel_off\n"), "");
    EXPECT_FALSE(Shown("env_free_mode"));
    EXPECT_EQ(With({"Banner:", "show banner"}), Strings{});
    EXPECT_TRUE(ads->SmallBanner_High_ECPM->IsShowingAd());

    ModeSelection::instance->env_free_mode->SetActive(true);
    ASSERT_EQ(Run("click free_mode_indexe_0\n"), "");
    // hide_banner, then the switched-off trigger's own hiding.
    EXPECT_EQ(With({"Banner:", "show banner"}),
              (Strings{"QV >> Admob:smallBanner:Hide", "QV >> Admob:mediumBanner:Hide",
                       "QV >> Admob:smallBanner:Hide", "QV >> Admob:mediumBanner:Hide"}));
    EXPECT_FALSE(ads->SmallBanner_High_ECPM->IsShowingAd());
    EXPECT_FALSE(GameObject::Find("canvas_ads_off")->GetComponent<ShowAds>()->enabled());
}

// The shop's own request and a control's second one within 0.2 s: two timed
// requests, and the manager drops the second while the first is loading.
TEST_F(Triggers, ASecondShopRequestWhileTheFirstLoadsIsDropped) {
    Network(R"({"formats": {"interstitial": {"high": {"latency": 1.0}}}})");
    // The manager alone first, so that the shop asks first.
    AdsMachine::AddManager();
    RunFor(1);
    world().LoadNow(Scenes::kMainMenu);
    Step();
    Debug::ClearCaptured();
    ASSERT_EQ(Run("click open_store_\nwait 0.1\n"), "");
    GameObject::FindObjectOfType<Shop_Manager>()->call_load_inter();
    ASSERT_EQ(Run("wait 0.3\n"), "");
    EXPECT_EQ(With({"iad"}), (Strings{"QV >> Admob:iad:LoadRequest_H_Ecpm"}));
    ASSERT_EQ(Run("wait 1\n"), "");
    EXPECT_EQ(With({"iad"}),
              (Strings{"QV >> Admob:iad:LoadRequest_H_Ecpm", "QV >> Admob:iad:Loaded_H_Ecpm"}));
}

}  // namespace
