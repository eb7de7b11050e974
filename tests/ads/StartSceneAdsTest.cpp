#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "frontend/Shop_Manager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/SystemInfo.h"
#include "scenes/SceneKit.h"
#include "state/SceneNames.h"
#include "support/SceneFixture.h"

namespace {

using Strings = std::vector<std::string>;

// The real start scene and main menu with the ad manager as the surviving ad
// interface (the start scene then adds no stand-in of its own), on a network
// whose interstitial High and Medium units have no fill.
class StartSceneAdsTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        setenv("HUNT_GA_GAME_KEY", "test-game-key", 1);
        setenv("HUNT_GA_SECRET_KEY", "test-secret-key", 1);
        Application::reachabilityOverride = NetworkReachability::ReachableViaLocalAreaNetwork;
        SystemInfo::SetSystemMemorySize(2048);
    }
    void TearDown() override {
        unsetenv("HUNT_GA_GAME_KEY");
        unsetenv("HUNT_GA_SECRET_KEY");
        SceneFixture::TearDown();
    }
    static Strings Interstitial(const Strings& lines) {
        Strings out;
        for (auto& line : lines)
            if (line.starts_with("QV >> Admob:iad:")) out.push_back(line);
        return out;
    }
};

TEST_F(StartSceneAdsTest, TheStartScenesRequestWalksToLowAndTheShopShowsIt) {
    std::string problem;
    auto config = AdNetworkConfig::Parse(
        R"({"formats": {"interstitial": {"high": {"sequence": ["No fill."]},
                                         "medium": {"sequence": ["No fill."]}}}})",
        "ads.json", problem);
    ASSERT_TRUE(config) << problem;
    MobileAds::Configure(*config);
    world().BeginBuild();
    auto* manager = SceneKit::Node("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
    manager->enableTestAds = true;
    manager->TestAdmob_ID = AdmobAdsManager::SampleIds("test");
    world().EndBuild();
    world().LoadNow(Scenes::kStart);
    RunFor(2);
    EXPECT_EQ(
        Interstitial(Lines()),
        (Strings{
            "QV >> Admob:iad:LoadRequest_H_Ecpm", "QV >> Admob:iad:NoInventory_H_Ecpm :: No fill.",
            "QV >> Admob:iad:LoadRequest_M_Ecpm", "QV >> Admob:iad:NoInventory_M_Ecpm :: No fill.",
            "QV >> Admob:iad:LoadRequest_L_Ecpm", "QV >> Admob:iad:Loaded_L_Ecpm"}));
    EXPECT_EQ(GameObject::FindObjectsOfType<MediationHandler>().size(), 1u);

    ASSERT_EQ(Run("click AcceptPrivacy\nclick LoadMenuScene\nframes 1\n"), "");
    ASSERT_EQ(SceneManager::GetActiveScene().name, Scenes::MainMenu);
    Debug::ClearCaptured();
    ASSERT_EQ(Run("click open_store_\nwait 0.25\n"), "");
    EXPECT_EQ(Interstitial(Lines()), Strings{});  // loaded already: the shop's request is dropped
    auto* shop = GameObject::FindObjectOfType<Shop_Manager>(true);
    ASSERT_NE(shop, nullptr);
    shop->show_interstial();
    Step(2);
    EXPECT_EQ(Interstitial(Lines()),
              (Strings{"QV >> Admob:iad:ShowCall_L_Ecmp", "QV >> Admob:iad:WillDisplay",
                       "QV >> Admob:iad:Displayed_L_Ecpm"}));
}

}  // namespace
