#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "scenes/LevelContent.h"
#include "support/WorldFixture.h"

namespace {

using nlohmann::json;

class LevelContentFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = MakeTempDir("hunt-content");
        std::ifstream in(AssetPath("levels.json"));
        good = json::parse(in);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The message of loading the shipped file with one change made to it.
    std::string ErrorOf(const std::function<void(json&)>& damage) {
        json copy = good;
        damage(copy);
        auto file = dir / "levels.json";
        std::ofstream(file) << copy.dump();
        try {
            LevelContent::Load(file);
        } catch (const ContentError& e) {
            return std::string(e.what()).substr(file.string().size() + 2);
        }
        return "";
    }
    std::filesystem::path dir;
    json good;
};

TEST_F(LevelContentFile, TheShippedFileLoads) {
    LevelContent c = LevelContent::Load(AssetPath("levels.json"));
    for (auto& set : c.sets) EXPECT_GE(set.size(), 3u);
    EXPECT_EQ(c.sets[2][0].objective, 2);
}

TEST_F(LevelContentFile, ABadEntryIsNamedWithWhatIsWrong) {
    const std::vector<std::pair<std::function<void(json&)>, std::string>> cases = {
        {[](json& j) { j["sets"]["dino_snow"][1].erase("time"); },
         "sets.dino_snow[1].time: is missing"},
        {[](json& j) { j["sets"]["deer_jungle"][0]["objective"] = 0; },
         "sets.deer_jungle[0].objective: must be between 1 and 100"},
        {[](json& j) { j["sets"]["safari_snow"][2]["animal"] = 6; },
         "sets.safari_snow[2].animal: must be between 0 and 5"},
        {[](json& j) { j["sets"]["deer_snow"][0]["timed"] = "yes"; },
         "sets.deer_snow[0].timed: must be true or false"},
        {[](json& j) { j["sets"]["dino_jungle"] = json::array(); },
         "sets.dino_jungle: must have at least 1 entries"},
        {[](json& j) { j["delay"] = json::array({1.0}); },
         "delay: has 1 entries but a level table has 3 levels"},
        {[](json& j) { j["weight_new"][1] = 2.5; }, "weight_new[1]: must be a whole number"},
        {[](json& j) { j.erase("sets"); }, "sets: is missing"},
        {[](json& j) { j["species"].erase("Lion"); }, "species.Lion: is missing"},
        {[](json& j) { j["species"]["Raptor"]["hp"] = 0; },
         "species.Raptor.hp: must be between 1 and 100000"},
    };
    for (auto& [damage, expected] : cases) EXPECT_EQ(ErrorOf(damage), expected);
}

TEST_F(LevelContentFile, NotJsonAtAll) {
    auto file = dir / "levels.json";
    std::ofstream(file) << "{ \"sets\": ";
    try {
        LevelContent::Load(file);
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos);
    }
}

}  // namespace
