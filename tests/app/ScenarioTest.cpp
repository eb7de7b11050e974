#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "support/Process.h"
#include "support/WorldFixture.h"

namespace {

std::string Scenario(const std::string& name) {
    return std::string(HUNT_SOURCE_DIR) + "/tests/scenarios/" + name;
}

// Whether the output has an inspect line with exactly these fields before its
// placement (pos=, yaw=, then color= for texts and images).
bool Inspected(const std::string& out, const std::string& fields) {
    return out.find(fields + " pos=") != std::string::npos;
}

class Scenarios : public ::testing::Test {
  protected:
    void SetUp() override { dir = MakeTempDir("hunt-scenario"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Get(const std::string& key) {
        auto r = RunHuntBinary({"prefs", "get", key, "--data-dir", dir.string()});
        return r.out;
    }
    std::filesystem::path dir;
};

TEST_F(Scenarios, DinosaurJungleLevelOneWonWithTheTestButton) {
    auto r = RunHuntBinary({"--headless", "--play", "dino", "jungle", "1", "--data-dir",
                            dir.string(), "--script", Scenario("dino_jungle_complete.hunt")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/Instruction_Panel active=1")) << r.out;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/Hud/objective_bar active=1 text=' 1'")) << r.out;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/LevelComplete active=1")) << r.out;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/LevelComplete/coins active=1 text=' 200'"));
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/LevelComplete/total_coinss active=1 text=' 200'"));
    EXPECT_NE(r.out.find("update level\n"), std::string::npos);
    EXPECT_EQ(Get("level_new"), "2\n");
    EXPECT_EQ(Get("mycoins"), "200\n");
}

TEST_F(Scenarios, TimedLevelRunsOutAndLeavesTheFailedPanel) {
    auto r = RunHuntBinary({"--headless", "--play", "dino", "jungle", "2", "--data-dir",
                            dir.string(), "--script", Scenario("dino_jungle_timeout.hunt")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/Hud/Timer/Timer_txt active=1 text='00:00'")) << r.out;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/LevelFailed active=1")) << r.out;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/LevelComplete active=0")) << r.out;
    EXPECT_EQ(Get("level_new"), "");  // nothing saved
    EXPECT_EQ(Get("mycoins"), "");
}

TEST_F(Scenarios, DinosaurJungleLevelOneWonByAimingAndFiring) {
    auto r = RunHuntBinary({"--headless", "--play", "dino", "jungle", "1", "--data-dir",
                            dir.string(), "--script", Scenario("dino_jungle_shoot.hunt")});
    ASSERT_EQ(r.code, 0) << r.err;
    auto at = [&](const std::string& line) { return r.out.find(line + "\n"); };
    // One shot anywhere kills the first raptor.
    EXPECT_NE(at("kill remaining animals"), std::string::npos) << r.out;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/Hud/objective_bar active=1 text=' 1'")) << r.out;
    // The last one: the slow-motion bullet flies with the HUD hidden and kills.
    EXPECT_TRUE(Inspected(r.out, "@ Bullets active=1")) << r.out;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/Hud active=0")) << r.out;
    EXPECT_LT(at("active bullet"), at("do somthing")) << r.out;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/Hud/kill_tag active=1 text='You Are A Good Hunter'"))
        << r.out;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/LevelComplete active=1")) << r.out;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/LevelComplete/coins active=1 text=' 200'"));
    EXPECT_EQ(r.out.find("TestObjectiveCompleteBtnClick"), std::string::npos);
    EXPECT_EQ(Get("level_new"), "2\n");
    EXPECT_EQ(Get("mycoins"), "200\n");
}

TEST_F(Scenarios, DinosaurJungleLevelOneLostToTheRaptorsAttacks) {
    auto r = RunHuntBinary({"--headless", "--play", "dino", "jungle", "1", "--data-dir",
                            dir.string(), "--script", Scenario("dino_jungle_attacked.hunt")});
    ASSERT_EQ(r.code, 0) << r.err;
    auto count = [&](const std::string& line) {
        size_t n = 0;
        for (size_t at = r.out.find(line + "\n"); at != std::string::npos;
             at = r.out.find(line + "\n", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("doing attack"), 4u) << r.out;  // 30 each from 100
    EXPECT_EQ(count("level fail"), 1u) << r.out;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/LevelFailed active=1")) << r.out;
    EXPECT_TRUE(Inspected(r.out, "@ Canvas/LevelComplete active=0")) << r.out;
    EXPECT_EQ(Get("level_new"), "");
    EXPECT_EQ(Get("mycoins"), "");
}

TEST_F(Scenarios, PlayArgumentsAreChecked) {
    for (auto args : std::vector<std::vector<std::string>>{
             {"--play", "bear", "jungle", "1"},
             {"--play", "dino", "desert", "1"},
             {"--play", "dino", "jungle", "zero"},
             {"--play", "free", "6"},
         }) {
        args.insert(args.begin(), "--headless");
        args.insert(args.end(), {"--data-dir", dir.string()});
        auto r = RunHuntBinary(args);
        EXPECT_EQ(r.code, 2) << args[2];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace

namespace {

TEST(StartUp, ABadContentFileStopsItWithOneLine) {
    // The file's text, or no text for a folder in its place.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {R"({"showcase_animals": []})", "showcase_animals: must have at least 1 entries"},
        {R"({"delay": [1e400]})", "delay[0]: the number 1e400 is out of range"},
        {std::nullopt, "(top): is a folder, not a file"},
    };
    for (auto& [text, expected] : cases) {
        auto dir = MakeTempDir("hunt-assets");
        auto file = dir / "levels.json";
        if (text)
            std::ofstream(file) << *text;
        else
            std::filesystem::create_directory(file);
        setenv("HUNT_ASSETS_DIR", dir.c_str(), 1);
        auto r =
            RunHuntBinary({"--headless", "--seconds", "0", "--data-dir", (dir / "data").string()});
        unsetenv("HUNT_ASSETS_DIR");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "hunt: " + file.string() + ": " + expected + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "data"));  // stopped before anything is written
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
