/*
 * Plays shipped levels in the gameplay scene and checks the flow from the instruction panel to a
 * win, a loss or the next level. A test opens a level with Play or PlayFree, clicks buttons
 * through script lines given to Run, lets time pass with Step and RunFor, and then looks objects
 * up by name. Outcomes are also read from state that outlives a single object: GameManager,
 * ModeSelection, the preference store, the audio log and Time::timeScale. The instruction panel
 * and the tutorial hold time at 0, so both have to be closed before a level's clock can run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ShowAds.h"
#include "gameplay/LevelManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/kits/NpcAI.h"
#include "platform/store/PrefsStore.h"
#include "scenes/LevelContent.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "state/Preferences.h"
#include "state/PrefsKeys.h"
#include "support/SceneFixture.h"

namespace {

// Mode and environment numbers as Play and LevelContent's Set take them. Both lists start at 0, so
// only the position of an argument tells a mode from an environment.
constexpr int kDeer = 0, kDino = 1, kSafari = 2;
constexpr int kJungle = 0, kSnow = 1;

// Counts log entries instead of asking whether a clip was heard, so a result sound started twice
// fails a test that expects 1.
int Plays(const std::string& clip) {
    const auto& log = AudioLog::Entries();
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](auto& e) { return e.clip == clip; }));
}

// Looks the instance up at each call, so a test that reloads the scene does not go on using a
// pointer from before. It needs a scene with a LevelManager in it.
LevelManager& Flow() {
    return *LevelManager::Instance();
}

// How many levels a set's table has in the shipped content.
int LastLevel(int mode, int environment) {
    // Levels count from 1 and the table from 0, so the size is also the number of the last level,
    // and size + 1 is the first number without an entry.
    return static_cast<int>(
        LevelContent::Load(AssetPath("levels.json")).Set(mode, environment).size());
}

// The raptors keep to their rounds: these tests watch the clock, not a chase.
void CalmAnimals() {
    // Changes just the animals that exist at the call, so it has to come after the level has been
    // started.
    for (auto* ai : GameObject::FindObjectsOfType<NpcAI>()) ai->lookRange = 0;
}

class LevelFlow : public SceneFixture {};

// Two screens hold time in turn: closing the instruction brings up the tutorial with time still at
// 0, and skipping that sets it to 1.
TEST_F(LevelFlow, InstructionPanelFreezesTimeUntilPlay) {
    Play(kDino, kJungle, 1);
    Step();
    EXPECT_TRUE(Shown("Instruction_Panel"));
    EXPECT_EQ(Time::timeScale, 0.0f);
    // The expected text is read from the content file, so rewording an instruction does not break
    // the test. Index 0 is level 1.
    const std::string text =
        LevelContent::Load(AssetPath("levels.json")).Set(kDino, kJungle)[0].instruction;
    EXPECT_EQ(Inspect("InstructionText"),
              "@ Canvas/Instruction_Panel/InstructionText active=1 text='" + text + "'");
    EXPECT_EQ(Run("click HideInstruction\n"), "");
    EXPECT_TRUE(Shown("tutorial"));  // first play: the tutorial holds time
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(Run("click skip_taturial\n"), "");
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(PrefsStore::Current().Get(Keys::taturial), 1);
    EXPECT_FALSE(Shown("Instruction_Panel"));
    EXPECT_EQ(Run("wait 1\nclick start_game\n"), "");
    EXPECT_EQ(Flow().Objectives, 2);
    EXPECT_TRUE(Shown("Levels/dino_jungle/Level_1"));
    EXPECT_EQ(Inspect("objective_text"),
              "@ Canvas/Hud/objective_text active=1 text='level 1 :  Hunt 2 Raptors'");
    Step();
    EXPECT_EQ(Inspect("objective_bar"), "@ Canvas/Hud/objective_bar active=1 text=' 2'");
}

// Follows one 60 s clock down to zero: 59 after 1 s, 16 after 44 s, 15 after 45 s and 0 after 60
// s. The red text and the countdown sound belong to 15, not yet to 16.
TEST_F(LevelFlow, TimedLevelCountsDownTurnsRedAndFailsAtZero) {
    Play(kDino, kJungle, 2);  // 60 s, two raptors
    ASSERT_EQ(Run(kStartLevel), "");
    CalmAnimals();
    EXPECT_TRUE(Shown("Timer"));
    RunFor(1);
    EXPECT_EQ(Inspect("Timer_txt"), "@ Canvas/Hud/Timer/Timer_txt active=1 text='00:59'");
    RunFor(43);
    EXPECT_EQ(Flow().LevelTime, 16);
    EXPECT_FALSE(Shown("CoundDownSFX"));
    RunFor(1);
    EXPECT_EQ(Inspect("Timer_txt"), "@ Canvas/Hud/Timer/Timer_txt active=1 text='00:15'");
    EXPECT_EQ(Flow().Game_Elements.Timer_txt->color, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(Shown("CoundDownSFX"));
    EXPECT_EQ(Plays("level_failed"), 0);
    RunFor(15);
    EXPECT_EQ(Inspect("Timer_txt"), "@ Canvas/Hud/Timer/Timer_txt active=1 text='00:00'");
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_TRUE(Shown("LevelFailed"));
    EXPECT_FALSE(Shown("CoundDownSFX"));
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Five more seconds on the failed panel must not start the failure sound again.
    RunFor(5);
    EXPECT_EQ(Plays("level_failed"), 1);
    // A kill after the loss counts nothing.
    EXPECT_EQ(
        Run("click TestObjectiveCompleteBtnClick\nclick TestObjectiveCompleteBtnClick\nwait 5\n"),
        "");
    // Still the two raptors the level began with, so neither click was counted.
    EXPECT_EQ(Flow().Objectives, 2);
    EXPECT_FALSE(Shown("LevelComplete"));
}

TEST_F(LevelFlow, LastKillStopsTheTimerThenGreatJobThenThePanel) {
    Play(kDino, kJungle, 2);
    ASSERT_EQ(Run(kStartLevel), "");
    CalmAnimals();
    // Only about five of the 60 s are left, so a timer that kept running would reach zero during
    // the waits below.
    RunFor(54.5);  // 5 s left
    ASSERT_EQ(Run("click TestObjectiveCompleteBtnClick\n"), "");
    EXPECT_EQ(Run("click TestObjectiveCompleteBtnClick\n"), "");
    // Kept to compare after the panel is up: the clock has to stand still from the last kill on.
    const float left = Flow().LevelTime;
    EXPECT_GE(left, 5);
    // delay_ of level 2 is 2 s (scaled), then the banner; 2.5 s later the panel.
    RunFor(1.95);
    // Each moment is checked from both sides: no banner at 1.95 s but one at 2 s, then no panel
    // 2.45 s later but one at 2.5 s.
    EXPECT_FALSE(Shown("great_job"));
    RunFor(0.05);
    EXPECT_TRUE(Shown("great_job"));
    RunFor(2.45);
    EXPECT_FALSE(Shown("LevelComplete"));
    RunFor(0.05);
    EXPECT_TRUE(Shown("LevelComplete"));
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(Plays("level_complete"), 1);
    EXPECT_EQ(Flow().LevelTime, left);  // the timer stopped: no failure later
    // The panel holds time at 0, which would hide a timer still ticking. Time is set going by hand
    // so that ten seconds could really run the clock out.
    Time::timeScale = 1;
    RunFor(10);
    EXPECT_NE(GameManager::Instance().GameStatus, "Loose");
    EXPECT_FALSE(Shown("LevelFailed"));
}

TEST_F(LevelFlow, TheResultRunsOnceWhateverArrivesWhileItRuns) {
    Play(kDino, kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    // Level 1 asks for two kills, so these clicks win it and start the wait before the banner.
    ASSERT_EQ(Run("click TestObjectiveCompleteBtnClick\nclick TestObjectiveCompleteBtnClick\n"),
              "");
    // A third animal dying and the player dying during the wait before the banner.
    ASSERT_EQ(Run("click TestObjectiveCompleteBtnClick\nclick TestLoseBtnClick\nwait 5\n"), "");
    EXPECT_TRUE(Shown("LevelComplete"));
    EXPECT_FALSE(Shown("LevelFailed"));
    EXPECT_EQ(Plays("level_complete"), 1);
    EXPECT_EQ(Plays("level_failed"), 0);
    // One past the level played, although a third kill arrived during the wait.
    EXPECT_EQ(Preferences::Instance().Level_new(), 2);
}

// Pausing switches off more than time: the player object, the ads component and the sound go too,
// and resuming has to bring back each of them.
TEST_F(LevelFlow, PauseAndResumeFromTheButtonOrTheBackKey) {
    Play(kDeer, kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    auto* ads = GameObject::Find("Gameplay_Manager")->GetComponent<ShowAds>();
    ASSERT_EQ(Run("click PauseGame\n"), "");
    EXPECT_TRUE(Shown("pause_panel"));
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_FALSE(ads->enabled());
    EXPECT_FALSE(Shown("PlayerMain/player"));
    EXPECT_TRUE(AudioListener::pause);
    ASSERT_EQ(Run("click ResumeGame\n"), "");
    EXPECT_FALSE(Shown("pause_panel"));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(ads->enabled());
    EXPECT_TRUE(Shown("PlayerMain/player"));
    EXPECT_FALSE(AudioListener::pause);
    // The back key pauses too, and brings the panel so the player can resume.
    ASSERT_EQ(Run("press Escape\n"), "");
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(Shown("pause_panel"));
}

// The progress value in the store before the level is won, and the value wanted after it.
struct ProgressCase {
    int mode, environment, level, stored, expected;
};

// Winning level n stores n + 1 only if n is the stored level and the table has a level after it.
// Replaying an older level neither raises nor lowers the value.
TEST_F(LevelFlow, CompletionRaisesProgressOnlyFromTheStoredLevelAndNotPastTheTable) {
    const int last = LastLevel(kSafari, kJungle);
    const std::vector<ProgressCase> cases = {
        {kDino, kJungle, 1, 1, 2},             // the newest level: raised
        {kDino, kJungle, 1, 3, 3},             // an older level: unchanged
        {kDeer, kSnow, 2, 2, 3},               // another set, its own key
        {kSafari, kJungle, last, last, last},  // the last level of its table: never raised
    };
    for (const auto& c : cases) {
        // gtest sets up and tears down once per test, so the pair is called here to give each case
        // a new scene. The last case is torn down by gtest itself.
        SceneFixture::TearDown();
        SceneFixture::SetUp();
        auto& p = Preferences::Instance();
        // The Level_ methods are overloaded as setter and getter; the type of this pointer picks
        // the const getter, so the value set before the level is read back after it.
        int (Preferences::*get)() const = nullptr;
        if (c.mode == kDino) {
            p.Level_new(c.stored);
            get = &Preferences::Level_new;
        } else if (c.mode == kDeer) {
            // Fits because the one deer case in the list is played in the snow.
            p.Level_snow(c.stored);
            get = &Preferences::Level_snow;
        } else {
            p.Level_safari(c.stored);
            get = &Preferences::Level_safari;
        }
        Play(c.mode, c.environment, c.level);
        ASSERT_EQ(Run(kStartLevel), "");
        // The count is copied first, because the kills lower Objectives while the loop runs.
        for (int k = Flow().Objectives; k > 0; --k)
            ASSERT_EQ(Run("click TestObjectiveCompleteBtnClick\n"), "");
        RunFor(6);
        ASSERT_TRUE(Shown("LevelComplete")) << c.mode << " " << c.level;
        EXPECT_EQ((p.*get)(), c.expected) << c.mode << " " << c.level;
    }
}

TEST_F(LevelFlow, NextLevelRaisesTheLevelOrLeavesAfterTheLastOne) {
    const int last = LastLevel(kDeer, kSnow);
    Play(kDeer, kSnow, last - 1);
    ASSERT_EQ(Run(kStartLevel), "");
    Flow().NextLevel();
    // GameManager has the new number before the scene is loaded again; afterwards Current has to
    // agree with it.
    EXPECT_EQ(GameManager::Instance().CurrentLevel, last);
    EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
    EXPECT_TRUE(Shown("loading"));
    RunFor(1.1);  // the overlay reloads the scene
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Gameplay");
    EXPECT_EQ(Flow().Current, last);

    // No level follows the last one, so the flow leaves for mode selection and CurrentLevel is not
    // raised past the table.
    Flow().NextLevel();  // the last of the snow deer table
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Mode selection");
    EXPECT_EQ(GameManager::Instance().CurrentLevel, last);
}

TEST_F(LevelFlow, UnlockedModeAfterLevelSixteenOfDeerIsDinosaurJungleLevelOne) {
    Play(kDeer, kJungle, 1);
    Step();
    struct Case {
        int mode, current, mode_after, env_after;
    };
    // From level 16 deer leads to dinosaur, dinosaur to safari, and safari to its own snow set.
    // Deer level 11 moves to the snow within deer, and dinosaur level 5 changes neither mode nor
    // environment.
    for (auto c : {Case{kDeer, 16, kDino, kJungle}, Case{kDino, 16, kSafari, kJungle},
                   Case{kSafari, 16, kSafari, kSnow}, Case{kDeer, 11, kDeer, kSnow},
                   Case{kDino, 5, kDino, kJungle}}) {
        auto& s = ModeSelection::Current();
        s.mode_index = c.mode;
        s.index_envirnment = kJungle;
        Flow().Current = c.current;
        Flow().play_unlocked_mode_level();
        EXPECT_EQ(s.mode_index, c.mode_after) << c.current;
        EXPECT_EQ(s.index_envirnment, c.env_after) << c.current;
        EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    }
}

TEST_F(LevelFlow, FreeHuntingBulletsReloadPanelAndRefill) {
    // Exactly the price of one refill: the first purchase leaves 0 coins, so the second has to be
    // refused.
    PrefsStore::Current().Set(Keys::mycoins, 500);
    PlayFree(0);
    Step();
    EXPECT_TRUE(Shown("Instruction_Panel_free_mode"));
    ASSERT_EQ(Run("click HideInstruction_1\nclick skip_taturial\nwait 1\nclick start_game\n"), "");
    EXPECT_FALSE(Shown("Instruction_Panel_free_mode"));
    EXPECT_TRUE(Shown("spawner_"));
    EXPECT_EQ(Inspect("objective_bar"), "@ Canvas/Hud/objective_bar active=1 text=' free'");
    // 03:19 is 199 s, one less than the 200 s a refill sets below.
    EXPECT_EQ(Inspect("Timer_txt"), "@ Canvas/Hud/Timer/Timer_txt active=1 text='03:19'");

    Flow().bullets_remaining = 0;  // one more shot is still possible
    Step();
    EXPECT_FALSE(Shown("reload_panel"));
    EXPECT_EQ(Inspect("objective_text"), "@ Canvas/Hud/objective_text active=1 text='bullets  #0'");
    // The panel opens below zero, not at zero, so both sides of that limit are tried.
    Flow().bullets_remaining = -1;
    Step();
    EXPECT_TRUE(Shown("reload_panel"));
    EXPECT_FALSE(Shown("Timer_txt"));
    EXPECT_EQ(Time::timeScale, 0.0f);

    ASSERT_EQ(Run("click deduction_from_coins\n"), "");
    EXPECT_EQ(PrefsStore::Current().Get(Keys::mycoins), 0);
    EXPECT_EQ(Flow().bullets_remaining, 10);
    EXPECT_EQ(Flow().LevelTime, 200);
    EXPECT_FALSE(Shown("reload_panel"));
    EXPECT_EQ(Time::timeScale, 1.0f);

    Flow().bullets_remaining = -1;
    // The first frame opens the panel again. The click then finds no coins, and it must add the
    // refusal without closing the panel or making the balance negative.
    ASSERT_EQ(Run("frames 1\nclick deduction_from_coins\nframes 1\n"), "");
    EXPECT_TRUE(Shown("not_enough_coins_panel"));
    EXPECT_TRUE(Shown("reload_panel"));
    EXPECT_EQ(PrefsStore::Current().Get(Keys::mycoins), 0);

    // Free hunting never ends in a result and never saves progress.
    Flow().Objectives = 0;
    // Objectives at 0 is where the kills bring a numbered level that is won, so the check is
    // handed that state and has to ignore it in this mode.
    Flow().OnLevelCheck();
    RunFor(5);
    EXPECT_FALSE(Shown("LevelComplete"));
    EXPECT_FALSE(PrefsStore::Current().HasKey("level"));
}

TEST_F(LevelFlow, AMissingLevelIsReportedNotPlayed) {
    Play(kDino, kJungle, LastLevel(kDino, kJungle) + 1);
    Step();
    EXPECT_FALSE(Shown("Instruction_Panel"));
    EXPECT_FALSE(Debug::Warnings().empty());
    EXPECT_EQ(Run("wait 1.1\nclick start_game\nframes 2\n"), "");
    // Objectives is 0 because there was no level to read, so 0 alone must not pass for a win.
    EXPECT_EQ(Flow().Objectives, 0);
    Flow().TestObjectiveCompleteBtnClick();  // a kill cannot complete it either
    RunFor(6);
    EXPECT_FALSE(Shown("great_job"));
    EXPECT_FALSE(Shown("LevelComplete"));
}

}  // namespace
