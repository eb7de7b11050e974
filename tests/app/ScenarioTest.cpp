#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/WorldFixture.h"

namespace {

std::string Scenario(const std::string& name) {
    return std::string(HUNT_SOURCE_DIR) + "/tests/scenarios/" + name;
}

// The lines a script's inspect and tree commands printed ("@ ..."), in order.
std::vector<std::string> Printed(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("@ ", 0) == 0) lines.push_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

// Inspect lines of UI objects: they stand at the origin, unturned; texts print
// their colour, panels their tint (#0D140D at 85%).
const char* const kPanel = " pos=0,0,0 yaw=0 color=#0D140DD9";
const char* const kWhite = " pos=0,0,0 yaw=0 color=#FFFFFF";
const char* const kRed = " pos=0,0,0 yaw=0 color=#FF0000";
const char* const kGreen = " pos=0,0,0 yaw=0 color=#00FF00";

std::string Ui(const std::string& fields, const char* placement) {
    return fields + placement;
}

class Scenarios : public ::testing::Test {
  protected:
    void SetUp() override { dir = MakeTempDir("hunt-scenario"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Get(const std::string& key) {
        auto r = RunHuntBinary({"prefs", "get", key, "--data-dir", dir.string()});
        return r.out;
    }
    ProcessResult Play(const std::string& level, const std::string& script) {
        return RunHuntBinary({"--headless", "--play", "dino", "jungle", level, "--data-dir",
                              dir.string(), "--script", Scenario(script)});
    }
    std::filesystem::path dir;
};

TEST_F(Scenarios, DinosaurJungleLevelOneWonWithTheTestButton) {
    auto r = Play("1", "dino_jungle_complete.hunt");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Printed(r.out),
              (Lines{
                  Ui("@ Canvas/Instruction_Panel active=1", kPanel),
                  Ui("@ Canvas/Hud/objective_bar active=1 text=' 1'", kWhite),
                  Ui("@ Canvas/LevelComplete active=1", kPanel),
                  Ui("@ Canvas/LevelComplete/coins active=1 text=' 200'", kWhite),
                  Ui("@ Canvas/LevelComplete/total_coinss active=1 text=' 200'", kWhite),
              }))
        << r.out;
    EXPECT_NE(r.out.find("update level\n"), std::string::npos);
    EXPECT_EQ(Get("level_new"), "2\n");
    EXPECT_EQ(Get("mycoins"), "200\n");
}

TEST_F(Scenarios, TimedLevelTurnsRedAtFifteenSecondsRunsOutAndLeavesTheFailedPanel) {
    auto r = Play("2", "dino_jungle_timeout.hunt");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Printed(r.out), (Lines{
                                  Ui("@ Canvas/Hud/Timer/Timer_txt active=1 text='00:16'", kWhite),
                                  Ui("@ Canvas/Hud/Timer/Timer_txt active=1 text='00:15'", kRed),
                                  Ui("@ Canvas/Hud/Timer/Timer_txt active=1 text='00:00'", kRed),
                                  Ui("@ Canvas/LevelFailed active=1", kPanel),
                                  Ui("@ Canvas/LevelComplete active=0", kPanel),
                              }))
        << r.out;
    EXPECT_EQ(Get("level_new"), "");  // nothing saved
    EXPECT_EQ(Get("mycoins"), "");
}

TEST_F(Scenarios, DinosaurJungleLevelOneWonByAimingAndFiring) {
    auto r = Play("1", "dino_jungle_shoot.hunt");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Printed(r.out),
              (Lines{
                  // White over the ground, green over the first raptor.
                  Ui("@ Canvas/Hud/cross_img active=1", kWhite),
                  Ui("@ Canvas/Hud/cross_img active=1", kGreen),
                  // One shot anywhere kills it.
                  Ui("@ Canvas/Hud/objective_bar active=1 text=' 1'", kWhite),
                  // The last one: the slow-motion bullet leaves the aim point, on
                  // the spawn point at eye height, along the aim at the raptor
                  // straight ahead, with the HUD hidden...
                  "@ Bullets active=1 pos=0,1.6,0 yaw=0",
                  "@ Canvas/Hud active=0 pos=0,0,0 yaw=0",
                  // ...and kills.
                  Ui("@ Canvas/Hud/kill_tag active=1 text='You Are A Good Hunter'", kWhite),
                  Ui("@ Canvas/LevelComplete active=1", kPanel),
                  Ui("@ Canvas/LevelComplete/coins active=1 text=' 200'", kWhite),
                  Ui("@ Canvas/LevelComplete/total_coinss active=1 text=' 200'", kWhite),
              }))
        << r.out;
    auto at = [&](const std::string& line) { return r.out.find(line + "\n"); };
    EXPECT_NE(at("kill remaining animals"), std::string::npos) << r.out;
    EXPECT_LT(at("active bullet"), at("do somthing")) << r.out;
    EXPECT_EQ(r.out.find("TestObjectiveCompleteBtnClick"), std::string::npos);
    EXPECT_EQ(Get("level_new"), "2\n");
    EXPECT_EQ(Get("mycoins"), "200\n");
}

TEST_F(Scenarios, DinosaurJungleLevelOneLostToTheRaptorsAttacks) {
    auto r = Play("1", "dino_jungle_attacked.hunt");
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
    EXPECT_EQ(Printed(r.out), (Lines{
                                  Ui("@ Canvas/LevelFailed active=1", kPanel),
                                  Ui("@ Canvas/LevelComplete active=0", kPanel),
                              }))
        << r.out;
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
