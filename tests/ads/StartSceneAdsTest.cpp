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
#include "state/SceneNames.h"
#include "support/AdsSceneFixture.h"

namespace {

using Strings = std::vector<std::string>;

// The real start scene, with the ad manager it makes, and the main menu, on a
// network whose interstitial High and Medium units have no fill.
class StartSceneAdsTest : public AdsSceneFixture {
  protected:
    static Strings Interstitial(const Strings& lines) {
        Strings out;
        for (auto& line : lines)
            if (line.starts_with("QV >> Admob:iad:")) out.push_back(line);
        return out;
    }
};

TEST_F(StartSceneAdsTest, TheStartScenesRequestWalksToLowAndTheShopShowsIt) {
    Network(R"({"formats": {"interstitial": {"high": {"sequence": ["No fill."]},
                                             "medium": {"sequence": ["No fill."]}}}})");
    ASSERT_FALSE(HasFatalFailure());
    Launch();
    EXPECT_EQ(
        Interstitial(Lines()),
        (Strings{
            "QV >> Admob:iad:LoadRequest_H_Ecpm", "QV >> Admob:iad:NoInventory_H_Ecpm :: No fill.",
            "QV >> Admob:iad:LoadRequest_M_Ecpm", "QV >> Admob:iad:NoInventory_M_Ecpm :: No fill.",
            "QV >> Admob:iad:LoadRequest_L_Ecpm", "QV >> Admob:iad:Loaded_L_Ecpm"}));
    ASSERT_EQ(GameObject::FindObjectsOfType<MediationHandler>().size(), 1u);
    EXPECT_NE(GameObject::FindObjectOfType<AdmobAdsManager>(), nullptr);

    ASSERT_EQ(Run("click AcceptPrivacy\nclick LoadMenuScene\nframes 1\n"), "");
    ASSERT_EQ(SceneManager::GetActiveScene().name, Scenes::MainMenu);
    Debug::ClearCaptured();
    ASSERT_EQ(Run("click open_store_\nwait 0.25\n"), "");
    EXPECT_EQ(Interstitial(Lines()), Strings{});  // loaded already: the shop's request is dropped
    // Leaving the shop shows the interstitial it had loaded.
    ASSERT_EQ(Run("click close_store_\nframes 2\n"), "");
    EXPECT_EQ(Interstitial(Lines()),
              (Strings{"QV >> Admob:iad:ShowCall_L_Ecmp", "QV >> Admob:iad:WillDisplay",
                       "QV >> Admob:iad:Displayed_L_Ecpm"}));

    // One manager for the process: a second start makes none.
    SceneManager::LoadScene(Scenes::kStart);
    Step();
    EXPECT_EQ(GameObject::FindObjectsOfType<MediationHandler>().size(), 1u);
}

}  // namespace
