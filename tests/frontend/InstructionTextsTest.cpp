// A level's instruction panel shows the jungle entry's text in snow as well, so
// the content check holds every instruction to both levels of its number: the
// animals' count and kind and the time it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gameplay/LevelManager.h"
#include "platform/ui/Text.h"
#include "scenes/LevelContent.h"
#include "state/Selection.h"
#include "support/SceneFixture.h"

namespace {

using nlohmann::json;

// The message of loading the shipped file with one change made to it, without
// the file's name; "" when it loads.
std::string ErrorOf(const std::function<void(json&)>& change) {
    json content = json::parse(std::ifstream(AssetPath("levels.json")));
    change(content);
    const std::filesystem::path dir = MakeTempDir("hunt-instructions");
    const std::filesystem::path file = dir / "levels.json";
    std::ofstream(file) << content.dump();
    std::string message;
    try {
        LevelContent::Load(file);
    } catch (const ContentError& e) {
        message = e.what();
        message = message.substr(message.find(": ") + 2);
    }
    std::filesystem::remove_all(dir);
    return message;
}

auto Says(const char* set, int level, const char* text) {
    return [=](json& j) { j["sets"][set][level]["instruction"] = text; };
}

TEST(InstructionTexts, ATextThatDoesNotHoldForBothEnvironmentsIsNamed) {
    struct Case {
        std::function<void(json&)> change;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // Deer level 3 has three stags in the jungle and two in the snow.
        {Says("deer_jungle", 2, "A stag leads his herd. Hunt three before the time runs out."),
         "sets.deer_jungle[2].instruction: says \"three\" but sets.deer_snow[2] has 2 animals"},
        {Says("deer_snow", 2, "Three stags, 60 seconds."),
         "sets.deer_snow[2].instruction: says \"three\" but the level has 2 animals"},
        {Says("deer_jungle", 3, "Hunt 4 deer in 110 seconds."),
         "sets.deer_jungle[3].instruction: says \"4\" but the level has 3 animals"},
        {Says("safari_jungle", 0, "Drive along the trail and hunt the rhino."),
         "sets.safari_jungle[0].instruction: says \"rhino\" but sets.safari_snow[0]'s animals "
         "are Lion"},
        {Says("dino_snow", 3, "Three T-Rex cross the field. 110 seconds."),
         "sets.dino_snow[3].instruction: says \"t-rex\" but sets.dino_jungle[3]'s animals are "
         "Raptor"},
        {Says("dino_jungle", 1, "Two dinosaurs, 60 seconds."),
         "sets.dino_jungle[1].instruction: says \"60 seconds\" but sets.dino_snow[1] has 90 "
         "seconds"},
        {Says("deer_jungle", 0, "A deer. You have 30 seconds."),
         "sets.deer_jungle[0].instruction: says \"30 seconds\" but the level has no timer"},
        {Says("deer_jungle", 19, "Ten stags in 2 minutes."),
         "sets.deer_jungle[19].instruction: says \"2 minutes\" but the level has 150 seconds"},
        // A snow level needs the jungle level whose text it shows.
        {[](json& j) { j["sets"]["dino_jungle"].erase(19); },
         "sets.dino_snow: has 20 levels but sets.dino_jungle, whose instructions the snow "
         "levels show, has 19"},
        // Words that only look like counts or kinds, and what holds for both.
        {Says("dino_jungle", 4, "Someone saw two T-Rex go by. 80 seconds, no more."), ""},
        {Says("deer_jungle", 2, "Stags! Hunt them within 60 seconds."), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.change), c.expected);
}

class InstructionPanel : public SceneFixture {};

// Where the two environments of a level differ, the snow level shows the
// jungle entry's text, and what it says holds for the snow level played.
TEST_F(InstructionPanel, SnowLevelsShowATextThatHoldsForThem) {
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));
    int differing = 0;
    for (int mode = Selection::kDeer; mode <= Selection::kSafari; ++mode) {
        const auto& jungle = content.Set(mode, Selection::kJungle);
        const auto& snow = content.Set(mode, Selection::kSnow);
        for (size_t i = 0; i < snow.size(); ++i) {
            const auto& j = jungle[i];
            const auto& s = snow[i];
            if (j.objective == s.objective && j.animal == s.animal && j.timed == s.timed &&
                j.time == s.time)
                continue;
            ++differing;
            SCOPED_TRACE("mode " + std::to_string(mode) + " snow level " + std::to_string(i + 1));
            Restart();
            Play(mode, Selection::kSnow, static_cast<int>(i) + 1);
            Step();
            const std::string shown = LevelManager::Instance()->Game_Elements.InstructionText->text;
            EXPECT_EQ(shown, j.instruction);
            EXPECT_EQ(content.Contradiction(shown, s), "");
        }
    }
    EXPECT_GT(differing, 0) << "the shipped sets differ somewhere; this test looks there";
}

}  // namespace
