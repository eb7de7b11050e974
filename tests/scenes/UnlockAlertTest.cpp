// The unlock alert as a player meets it: a level completed in the built scene,
// the alert over the complete panel, and its play button into the new set.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/LevelManager.h"
#include "gameplay/LevelUnlockAlert.h"
#include "platform/core/GameObject.h"
#include "scenes/LevelContent.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "state/Preferences.h"
#include "state/Selection.h"
#include "support/SceneFixture.h"

namespace {

// Indexes into the six sets, two per mode: the even one is the jungle and the next odd one its
// snow set.
constexpr int kDeerJungle = 0, kDinoJungle = 2, kDinoSnow = 3, kSafariJungle = 4, kSafariSnow = 5;

// The six stored highest levels, in set order.
struct Progress {
    int level[Selection::kSets];
    // These accessors write when given a value and read when called without one, so the order of
    // the array must match the calls below.
    void Store() const {
        auto& p = Preferences::Instance();
        p.Level(level[0]);
        p.Level_snow(level[1]);
        p.Level_new(level[2]);
        p.Level_new_snow(level[3]);
        p.Level_safari(level[4]);
        p.Level_safari_snow(level[5]);
    }
};

// Brings a chosen level to its complete panel through the real controls, so the alert is met in
// the state a player would see.
class UnlockAlert : public SceneFixture {
  protected:
    // Plays level `level` of `set` to its complete panel with the test kill button.
    void Complete(int set, int level) {
        Play(Selection::ModeOf(set), Selection::EnvironmentOf(set), level);
        ASSERT_EQ(Run(kStartLevel), "");
        // Taken from the running level and fixed before the clicks, so the loop keeps its bound
        // while kills are being counted.
        const int kills = LevelManager::Instance()->Objectives;
        // With a count of zero the loop would click nothing and the level would not be completed.
        ASSERT_GT(kills, 0);
        for (int k = 0; k < kills; ++k) ASSERT_EQ(Run("click TestObjectiveCompleteBtnClick\n"), "");
        ASSERT_EQ(Run("wait 6\n"), "");  // the level's delay, the great-job banner
        ASSERT_TRUE(Shown("LevelComplete"));
    }
    static int Selected() { return *Selection::SelectedSet(); }
};

// The alert needs the right level, an open set and a set not yet begun. In the first case dinosaur
// jungle 11 is completed while dinosaur snow is still at 1, so set 3 is offered; with snow at 2
// there is no alert. Dinosaur jungle 16 offers safari when deer stands at 15 but not when it
// stands at 14.
TEST_F(UnlockAlert, ShowsWhenTheLevelLeadsToASetOpenAndNotYetBegunAndPlaysItsFirstLevel) {
    struct Case {
        const char* what;
        Progress before;
        int set, level;
        int offered;  // -1: no alert
    } cases[] = {
        {"jungle 11: its snow set", {{1, 1, 11, 1, 1, 1}}, kDinoJungle, 11, kDinoSnow},
        {"the snow set begun already", {{1, 1, 12, 2, 1, 1}}, kDinoJungle, 11, -1},
        {"jungle 10: not the level the alert answers", {{1, 1, 10, 1, 1, 1}}, kDinoJungle, 10, -1},
        {"snow 11: already in the snow", {{1, 1, 15, 11, 1, 1}}, kDinoSnow, 11, -1},
        {"dinosaur 16, deer past 14: safari",
         {{15, 1, 16, 1, 1, 1}},
         kDinoJungle,
         16,
         kSafariJungle},
        {"dinosaur 16, deer at 14: safari is shut", {{14, 1, 16, 1, 1, 1}}, kDinoJungle, 16, -1},
        {"safari jungle 16: safari snow", {{15, 1, 15, 1, 16, 1}}, kSafariJungle, 16, kSafariSnow},
        {"deer 16: dinosaur hunting, begun long ago", {{16, 1, 15, 1, 1, 1}}, kDeerJungle, 16, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Stored after the restart and before the level is played, so completing it is judged by
        // this progress.
        c.before.Store();
        Complete(c.set, c.level);
        ASSERT_EQ(Shown("level_unlock_alert_panel"), c.offered >= 0);
        if (c.offered < 0) continue;
        // Only the end of the text is compared, because the set named in front of it differs from
        // case to case.
        EXPECT_NE(Inspect("alert_text").find(" is open. Play its first level?'"),
                  std::string::npos);

        // The button loads the scene again, so time must pass before the new level manager is
        // looked at.
        ASSERT_EQ(Run("click play_unlocked_mode_level\nwait 1.2\nframes 1\n"), "");
        EXPECT_EQ(Selected(), c.offered);
        EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
        EXPECT_EQ(LevelManager::Instance()->Current, 1);  // the scene again, for the new set
        ASSERT_EQ(Run(std::string("click HideInstruction\nwait 1\nclick start_game\nframes 1\n")),
                  "");
        EXPECT_TRUE(
            Shown(std::string("Levels/") + LevelContent::kSetNames[c.offered] + "/Level_1"));
    }
}

TEST_F(UnlockAlert, LaterLeavesTheCompletePanelAndTheSet) {
    Progress{{1, 1, 11, 1, 1, 1}}.Store();
    Complete(kDinoJungle, 11);
    ASSERT_TRUE(Shown("level_unlock_alert_panel"));
    ASSERT_EQ(Run("click play_current_level\nframes 1\n"), "");
    EXPECT_FALSE(Shown("level_unlock_alert_panel"));
    EXPECT_TRUE(Shown("LevelComplete"));
    EXPECT_EQ(Selected(), kDinoJungle);
    // Completing level 11 raised the stored level from 11 to 12, and declining the alert does not
    // undo that.
    EXPECT_EQ(Preferences::Instance().Level_new(), 12);
}

// The alert predicts where its play button goes; the button's handler decides.
TEST_F(UnlockAlert, ItsPredictionIsWherePlayUnlockedModeLevelGoes) {
    // The handler is called on a bare LevelManager, with no scene built and no button clicked,
    // which keeps the 48 combinations cheap.
    auto* flow = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    for (int set = 0; set < Selection::kSets; ++set)
        for (int level : {1, 9, 10, 11, 14, 15, 16, 20}) {
            SCOPED_TRACE(std::to_string(set) + " " + std::to_string(level));
            auto& s = ModeSelection::Current();
            // Set again in each round, since the handler itself may have changed the selection in
            // the round before.
            s.mode_index = Selection::ModeOf(set);
            s.index_envirnment = Selection::EnvironmentOf(set);
            flow->Current = level;
            flow->play_unlocked_mode_level();
            // SetAfter is empty when no other set follows; value_or(set) then expects the
            // selection to stay as it was.
            EXPECT_EQ(Selected(), LevelUnlockAlert::SetAfter(set, level).value_or(set));
        }
}

}  // namespace
