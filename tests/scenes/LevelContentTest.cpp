/*
 * Checks the loader of the level table: the shipped JSON must load and keep the rules the game
 * relies on, and a damaged one must be refused with a message naming the entry at fault. The
 * fixture's helpers form a chain: a change to the parsed shipped table, or raw text, is written to
 * a temporary folder and loaded, and the error comes back without its file prefix. An empty result
 * means the load succeeded, so whole messages can be compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "scenes/LevelContent.h"
#include "support/WorldFixture.h"

namespace {

using nlohmann::json;

class LevelContentFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = MakeTempDir("hunt-content");
        std::ifstream in(AssetPath("levels.json"));
        // A shipped file that does not parse throws here, so each test of this fixture fails
        // before its body runs.
        good = json::parse(in);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The message of loading the shipped file with one change made to it.
    std::string ErrorOf(const std::function<void(json&)>& damage) {
        // The copy keeps the changes of one case out of the next, since a test runs many cases on
        // one fixture.
        json copy = good;
        damage(copy);
        return ErrorOfText(copy.dump());
    }
    // The message of loading this text, without the file name in front.
    std::string ErrorOfText(const std::string& text) {
        auto file = dir / "levels.json";
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the load opens it. Each call overwrites the text of the one before.
        std::ofstream(file) << text;
        return ErrorOfFile(file);
    }
    std::string ErrorOfFile(const std::filesystem::path& file) {
        try {
            LevelContent::Load(file);
        } catch (const ContentError& e) {
            std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. It is an EXPECT because gtest's ASSERT macros need a function that returns
            // void.
            EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
            return message.substr(file.string().size() + 2);
        }
        // Reached only when the load throws nothing. An exception of another type is not caught
        // above and fails the test.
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

// Every unlock needs level 15 of some set, so each set has more; from level 4
// on the levels are timed, and a snow level matches its jungle level in animal,
// count and time, since the instruction panel shows the jungle text in both.
TEST_F(LevelContentFile, TheShippedSetsReachEveryUnlockAndTellEachLevelApart) {
    LevelContent c = LevelContent::Load(AssetPath("levels.json"));
    std::set<std::string> texts;
    for (size_t s = 0; s < c.sets.size(); ++s) {
        const auto& set = c.sets[s];
        // Sets lie in pairs, jungle at the even index and snow right after it: s = 3 gives 2,
        // while s = 2 gives itself, so a jungle set is compared with itself.
        const auto& jungle = c.sets[s - s % 2];
        EXPECT_EQ(set.size(), 20u) << LevelContent::kSetNames[s];
        // Index 3 is level 4; the levels before it are left out of these checks.
        for (size_t i = 3; i < set.size(); ++i) {
            SCOPED_TRACE(std::string(LevelContent::kSetNames[s]) + " " + std::to_string(i + 1));
            const auto& level = set[i];
            EXPECT_TRUE(level.timed);
            EXPECT_EQ(level.animal, jungle[i].animal);
            EXPECT_EQ(level.objective, jungle[i].objective);
            EXPECT_EQ(level.time, jungle[i].time);
            for (const std::string* text :
                 {&level.instruction, &level.objectiveText, &level.cutsceneText}) {
                EXPECT_FALSE(text->empty());
                // One collection serves every set and all three kinds of text, so a text may not
                // come back in another level, another set or another role.
                EXPECT_TRUE(texts.insert(*text).second) << *text << " is used twice";
            }
        }
    }
}

TEST_F(LevelContentFile, ABadEntryIsNamedWithWhatIsWrong) {
    // Indexes in the messages count from 0, so dino_snow[1] is the second level. The largest
    // unsigned 64-bit number would turn into -1 in a signed one, and 1e30 fits no 64-bit integer;
    // both must be reported as out of range. The newline and escape character in the last name
    // must come out as visible text, which keeps the message on one line.
    const std::vector<std::pair<std::function<void(json&)>, std::string>> cases = {
        {[](json& j) { j["sets"]["dino_snow"][1].erase("time"); },
         "sets.dino_snow[1].time: is missing"},
        {[](json& j) { j["sets"]["deer_jungle"][0]["objective"] = 0; },
         "sets.deer_jungle[0].objective: must be between 1 and 10"},
        {[](json& j) { j["sets"]["safari_snow"][2]["animal"] = 6; },
         "sets.safari_snow[2].animal: must be between 0 and 5"},
        {[](json& j) { j["sets"]["deer_snow"][0]["timed"] = "yes"; },
         "sets.deer_snow[0].timed: must be true or false"},
        {[](json& j) { j["sets"]["dino_jungle"] = json::array(); },
         "sets.dino_jungle: must have at least 1 entries"},
        {[](json& j) { j["delay"] = json::array({1.0}); },
         "delay: has 1 entries but a level table has 20 levels"},
        {[](json& j) { j["sets"]["deer_jungle"].erase(19); },
         "sets.deer_snow: has 20 levels but sets.deer_jungle, whose instructions the snow levels "
         "show, has 19"},
        {[](json& j) { j["weight_safari"].erase(19); },
         "weight_safari: has 19 entries but a level table has 20 levels"},
        {[](json& j) { j["weight_new"][1] = 2.5; }, "weight_new[1]: must be a whole number"},
        {[](json& j) { j.erase("sets"); }, "sets: is missing"},
        {[](json& j) { j["species"].erase("Lion"); }, "species.Lion: is missing"},
        {[](json& j) { j["species"]["Raptor"]["hp"] = 0; },
         "species.Raptor.hp: must be between 1 and 100000"},
        {[](json& j) { j["species"]["Deer"]["flee_range"] = -1; },
         "species.Deer.flee_range: must be between 0 and 200"},
        {[](json& j) { j["species"]["Lion"]["sight_range"] = "far"; },
         "species.Lion.sight_range: must be a number"},
        {[](json& j) { j["weight"][0] = 18446744073709551615ULL; },
         "weight[0]: must be between 0 and 1000000"},
        {[](json& j) { j["weight"][0] = 1e30; }, "weight[0]: must be between 0 and 1000000"},
        {[](json& j) { j["delay"][0] = 61; }, "delay[0]: must be between 0 and 60"},
        {[](json& j) { j["tutorial"].push_back("Step 4: walk"); },
         "tutorial: has 4 steps but the HUD has 3 controls for them (zoom, fire, reload)"},
        {[](json& j) { j["showcase_animals"][0] = "Ra\nptor\x1b[2J"; },
         "species.Ra\\nptor\\x1b[2J: is missing"},
    };
    for (auto& [damage, expected] : cases) EXPECT_EQ(ErrorOf(damage), expected);
}

// What the parser finds is named at its entry, as a checked value would be.
TEST_F(LevelContentFile, TextThatIsNoTableIsNamedAtItsEntry) {
    // A double ends near 1.8e308, so 1e400 cannot be held. Columns count from 1: in the text with
    // the trailing comma, column 39 is the brace after that comma. In the tutorial text two
    // entries are complete, so the error belongs to index 2, and column 5 is the closing quote of
    // "c", the end of the unexpected string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"sets": {"dino_jungle": [{"objective": 2, "time": 1e400}]}})",
         "sets.dino_jungle[0].time: the number 1e400 is out of range"},
        {R"({"delay": [1, 2, -1e999]})", "delay[2]: the number -1e999 is out of range"},
        {"{\"species\": {\"Ra\\u001bptor\": {\"hp\": 1e400}}}",
         "species.Ra\\x1bptor.hp: the number 1e400 is out of range"},
        {R"({"delay": [1, 2], "delay": [3]})", "delay: is given twice"},
        {"{\"sets\": {\"dino_jungle\": [{\"time\": 60,}]}}",
         "sets.dino_jungle[0]: not valid JSON at line 1, column 39"},
        {"{\"tutorial\": [\"a\",\n  \"b\"\n  \"c\"]}",
         "tutorial[2]: not valid JSON at line 3, column 5"},
        {"", "(top): not valid JSON at line 1, column 1"},
        {"[1, 2]", "(top): must be an object"},
    };
    for (auto& [text, expected] : cases) EXPECT_EQ(ErrorOfText(text), expected) << text;
    EXPECT_EQ(ErrorOfText("\xEF\xBB\xBF" + good.dump()), "");  // a byte-order mark is fine
}

TEST_F(LevelContentFile, AFileThatCannotBeReadIsNamed) {
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_directory(dir / "odd\x1bname");
    std::ofstream(dir / "huge.json") << "{}";
    // One byte over the limit of 16777216, so the check is tested right at its edge.
    std::filesystem::resize_file(dir / "huge.json", 16 * 1024 * 1024 + 1);  // sparse
    EXPECT_EQ(ErrorOfFile(dir / "folder"), "(top): is a folder, not a file");
    EXPECT_EQ(ErrorOfFile(dir / "missing.json"), "(top): does not exist");
    // This device can be read without end, so the kind of file has to be found out before its
    // content is read.
    EXPECT_EQ(ErrorOfFile("/dev/zero"),
              "(top): is not a regular file (a device, a pipe or a socket)");
    EXPECT_EQ(ErrorOfFile(dir / "huge.json"), "(top): is larger than 16 MiB");
    // ErrorOfFile does not fit here: it expects the path as it is, but the message shows the
    // escape character in the folder's name as text.
    try {
        LevelContent::Load(dir / "odd\x1bname");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.what(), (dir / "odd\\x1bname").string() + ": (top): is a folder, not a file");
    }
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
