#include <gtest/gtest.h>

#include <string>

#include "ads/AdsFixture.h"
#include "ads/ShowAds.h"
#include "ads/banner_off.h"
#include "ads/panel_of.h"
#include "platform/core/GameObject.h"
#include "scenes/SceneKit.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"

namespace {

class ShowAdsTest : public AdsFixture {
  protected:
    // A trigger on an object of its own, built hidden so the test says when it shows.
    ShowAds* Trigger(const std::string& name) {
        world().BeginBuild();
        auto* ads = SceneKit::Node(name, nullptr, false)->AddComponent<ShowAds>();
        world().EndBuild();
        return ads;
    }
};

// A medium banner over a small one that must stay: showing and taking it down
// never touches the small banner, and hide_banner does nothing at all.
TEST_F(ShowAdsTest, OneBannerAlwaysLeavesTheSmallBannerOnScreen) {
    Ready();
    ShowAds* small = Trigger("small");
    small->banner = true;
    small->banner_pos = AdPosition::Top;
    ShowAds* medium = Trigger("medium");
    medium->banner = true;
    medium->sceneIndex = 2;
    medium->OneBannerAlways = true;
    small->gameObject()->SetActive(true);
    ASSERT_TRUE(manager->SmallBanner_High_ECPM->IsShowingAd());
    Debug::ClearCaptured();

    medium->gameObject()->SetActive(true);
    EXPECT_EQ(Lines(), (Strings{"QV >> Admob:mediumBanner:ShowCall_H_Ecpm",
                                "event Is:: Admob_MB_ShowCall_H_Ecpm",
                                "QV >> Admob:mediumBanner:WillDisplay_H_Ecpm", "show banner"}));
    EXPECT_TRUE(manager->MediumBannerHighEcpm->IsShowingAd());
    EXPECT_EQ(manager->MediumBannerHighEcpm->GetPosition(), AdPosition::Bottom);
    EXPECT_TRUE(manager->SmallBanner_High_ECPM->IsShowingAd());

    Debug::ClearCaptured();
    medium->hide_banner();
    EXPECT_EQ(Lines(), Strings{});
    medium->gameObject()->SetActive(false);
    EXPECT_EQ(Lines(), (Strings{"QV >> Admob:mediumBanner:Hide"}));
    EXPECT_FALSE(manager->MediumBannerHighEcpm->IsShowingAd());
    EXPECT_TRUE(manager->SmallBanner_High_ECPM->IsShowingAd());

    // Without the flag both kinds go, on deactivation and on hide_banner alike.
    medium->OneBannerAlways = false;
    Debug::ClearCaptured();
    medium->hide_banner();
    EXPECT_EQ(Lines(), (Strings{"QV >> Admob:smallBanner:Hide", "QV >> Admob:mediumBanner:Hide"}));
    EXPECT_FALSE(manager->SmallBanner_High_ECPM->IsShowingAd());
}

// The newest trigger's banner replaces the one before; an interstitial trigger
// shows the loaded interstitial; switching off and on again shows it all again.
TEST_F(ShowAdsTest, EveryActivationHidesFirstThenShowsItsOwnAds) {
    Ready();
    manager->LoadInterstitial();
    RunFor(1);
    ShowAds* hud = Trigger("hud");
    hud->banner = true;
    hud->interstitial = true;
    Debug::ClearCaptured();
    hud->gameObject()->SetActive(true);
    EXPECT_EQ(Lines(),
              (Strings{"QV >> Admob:smallBanner:Hide", "QV >> Admob:mediumBanner:Hide",
                       "QV >> Admob:smallBanner:Hide", "QV >> Admob:smallBanner:ShowCall_H_Ecpm",
                       "event Is:: Admob_SB_ShowCall_H_Ecpm", "QV >> Admob:smallBanner:WillDisplay",
                       "show banner", "QV >> Admob:iad:ShowCall_H_Ecpm",
                       "event Is:: Admob_iAd_ShowCall_H_Ecpm", "QV >> Admob:iad:WillDisplay",
                       "event Is:: Admob_iAd_WillDisplay_H_Ecpm"}));

    Debug::ClearCaptured();
    hud->SetEnabled(false);
    EXPECT_EQ(Lines(), (Strings{"QV >> Admob:smallBanner:Hide", "QV >> Admob:mediumBanner:Hide"}));
    EXPECT_FALSE(manager->SmallBanner_High_ECPM->IsShowingAd());
    hud->SetEnabled(true);
    EXPECT_TRUE(manager->SmallBanner_High_ECPM->IsShowingAd());

    // Destroyed while on: the banners go with it.
    Debug::ClearCaptured();
    GameObject::Destroy(hud->gameObject());
    Step();
    Strings hides;
    for (auto& line : Lines())
        if (line.ends_with(":Hide")) hides.push_back(line);
    EXPECT_FALSE(hides.empty());
    EXPECT_FALSE(manager->SmallBanner_High_ECPM->IsShowingAd());
}

TEST_F(ShowAdsTest, TheLevelEventNamesTheSetAndTheLevel) {
    struct Case {
        int mode, environment, level;
        Strings lines;
    };
    const Case cases[] = {
        {0, 1, 4, {"Analytics: lvl_4deer_snow"}},
        {1, 0, 4, {"Analytics: lvl_34dino_jungle"}},
        {2, 1, 7, {"Analytics: lvl_57safari_snow"}},
        {3, 0, 4, {}},  // free hunting
        {0, 2, 4, {}},  // no such environment
    };
    // No ad interface: the event still goes, nothing else is logged.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.environment));
        ModeSelection::Current().mode_index = c.mode;
        ModeSelection::Current().index_envirnment = c.environment;
        GameManager::Instance().CurrentLevel = c.level;
        ShowAds* ads = Trigger("level");
        ads->firebase = true;
        ads->fire_base_ = "lvl_";
        Debug::ClearCaptured();
        ads->gameObject()->SetActive(true);
        EXPECT_EQ(Lines(), c.lines);
        GameObject::Destroy(ads->gameObject());
        Step();
    }
}

TEST_F(ShowAdsTest, WithoutAnAdInterfaceOnlyTheBannerLineIsWritten) {
    ShowAds* ads = Trigger("alone");
    ads->banner = true;
    ads->interstitial = true;
    ads->sceneIndex = 1;
    ads->gameObject()->SetActive(true);
    ads->hide_banner();
    ads->gameObject()->SetActive(false);
    EXPECT_EQ(Lines(), Strings{"show banner"});
    EXPECT_TRUE(Debug::Warnings().empty());
}

// A panel's controls over a screen's banner: off hides it and keeps it off,
// on shows it again, panel_off only closes the panel.
TEST_F(ShowAdsTest, APanelSwitchesAnotherObjectsBannerOffAndOn) {
    Ready();
    ShowAds* screen = Trigger("screen");
    screen->banner = true;
    screen->gameObject()->SetActive(true);
    world().BeginBuild();
    GameObject* panel = SceneKit::Node("panel");
    auto* controls = panel->AddComponent<panel_of>();
    controls->panel_ = panel;
    controls->ads_to_off = screen->gameObject();
    world().EndBuild();
    ASSERT_TRUE(manager->SmallBanner_High_ECPM->IsShowingAd());

    Debug::ClearCaptured();
    controls->ads_off();
    EXPECT_EQ(Lines(), (Strings{"QV >> Admob:smallBanner:Hide", "QV >> Admob:mediumBanner:Hide",
                                "QV >> Admob:smallBanner:Hide", "QV >> Admob:mediumBanner:Hide"}));
    EXPECT_FALSE(screen->enabled());
    EXPECT_FALSE(manager->SmallBanner_High_ECPM->IsShowingAd());

    controls->ads_on();
    EXPECT_TRUE(screen->enabled());
    EXPECT_TRUE(manager->SmallBanner_High_ECPM->IsShowingAd());
    EXPECT_EQ(Lines().back(), "show banner");

    controls->panel_off();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(manager->SmallBanner_High_ECPM->IsShowingAd());
}

// A loading object coming up takes the banner of the trigger it names down,
// and leaves that trigger on.
TEST_F(ShowAdsTest, ALoadingObjectHidesTheBannerWhileItIsUp) {
    Ready();
    ShowAds* screen = Trigger("screen");
    screen->banner = true;
    screen->gameObject()->SetActive(true);
    world().BeginBuild();
    GameObject* loading = SceneKit::Node("loading", nullptr, false);
    loading->AddComponent<banner_off>()->loading_ = screen->gameObject();
    world().EndBuild();
    Debug::ClearCaptured();
    loading->SetActive(true);
    EXPECT_EQ(Lines(), (Strings{"QV >> Admob:smallBanner:Hide", "QV >> Admob:mediumBanner:Hide"}));
    EXPECT_FALSE(manager->SmallBanner_High_ECPM->IsShowingAd());
    EXPECT_TRUE(screen->enabled());
}

// Scene data naming an object without a trigger: one warning per call, nothing else.
TEST_F(ShowAdsTest, AnObjectWithoutATriggerIsOneWarningForEachControl) {
    Ready();
    world().BeginBuild();
    GameObject* bare = SceneKit::Node("bare");
    GameObject* loading = SceneKit::Node("loading", nullptr, false);
    loading->AddComponent<banner_off>()->loading_ = bare;
    auto* controls = SceneKit::Node("panel")->AddComponent<panel_of>();
    controls->ads_to_off = bare;
    world().EndBuild();
    loading->SetActive(true);
    controls->ads_off();
    controls->ads_on();
    controls->panel_off();  // no panel_: nothing to close
    EXPECT_EQ(Debug::Warnings(),
              (Strings{"banner_off: loading_ carries no ShowAds; no banner is hidden",
                       "panel_of.ads_off: ads_to_off carries no ShowAds; nothing changes",
                       "panel_of.ads_on: ads_to_off carries no ShowAds; nothing changes"}));
    EXPECT_EQ(Lines(), Strings{});
}

}  // namespace
