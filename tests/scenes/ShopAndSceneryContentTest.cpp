/*
 * Tests the shop and scenery files from loading to play: the shipped ones load, damaged ones give
 * an exact error, and edited values turn up in the built scenes. ContentFiles works on a copy of
 * the shipped files, which Write changes through a function on the parsed JSON. An edit has to be
 * written before the scene that reads it is loaded. The last test runs the game as a separate
 * process to see what a bad file does at start-up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "frontend/Reward_manager.h"
#include "platform/core/GameObject.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Text.h"
#include "scenes/LevelContent.h"
#include "scenes/RewardPanel.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneryContent.h"
#include "scenes/ShopContent.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "support/ContentFiles.h"
#include "support/Process.h"
#include "support/SceneFixture.h"

namespace {

using nlohmann::json;

TEST_F(ContentFiles, TheShippedFilesLoad) {
    const ShopContent shop = ShopContent::Load(AssetPath("shop.json"));
    EXPECT_EQ(shop.guns[0].price, 0);
    // Stricter than the loader, whose price range for such a gun starts at 0: a shipped gun other
    // than the first must cost something.
    for (size_t k = 1; k < shop.guns.size(); ++k) EXPECT_GT(shop.guns[k].price, 0) << k;
    EXPECT_FALSE(shop.vehicles.empty());
    const SceneryContent scenery = SceneryContent::Load(AssetPath("scenery.json"));
    // The loader would accept a count of 0, so this holds the shipped file to having some trees,
    // and the next line some rocks.
    EXPECT_GT(scenery.trees.count, 0);
    EXPECT_GT(scenery.rocks.count, 0);
}

TEST_F(ContentFiles, ABadShopEntryIsNamedWithWhatIsWrong) {
    // Each message starts with the path of the bad entry, its indices counted from 0. The size
    // cases depend on the required lengths: erasing one gun leaves 5 of 6, adding a reward makes 8
    // of 7. A number such as 1e9 is stored as floating point but has no fraction, so it passes as
    // whole and fails on its range, whereas 2.5 fails as not whole.
    const std::vector<std::pair<Damage, std::string>> cases = {
        {[](json& j) { j["guns"].erase(5); },
         "guns: has 5 entries but must have 6, one per gun the hunt can be played with"},
        {[](json& j) { j["guns"][0]["price"] = 10; },
         "guns[0].price: must be 0: gun 0 is never bought"},
        {[](json& j) { j["guns"][2]["price"] = "300"; }, "guns[2].price: must be a whole number"},
        {[](json& j) { j["guns"][3]["price"] = -1; },
         "guns[3].price: must be between 0 and 1000000"},
        {[](json& j) { j["guns"][4].erase("specification"); }, "guns[4].specification: is missing"},
        {[](json& j) { j["vehicles"] = json::array(); }, "vehicles: must have at least 1 entries"},
        {[](json& j) { j["vehicles"][1]["name"] = "jeep_1"; },
         "vehicles[1].name: \"jeep_1\" is used twice"},
        {[](json& j) { j["vehicles"][2]["name"] = "a/b"; },
         "vehicles[2].name: must be a name without '/'"},
        {[](json& j) { j["vehicles"][3]["price"] = 2.5; },
         "vehicles[3].price: must be a whole number"},
        {[](json& j) { j["vehicles"][0]["specification"] = 7; },
         "vehicles[0].specification: must be a string"},
        {[](json& j) { j["daily_rewards"].push_back(900); },
         "daily_rewards: has 8 entries but must have 7, one per day of the reward's week"},
        {[](json& j) { j["daily_rewards"][6] = 1e9; },
         "daily_rewards[6]: must be between 0 and 1000000"},
        {[](json& j) { j.erase("daily_rewards"); }, "daily_rewards: is missing"},
        {[](json& j) { j = json::array(); }, "(top): must be an object"},
    };
    // The full text is compared, so rewording a loader message means changing it here too. Each
    // case expects only its own fault, so the damage must start from an undamaged file every time.
    for (auto& [damage, expected] : cases)
        EXPECT_EQ(ErrorOf<ShopContent>("shop.json", damage), expected);
}

TEST_F(ContentFiles, ABadSceneryEntryIsNamedWithWhatIsWrong) {
    // Some cases lean on shipped values: out_to = 10 is rejected only because the trees' from is
    // larger than 10, so moving the trees closer could make that case pass the loader.
    const std::vector<std::pair<Damage, std::string>> cases = {
        {[](json& j) { j["trees"]["count"] = -1; }, "trees.count: must be between 0 and 1000"},
        {[](json& j) { j["rocks"]["candidates"] = 0; },
         "rocks.candidates: must be between 1 and 10000"},
        {[](json& j) { j["trees"]["out_to"] = 10; }, "trees.out_to: must not be less than from"},
        {[](json& j) { j["rocks"].erase("radius"); }, "rocks.radius: is missing"},
        {[](json& j) { j["trees"]["turn"] = "left"; }, "trees.turn: must be a number"},
        {[](json& j) {
             j["pond"]["at"] = json::array({1, 2});
         },
         "pond.at: has 2 entries but must have 3, x, y and z"},
        {[](json& j) { j["pond"]["size"][1] = 0; }, "pond.size[1]: must be between 0.1 and 1000"},
        {[](json& j) { j["pond"]["shore_stones"] = 1.5; },
         "pond.shore_stones: must be a whole number"},
        {[](json& j) { j["showcase"]["orbit_distance"] = 0; },
         "showcase.orbit_distance: must be between 1 and 200"},
        {[](json& j) { j["showcase"] = 3; }, "showcase: must be an object"},
    };
    for (auto& [damage, expected] : cases)
        EXPECT_EQ(ErrorOf<SceneryContent>("scenery.json", damage), expected);
}

// The gun shop's labels show the file's prices, and buying charges what the
// label says; the showroom and the reward panel follow their entries too.
TEST_F(ContentFiles, TheShopScenesShowAndChargeTheFilesPrices) {
    Write("shop.json", [](json& j) {
        j["guns"][2]["price"] = 250;
        j["guns"][2]["specification"] = "Test rifle";
        j["vehicles"][1]["price"] = 40;
        j["daily_rewards"][0] = 77;
    });
    // Enough for one purchase: 300 coins less the edited price of 250 leaves the 50 checked after
    // buying.
    PrefsStore::Current().Set(Keys::mycoins, 300);
    world().LoadNow(Scenes::kGunSelection);
    Step();
    // The shop opens on gun 0, so two clicks bring up gun 2, the edited one.
    ASSERT_EQ(Run("click right\nclick right\n"), "");
    EXPECT_EQ(Inspect("price_2"), "@ Canvas/price_parent/price_2 active=1 text='250'");
    EXPECT_EQ(Inspect("specification_2/specification_text"),
              "@ Canvas/specification/specification_2/specification_text active=1 text='Test "
              "rifle'");
    ASSERT_EQ(Run("click buy\nframes 1\n"), "");
    EXPECT_EQ(PrefsStore::Current().Get(Keys::mycoins), 50);
    // Ownership of gun 2 is kept under a key numbered from 1, hence the 3, and the key says
    // Vehicle although a gun was bought.
    EXPECT_EQ(PrefsStore::Current().GetInt("Vehicle3"), 1);

    world().LoadNow(Scenes::kVehicleSelection);
    Step();
    ASSERT_EQ(Run("click RightFun\n"), "");
    EXPECT_EQ(Inspect("Canvas/price"), "@ Canvas/price active=1 text='40'");

    // The panel is built straight into the current world, so its construction is bracketed by
    // BeginBuild and EndBuild here.
    world().BeginBuild();
    GameObject* panel = BuildDailyRewardPanel(SceneKit::Node("Canvas"));
    world().EndBuild();
    GameObject* day1 = panel->FindChild("btn_pos/reward_btn_1/amount");
    ASSERT_NE(day1, nullptr);
    // The label carries a leading space before the number; the component's own list, checked next,
    // holds the plain value.
    EXPECT_EQ(day1->GetComponent<Text>()->text, " 77");
    EXPECT_EQ(panel->GetComponent<Reward_manager>()->reward.front(), 77);
}

// The scenery stands where the file puts it, in both environments.
TEST_F(ContentFiles, TheGameplaySceneryFollowsTheFile) {
    Write("scenery.json", [](json& j) {
        j["trees"]["count"] = 3;
        j["rocks"]["count"] = 0;
        j["pond"]["shore_stones"] = 2;
    });
    Play(1, 0, 1);
    // The place not being played is hidden, so both are reached as children of their common parent
    // instead of through Find.
    GameObject* places = GameObject::Find("envirment_");
    ASSERT_NE(places, nullptr);
    for (const char* place : {"jungle", "snow"}) {
        SCOPED_TRACE(place);
        GameObject* scenery = places->FindChild(place);
        ASSERT_NE(scenery, nullptr);
        EXPECT_EQ(scenery->FindChild("trees")->childCount(), 3u);
        EXPECT_EQ(scenery->FindChild("rocks")->childCount(), 0u);
        EXPECT_EQ(scenery->FindChild("water")->childCount(), 3u);  // the pond and two stones
    }
}

// Every content file is checked before anything is written.
TEST_F(ContentFiles, ABadShopOrSceneryFileStopsStartUpWithOneLine) {
    const std::vector<std::pair<std::string, Damage>> files = {
        {"shop.json", [](json& j) { j["daily_rewards"][0] = "fifty"; }},
        {"scenery.json", [](json& j) { j["trees"]["count"] = 1e9; }},
    };
    // Parallel to files: problem i is the one expected for damage i.
    const std::vector<std::string> problems = {"daily_rewards[0]: must be a whole number",
                                               "trees.count: must be between 0 and 1000"};
    for (size_t i = 0; i < files.size(); ++i) {
        const auto& [name, damage] = files[i];
        Write(name, damage);
        // The same path serves both rounds, which works because a refused start must not create
        // the directory.
        const auto data = assets / "data";
        auto r = RunHuntBinary({"--headless", "--seconds", "0", "--data-dir", data.string()});
        EXPECT_EQ(r.code, 1);
        // Comparing all of the error output proves that exactly one line was written, naming the
        // file and the entry.
        EXPECT_EQ(r.err, "hunt: " + (assets / name).string() + ": " + problems[i] + "\n");
        EXPECT_FALSE(std::filesystem::exists(data));
        // Puts the shipped file back so that the next round has a single bad file; otherwise the
        // error of this one could be reported again.
        std::filesystem::copy_file(shipped / name, assets / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
