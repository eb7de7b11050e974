/*
 * Runs the game binary on scripts and checks what a player would be left with: the exit code, the
 * lines printed by the script's commands, and the saved preferences. A test in the Scenarios
 * fixture gives one temporary data directory to the game and then to separate prefs or reminders
 * runs, so results pass from one run to the next through that directory. In the scripted runs the
 * exit code is asserted first, so a script that broke off reports its error text instead of a long
 * list of differences. The start-up and ad tests make their own directories, because they put
 * files in place before the game starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "support/Process.h"
#include "support/WorldFixture.h"

namespace {

// The path hangs off the HUNT_SOURCE_DIR macro, which must be defined as a string when this is
// compiled. The name is the bare file name with its extension.
std::string Scenario(const std::string& name) {
    return std::string(HUNT_SOURCE_DIR) + "/tests/scenarios/" + name;
}

// The lines a script's inspect and tree commands printed ("@ ..."), in order,
// up to the colour: the pitch, rectangle and triangles after it are the runner
// tests' to check.
std::vector<std::string> Printed(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // rfind with position 0 can match only at the start of the line, so it works as a prefix test.
    // When a line has no " pitch=", find gives npos and substr keeps the whole line; otherwise "@
    // Stag active=1 pos=0,0,0 yaw=0 pitch=0" is kept up to "yaw=0".
    for (std::string line; std::getline(in, line);)
        if (line.rfind("@ ", 0) == 0) lines.push_back(line.substr(0, line.find(" pitch=")));
    return lines;
}

using Lines = std::vector<std::string>;

// Inspect lines of UI objects: they stand at the origin, unturned; texts print
// their colour, the level's dialogs their backdrop's (black at 60%).
const char* const kPanel = " pos=0,0,0 yaw=0 color=#00000099";
// An opaque colour is expected with six digits; a translucent one carries its alpha as two more,
// as in kPanel, where 0x99 is 153 and 153 / 255 = 0.6.
const char* const kWhite = " pos=0,0,0 yaw=0 color=#FFFFFF";
const char* const kRed = " pos=0,0,0 yaw=0 color=#FF0000";
const char* const kGreen = " pos=0,0,0 yaw=0 color=#00FF00";

// The placement constants begin with a space, so the fields are passed without one at their end.
// Taking the fields as a std::string is what lets + join them to a plain character pointer.
std::string Ui(const std::string& fields, const char* placement) {
    return fields + placement;
}

// GoogleTest builds a new fixture object for each test, so a test starts with an empty data
// directory and sees no coins or levels saved by another one.
class Scenarios : public ::testing::Test {
  protected:
    void SetUp() override { dir = MakeTempDir("hunt-scenario"); }
    // Runs after a failed ASSERT in the test body too, so a broken scenario does not leave its
    // directory behind.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Reads a preference in a process of its own once the game has ended, so it sees what was
    // stored and not what the game held in memory. The result keeps the newline that ends the
    // printed value, hence "2\n" in the tests; they expect an empty string for a key that was not
    // saved.
    std::string Get(const std::string& key) {
        auto r = RunHuntBinary({"prefs", "get", key, "--data-dir", dir.string()});
        return r.out;
    }
    // Fixes the animal and the place to dino and jungle; the scenarios that need another animal or
    // the start scene build their own argument list. The exit code is left for the caller to
    // assert.
    ProcessResult Play(const std::string& level, const std::string& script) {
        return RunHuntBinary({"--headless", "--play", "dino", "jungle", level, "--data-dir",
                              dir.string(), "--script", Scenario(script)});
    }
    std::filesystem::path dir;
};

// The reward and the total are both 200 because the data directory is new: there are no earlier
// coins to add to. Winning level 1 moves level_new on to 2.
TEST_F(Scenarios, DinosaurJungleLevelOneWonWithTheTestButton) {
    auto r = Play("1", "dino_jungle_complete.hunt");
    ASSERT_EQ(r.code, 0) << r.err;
    // Comparing the whole list checks the order and the number of lines as well as their text, so
    // adding an inspect command to the script means adding its line here.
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
    // The samples at 00:16 and 00:15 pin the edge of the warning: white one second before it, red
    // exactly on it. The last line makes sure that running out of time did not open the win dialog
    // as well.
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
    // The newline in the search text means a longer line that merely starts with the same words
    // does not match. The result is an offset into the output, which lets two log lines be
    // compared for order.
    auto at = [&](const std::string& line) { return r.out.find(line + "\n"); };
    EXPECT_NE(at("kill remaining animals"), std::string::npos) << r.out;
    // The bullet has to become active before the later step is logged. npos is the largest size_t,
    // so the comparison also fails when "active bullet" was not printed.
    EXPECT_LT(at("active bullet"), at("do somthing")) << r.out;
    // The win must come from the shots, so the log must hold no trace of the test button's click.
    EXPECT_EQ(r.out.find("TestObjectiveCompleteBtnClick"), std::string::npos);
    EXPECT_EQ(Get("level_new"), "2\n");
    EXPECT_EQ(Get("mycoins"), "200\n");
}

TEST_F(Scenarios, DinosaurJungleLevelOneLostToTheRaptorsAttacks) {
    auto r = Play("1", "dino_jungle_attacked.hunt");
    ASSERT_EQ(r.code, 0) << r.err;
    // Counts the places where the text ends a line. Each search resumes one character past the
    // last match, so the loop moves forward and stops at npos.
    auto count = [&](const std::string& line) {
        size_t n = 0;
        for (size_t at = r.out.find(line + "\n"); at != std::string::npos;
             at = r.out.find(line + "\n", at + 1))
            ++n;
        return n;
    };
    // Three attacks leave 100 - 90 = 10, so the fourth is the one that ends the level. Asking for
    // exactly four also catches attacks that go on after the player has lost.
    EXPECT_EQ(count("doing attack"), 4u) << r.out;  // 30 each from 100
    // The level may fail once only, even though the raptors are still around the player at that
    // moment.
    EXPECT_EQ(count("level fail"), 1u) << r.out;
    EXPECT_EQ(Printed(r.out), (Lines{
                                  Ui("@ Canvas/LevelFailed active=1", kPanel),
                                  Ui("@ Canvas/LevelComplete active=0", kPanel),
                              }))
        << r.out;
    EXPECT_EQ(Get("level_new"), "");
    EXPECT_EQ(Get("mycoins"), "");
}

// An inspect line's pos=X,Y,Z.
glm::vec3 PosOf(const std::string& line) {
    // Stays at the origin when the line has no position, so a caller cannot tell that case from an
    // object standing at 0,0,0. The space in " pos=" keeps the search from matching the tail of a
    // longer word.
    glm::vec3 p(0.0f);
    const auto at = line.find(" pos=");
    if (at != std::string::npos) std::sscanf(line.c_str() + at, " pos=%f,%f,%f", &p.x, &p.y, &p.z);
    return p;
}

TEST_F(Scenarios, DinosaurJungleLevelTwoLostStandingStillToARaptorThatCameForThePlayer) {
    auto r = Play("2", "dino_jungle_stand_attacked.hunt");
    ASSERT_EQ(r.code, 0) << r.err;
    size_t attacks = 0;
    for (size_t at = r.out.find("doing attack\n"); at != std::string::npos;
         at = r.out.find("doing attack\n", at + 1))
        ++attacks;
    EXPECT_EQ(attacks, 4u) << r.out;  // 30 each from 100
    const auto lines = Printed(r.out);
    // The lines are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(lines.size(), 4u) << r.out;
    // Exact comparison works because the coordinates are whole numbers, which survive printing and
    // parsing as floats unchanged.
    EXPECT_EQ(PosOf(lines[0]), glm::vec3(-10, 0, 40)) << lines[0];
    // The length of a position is its distance from the origin, near which the player stands. The
    // raptor set out from (-10, 0, 40), about 41.2 away, so under 8 means it really crossed the
    // ground.
    EXPECT_LT(glm::length(PosOf(lines[1])), 8.0f) << lines[1];  // it came to the player
    EXPECT_EQ(lines[2], Ui("@ Canvas/LevelFailed active=1", kPanel));
    EXPECT_EQ(lines[3], Ui("@ Canvas/LevelComplete active=0", kPanel));
    EXPECT_EQ(Get("level_new"), "");
}

TEST_F(Scenarios, DeerJungleLevelThreeStagRunsToItsRefugeFromThePlayer) {
    auto r = RunHuntBinary({"--headless", "--play", "deer", "jungle", "3", "--data-dir",
                            dir.string(), "--script", Scenario("deer_jungle_flee.hunt")});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = Printed(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;
    // The first three lines are taken before anything has moved and serve as references for the
    // later ones. The indexes follow the order of the inspect commands in the script, so the two
    // must be changed together.
    const glm::vec3 mark = PosOf(lines[0]), refuge = PosOf(lines[1]), loop = PosOf(lines[2]);
    EXPECT_EQ(mark, glm::vec3(-10, 0, 40)) << lines[0];
    // The player walked up; the stag ran to its refuge and stays there.
    EXPECT_GT(PosOf(lines[3]).z, 40.0f) << lines[3];
    EXPECT_LT(glm::distance(PosOf(lines[4]), refuge), 1.5f) << lines[4];
    EXPECT_LT(glm::distance(PosOf(lines[6]), refuge), 1.5f) << lines[6];
    // The third walked its loop, away from where it was put.
    EXPECT_GT(glm::distance(PosOf(lines[5]), loop), 3.0f) << lines[5];
}

// From the start scene, with no --play, by clicking only.
TEST_F(Scenarios, ANewPlayerClicksFromThePrivacyNoticeThroughEveryScreenIntoTheFirstLevelAndBack) {
    auto r = RunHuntBinary({"--headless", "--data-dir", dir.string(), "--script",
                            Scenario("frontend_first_level.hunt")});
    ASSERT_EQ(r.code, 0) << r.err;
    // Reads the same as kPanel, but describes the tint of a level's lock and not a dialog's
    // backdrop.
    const char* const kLock = " pos=0,0,0 yaw=0 color=#00000099";
    // The lock on level 2 is inspected before and after the win, the one on level 3 only after it.
    // Together they show that a win opens the next level and no more.
    EXPECT_EQ(Printed(r.out),
              (Lines{
                  Ui("@ Canvas/dino_jungle/content/PlayLevel_2/lock active=1", kLock),
                  Ui("@ Canvas/LevelComplete active=1", kPanel),
                  Ui("@ Canvas/LevelComplete/coins active=1 text=' 200'", kWhite),
                  "@ Canvas/dino_jungle/content/PlayLevel_2 active=1 interactable=1 pos=0,0,0 "
                  "yaw=0",
                  Ui("@ Canvas/dino_jungle/content/PlayLevel_2/lock active=0", kLock),
                  Ui("@ Canvas/dino_jungle/content/PlayLevel_3/lock active=1", kLock),
              }));
    // These are written by the clicks through the opening screens; the level and the coins below
    // come from the win.
    EXPECT_EQ(Get("privacy"), "1\n");
    EXPECT_EQ(Get("DinoUnlocked"), "1\n");
    EXPECT_EQ(Get("level_new"), "2\n");
    EXPECT_EQ(Get("mycoins"), "200\n");
}

TEST_F(Scenarios, DinosaurJungleLevelFifteenWonLeavesDeerOpenOnTheModeScreen) {
    // Seeds the progress in the same data directory before the game starts, so the level screen
    // opens with level 15 playable and 16 still locked.
    ASSERT_EQ(RunHuntBinary({"prefs", "set", "level_new", "15", "--data-dir", dir.string()}).code,
              0);
    auto r = RunHuntBinary({"--headless", "--data-dir", dir.string(), "--script",
                            Scenario("frontend_deer_opens.hunt")});
    ASSERT_EQ(r.code, 0) << r.err;
    const char* const kLock = " pos=0,0,0 yaw=0 color=#00000099";
    // The objective bar is read twice: hidden with ' 0' before the level has begun, then shown
    // with the 7 that level 15 asks for.
    EXPECT_EQ(Printed(r.out),
              (Lines{
                  Ui("@ Canvas/dino_jungle/content/PlayLevel_16/lock active=1", kLock),
                  Ui("@ Canvas/Hud/objective_bar active=0 text=' 0'", kWhite),
                  Ui("@ Canvas/Hud/objective_bar active=1 text=' 7'", kWhite),  // level 15
                  Ui("@ Canvas/LevelComplete active=1", kPanel),
                  "@ Canvas/modes/jungle_mode/message_0 active=0 interactable=1 pos=0,0,0 yaw=0",
                  "@ Canvas/modes/jungle_mode active=1 interactable=1 pos=0,0,0 yaw=0",
                  Ui("@ Canvas/dino_jungle/content/PlayLevel_16/lock active=0", kLock),
              }));
    EXPECT_EQ(Get("level_new"), "16\n");
    EXPECT_EQ(Get("DeerUnlocked"), "1\n");
}

// One start: the return reminder is due an hour later and repeats every 8 hours.
TEST_F(Scenarios, OneStartLeavesOneReminderAnHourAhead) {
    // The game and the reminders command take the time zone from the environment, so both must run
    // while it is UTC; the printed time is then in the zone that timegm assumes below.
    setenv("TZ", "UTC", 1);
    // Taken before the launch, so the time the process needs can only make the reminder look
    // later, never earlier.
    const auto before = std::chrono::system_clock::now();
    ASSERT_EQ(RunHuntBinary({"--headless", "--seconds", "2", "--data-dir", dir.string()}).code, 0);
    auto r = RunHuntBinary({"reminders", "--data-dir", dir.string()});
    unsetenv("TZ");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_EQ(r.out.rfind("channel=channel_id title='Hey! Come Back' "
                          "text='Lets Kill Monsters With Mudrock' next=",
                          0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find(" repeat=8h\n"), std::string::npos) << r.out;
    // next=YYYY-MM-DDTHH:MM:SS+00:00, an hour after the start (give or take the run).
    const auto at = r.out.find("next=") + 5;
    // Zeroed first, because get_time fills in only the fields named in its format. The 19
    // characters are YYYY-MM-DDTHH:MM:SS, without the offset.
    std::tm due{};
    std::istringstream(r.out.substr(at, 19)) >> std::get_time(&due, "%Y-%m-%dT%H:%M:%S");
    const auto dueTime = std::chrono::system_clock::from_time_t(timegm(&due));
    const auto ahead = std::chrono::duration_cast<std::chrono::seconds>(dueTime - before).count();
    // The printed time has whole seconds, so up to one second is lost: started at 10.9, due at
    // 3610.9, printed as 3610, which gives 3599.1 and is cut to 3599.
    EXPECT_GE(ahead, 3600 - 1);
    // The 30 seconds leave room for a slow start of the game on a busy machine.
    EXPECT_LE(ahead, 3600 + 30);
}

TEST_F(Scenarios, PlayArgumentsAreChecked) {
    // Each case has one wrong argument: the animal, the place, the level, and the free variant.
    // The copy in args is what lets the loop extend it.
    for (auto args : std::vector<std::vector<std::string>>{
             {"--play", "bear", "jungle", "1"},
             {"--play", "dino", "desert", "1"},
             {"--play", "dino", "jungle", "zero"},
             {"--play", "free", "6"},
         }) {
        args.insert(args.begin(), "--headless");
        args.insert(args.end(), {"--data-dir", dir.string()});
        auto r = RunHuntBinary(args);
        // With --headless inserted in front, args[2] is the word after --play, so a failure names
        // "bear" or "free". Exit code 2 stands for bad arguments; a bad content file ends with 1.
        EXPECT_EQ(r.code, 2) << args[2];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace

namespace {

// The three cases fail at different depths: a list that is too short, a number beyond the range of
// a double (about 1.8e308), and a path that cannot be read as a file at all.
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
        // The stream is a temporary, closed at the end of its statement, so the text is on disk
        // before the game is started.
        if (text)
            std::ofstream(file) << *text;
        else
            std::filesystem::create_directory(file);
        // Points the game at a folder that holds only this levels.json. It is cleared right after
        // the run, or later tests would start on the same broken content.
        setenv("HUNT_ASSETS_DIR", dir.c_str(), 1);
        auto r =
            RunHuntBinary({"--headless", "--seconds", "0", "--data-dir", (dir / "data").string()});
        unsetenv("HUNT_ASSETS_DIR");
        EXPECT_EQ(r.code, 1);
        // Compares the whole error output, so a second line or a missing path fails too.
        EXPECT_EQ(r.err, "hunt: " + file.string() + ": " + expected + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "data"));  // stopped before anything is written
        std::filesystem::remove_all(dir);
    }
}

}  // namespace

namespace {

// The game as shipped, headless, on an ad network whose interstitial High and
// Medium units have no fill: the start-up request walks the three tiers in
// order and leaving the shop shows the Low one.
TEST(AdsScenario, TheStartUpInterstitialWalksToLowAndLeavingTheShopShowsIt) {
    auto dir = MakeTempDir("hunt-ads-scenario");
    // Goes into the data directory that the run below uses. Only the high and medium units are
    // scripted to fail; the low one keeps its default and loads.
    std::ofstream(dir / "ads.json")
        << R"({"formats": {"interstitial": {"high": {"sequence": ["No fill."]},
                                            "medium": {"sequence": ["No fill."]}}}})";
    auto r = RunHuntBinary(
        {"--headless", "--data-dir", dir.string(), "--script", Scenario("shop_interstitial.hunt")});
    ASSERT_EQ(r.code, 0) << r.err;
    // Keeps only the interstitial's log lines, so messages of other ad formats in between do not
    // disturb the order being checked.
    Lines interstitial;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("QV >> Admob:iad:", 0) == 0) interstitial.push_back(line);
    // Each request is followed by its own outcome before the next tier is asked, which shows that
    // the tiers are tried one after another and not all at once. Only the low unit, the one that
    // loaded, is shown.
    EXPECT_EQ(
        interstitial,
        (Lines{
            "QV >> Admob:iad:LoadRequest_H_Ecpm", "QV >> Admob:iad:NoInventory_H_Ecpm :: No fill.",
            "QV >> Admob:iad:LoadRequest_M_Ecpm", "QV >> Admob:iad:NoInventory_M_Ecpm :: No fill.",
            "QV >> Admob:iad:LoadRequest_L_Ecpm", "QV >> Admob:iad:Loaded_L_Ecpm",
            "QV >> Admob:iad:ShowCall_L_Ecmp", "QV >> Admob:iad:WillDisplay",
            "QV >> Admob:iad:Displayed_L_Ecpm"}))
        << r.out;
    std::filesystem::remove_all(dir);
}

}  // namespace
