// The gameplay scene as a player meets it: the built scene, its controls and
// the script runner, no hand-made parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "gameplay/AutoFire.h"
#include "gameplay/Coins_pickup.h"
#include "gameplay/GameTutorial.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/Gun.h"
#include "gameplay/LevelManager.h"
#include "gameplay/for_coins.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/kits/FPSMotor.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/LevelContent.h"
#include "state/GameManager.h"
#include "state/PrefsKeys.h"
#include "support/SceneFixture.h"

namespace {

// Play takes these as the mode and the environment, followed by the level, which counts from 1.
constexpr int kDino = 1, kJungle = 0;

// Dinosaur hunting, jungle, level 1: two raptors, no timer.
class LevelWiring : public SceneFixture {
  protected:
    // Looked up at each call instead of being kept, because starting a level again brings a new
    // LevelManager.
    LevelManager& Flow() { return *LevelManager::Instance(); }
    GameTutorial& Tutorial() { return *GameObject::FindObjectOfType<GameTutorial>(true); }
    Gun& Rifle() { return *Gameplay_Manager::instance->gun->GetComponent<Gun>(); }
    bool CrosshairShown() { return Shown("cross_img"); }
    // Compares whole lines, so a longer line that merely contains the text is not counted.
    int Count(const std::string& line) const {
        auto lines = Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Collects every step panel on screen, so comparing with a list of one also proves that the
    // other two are hidden.
    std::vector<int> ShownSteps() {
        std::vector<int> steps;
        for (int k = 1; k <= 3; ++k)
            if (Shown("Instruction_" + std::to_string(k))) steps.push_back(k);
        return steps;
    }
};

TEST_F(LevelWiring, ATutorialDoneBeforeTheStartWinsNothingAndCountsOnceTheLevelStarts) {
    Play(kDino, kJungle, 1);
    // Every step done by its control while the cut-scene still waits for its start.
    ASSERT_EQ(Run("frames 1\nclick HideInstruction\n"
                  "press Fire2\nwait 3.1\npress Fire1\nwait 3.1\npress R\nwait 8\n"),
              "");
    EXPECT_EQ(Tutorial().x, 4);
    EXPECT_EQ(Flow().Objectives, 0);
    EXPECT_FALSE(Shown("great_job"));
    EXPECT_FALSE(Shown("LevelComplete"));
    EXPECT_EQ(PrefsStore::Current().Get(Keys::mycoins), 0);
    EXPECT_EQ(Count("update level"), 0);

    // The start sets the count; the tutorial's one kill follows.
    ASSERT_EQ(Run("click start_game\nframes 1\n"), "");
    // Objectives holds what is still to be hunted: two raptors less the tutorial's one leaves 1.
    // The next kill brings it to 0 and completes the level.
    EXPECT_EQ(Flow().Objectives, 1);
    ASSERT_EQ(Run("click TestObjectiveCompleteBtnClick\nwait 5\n"), "");
    EXPECT_TRUE(Shown("LevelComplete"));
}

TEST_F(LevelWiring, AFinishedTutorialComesOnceAndSoDoesItsCountedStep) {
    // A fresh store; the tutorial counts one of level 1's two raptors.
    Play(kDino, kJungle, 1);
    // Aiming at the ground makes the tutorial's shot miss. A raptor hit by it could lower the
    // count too, and the 1 expected below would no longer stand for the tutorial alone.
    ASSERT_EQ(Run("frames 1\nclick HideInstruction\nwait 1\nclick start_game\naim Ground\n"
                  "slide slider_ 1\nwait 3.1\npress Fire1\nwait 3.1\nclick Reload\nwait 3.1\n"),
              "");
    EXPECT_EQ(Flow().Objectives, 1);
    EXPECT_EQ(PrefsStore::Current().Get(Keys::taturial), 1);

    // Level 3, one T-Rex, starts without it: a counted step would win it.
    Play(kDino, kJungle, 3);
    // There is no Restart before this second level, as it has to find the finished mark that the
    // first one stored.
    ASSERT_EQ(Run("frames 1\nclick HideInstruction\n"), "");
    EXPECT_FALSE(Shown("tutorial"));
    // The tutorial holds the time scale at 0 while it waits for a control, so 1 shows that it is
    // not running unseen.
    EXPECT_EQ(Time::timeScale, 1.0f);
    ASSERT_EQ(Run("wait 1\nclick start_game\nwait 5\n"), "");
    EXPECT_EQ(Flow().Objectives, 1);
    EXPECT_FALSE(Shown("great_job"));
    EXPECT_FALSE(Shown("LevelComplete"));
}

TEST_F(LevelWiring, AKillBeforeTheStartIsNotCounted) {
    Play(kDino, kJungle, 1);
    // Skipping the tutorial leaves the direct call below as the only thing that could change the
    // count.
    ASSERT_EQ(Run("frames 1\nclick HideInstruction\nclick skip_taturial\n"), "");
    Flow().TestObjectiveCompleteBtnClick();  // the test button is hidden with the HUD
    // Longer than the 5 s that other tests give a won level to show its panel, so a win that came
    // late would still be seen.
    RunFor(6);
    EXPECT_EQ(Flow().Objectives, 0);
    EXPECT_FALSE(Shown("great_job"));
    EXPECT_FALSE(Shown("LevelComplete"));
}

TEST_F(LevelWiring, EachTutorialStepWaitsForTheControlItNames) {
    Play(kDino, kJungle, 1);
    // The shots of the tutorial miss: the raptors are the level's.
    ASSERT_EQ(Run("frames 1\nclick HideInstruction\nwait 1\nclick start_game\naim Ground\n"), "");
    EXPECT_EQ(ShownSteps(), std::vector<int>{1});
    EXPECT_EQ(Time::timeScale, 0.0f);

    // Each row first tries a control that belongs to another step, then the right one. The first
    // row goes: Fire1 leaves step 1 on screen, the slider finishes it, and 3.1 s later step 2 is
    // shown.
    struct Step {
        const char* wrong;  // another step's control: ignored
        const char* right;
        int next;  // the step shown 3 s later; 0 after the last
    } steps[] = {
        {"press Fire1", "slide slider_ 1", 2},
        {"click Reload", "press Fire1", 3},
        {"slide slider_ 2", "click Reload", 0},
    };
    int shown = 1;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.right);
        ASSERT_EQ(Run(std::string(step.wrong) + "\n"), "");
        EXPECT_EQ(ShownSteps(), std::vector<int>{shown});
        ASSERT_EQ(Run(std::string(step.right) + "\nwait 3.1\n"), "");
        // A next of 0 stands for an empty list: after the last step no panel may be left.
        EXPECT_EQ(ShownSteps(), step.next ? std::vector<int>{step.next} : std::vector<int>{});
        shown = step.next;
    }
    EXPECT_EQ(Flow().Objectives, 1);  // the tutorial counts one of the two raptors
}

TEST_F(LevelWiring, RetryGoesThroughItsOwnOverlayAndNextThroughTheOther) {
    // Level 1 asks for two raptors, so the cases that need the complete panel click the test
    // button twice and then wait for the panel. The others reach retry through the pause and the
    // lose overlay.
    struct Case {
        const char* script;
        const char* logged;
        const char* notLogged;
    } cases[] = {
        {"click PauseGame\nclick RetryLevel\n", "retry", "next"},
        {"click TestLoseBtnClick\nclick RetryLevel_2\n", "retry", "next"},
        {"click TestObjectiveCompleteBtnClick\nclick TestObjectiveCompleteBtnClick\nwait 5\n"
         "click RetryLevel_1\n",
         "retry", "next"},
        {"click TestObjectiveCompleteBtnClick\nclick TestObjectiveCompleteBtnClick\nwait 5\n"
         "click NextLevel\n",
         "next", "retry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Restart();
        Play(kDino, kJungle, 1);
        ASSERT_EQ(Run(kStartLevel), "");
        // Cleared only once the level has started, so that the counts below cover nothing but the
        // clicks of this case.
        Debug::ClearCaptured();
        ASSERT_EQ(Run(std::string(c.script) + "wait 1.2\n"), "");
        EXPECT_EQ(Count(c.logged), 1);
        // A button wired to the wrong handler would still start a level again; only the logged
        // word tells retry and next apart.
        EXPECT_EQ(Count(c.notLogged), 0);
        EXPECT_TRUE(Shown("Instruction_Panel"));  // the level starts again
    }
}

// Free mode and the hunting levels put their text in the same field but show it in different
// panels, so both the panel and the text are checked, each after a fresh start.
TEST_F(LevelWiring, EachInstructionPanelShowsItsText) {
    PlayFree(0);
    Step();
    EXPECT_TRUE(Shown("Instruction_Panel_free_mode"));
    EXPECT_TRUE(Shown("InstructionText"));
    EXPECT_EQ(Flow().Game_Elements.InstructionText->text,
              " Enjoy Free Mode\nKill The Aimals and be a pro hunter");

    Restart();
    Play(kDino, kJungle, 1);
    Step();
    EXPECT_TRUE(Shown("Instruction_Panel"));
    EXPECT_TRUE(Shown("InstructionText"));
    EXPECT_EQ(Flow().Game_Elements.InstructionText->text,
              "Raptor tracks lead into the trees. Hunt what made them.");
}

TEST_F(LevelWiring, WalkingThroughTheLevelsCoinsAddsThemToTheTotalOnce) {
    Play(kDino, kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    const auto coins = GameObject::FindObjectsOfType<Coins_pickup>();
    ASSERT_EQ(coins.size(), 3u);
    // Holds the axis at 1 for 4 s, which walks the player through the coins. The frames after it
    // leave time for the last pickup to be removed.
    ASSERT_EQ(Run("axis Vertical 1 4\nframes 10\n"), "");
    EXPECT_EQ(PrefsStore::Current().Get(Keys::TotalGold), 30);
    // Asks the scene again, because the list taken before the walk does not shrink when coins go.
    EXPECT_TRUE(GameObject::FindObjectsOfType<Coins_pickup>().empty());
    EXPECT_EQ(Count("Player"), 3);  // the toucher's tag, once per coin
}

TEST_F(LevelWiring, Fire2StepsThroughTheZoomLevelsAndBackToTheCrosshair) {
    Play(kDino, kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    Gun& gun = Rifle();
    ASSERT_EQ(gun.ZoomFOVLists.size(), 3u);
    ASSERT_TRUE(CrosshairShown());
    // The presses build on each other and must stay in this order. With three zoom entries the
    // index goes 0, 1, 2 and back to 0, and only 0 shows the crosshair.
    struct Press {
        int zoom;
        bool zooming, crosshair;
    } presses[] = {{1, true, false}, {2, true, false}, {0, false, true}};
    for (const auto& p : presses) {
        ASSERT_EQ(Run("press Fire2\n"), "");
        EXPECT_EQ(gun.IndexZoom, p.zoom);
        EXPECT_EQ(gun.Zooming, p.zooming);
        EXPECT_EQ(CrosshairShown(), p.crosshair);
    }

    // The fraction is dropped: 2.7 gives index 2, the last of the three entries, where rounding
    // would give 3, past the end.
    ASSERT_EQ(Run("slide slider_ 2.7\n"), "");
    EXPECT_EQ(gun.IndexZoom, 2);
    EXPECT_FALSE(CrosshairShown());
    ASSERT_EQ(Run("press Fire2\n"), "");
    EXPECT_EQ(gun.IndexZoom, 0);
    EXPECT_FALSE(gun.Zooming);
    EXPECT_TRUE(CrosshairShown());
    // Leaving the zoom by the button has to bring the slider back too, or the two controls would
    // disagree about the zoom.
    EXPECT_EQ(Gameplay_Manager::instance->slider_->value(), 0.0f);
}

// The aim's pitch, degrees up.
float AimPitch() {
    const glm::vec3 aim = AutoFire::instance->Shootpoint->transform.Forward();
    // The height of a direction of length 1 is the sine of its pitch, so 0.5 gives 30 degrees.
    // Rounding can push it slightly past 1, where asin yields NaN; the clamp prevents that.
    return glm::degrees(std::asin(std::clamp(aim.y, -1.0f, 1.0f)));
}

TEST_F(LevelWiring, RecoilKicksTheViewUpAndEasesBackToWhereItWasAimedKeepingALookMadeMeanwhile) {
    // One shot shows a single kick and its return, twelve let a small error left by each kick add
    // up, and the last case mixes kicks with looks.
    struct Case {
        int shots;
        bool look;  // a look down while each kick eases back
    } cases[] = {{1, false}, {12, false}, {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.shots) + (c.look ? " shots, looking" : " shots"));
        // With the shots, then the same looks without them.
        float ended[2] = {0, 0};
        for (bool fire : {true, false}) {
            Restart();
            Play(kDino, kJungle, 1);
            ASSERT_EQ(Run(kStartLevel), "");
            // Turned away from the raptors, a little above the horizon: every shot misses.
            const Transform& eye = AutoFire::instance->Shootpoint->transform;
            // The target lies 10 units behind the eye and 0.5 higher. From a level view that is a
            // pitch of atan(0.05), about 2.9 degrees.
            Flow().PlayerMain->GetComponent<FPSMotor>()->AimFrom(
                eye.Position(), eye.Position() - eye.Forward() * 10.0f + glm::vec3(0, 0.5f, 0));
            ASSERT_EQ(Run("frames 1\n"), "");
            // Read after a frame has passed with the new aim; the runs without a look must come
            // back to this value.
            const float aimed = AimPitch();
            for (int shot = 0; shot < c.shots; ++shot) {
                const float before = AimPitch();
                // The run without shots passes a frame in place of the press, so both runs take
                // the same steps. The pitch is read 0.4 s after the shot, while the kick has not
                // yet eased away.
                ASSERT_EQ(Run(fire ? "press Fire1\nwait 0.4\n" : "frames 1\nwait 0.4\n"), "");
                if (fire) {
                    EXPECT_GT(AimPitch(), before + 2.0f) << "shot " << shot + 1;
                }
                // Both branches last 2.1 s, as the look itself takes 0.1 s of it. By then the kick
                // must be gone, since the next shot measures its own rise from there.
                ASSERT_EQ(Run(c.look ? "axis \"Mouse Y\" -0.5 0.1\nwait 2\n" : "wait 2.1\n"), "");
            }
            ended[fire ? 0 : 1] = AimPitch();
            if (c.look) {
                EXPECT_LT(AimPitch(), aimed - 1.0f);  // the look went down...
            } else {
                EXPECT_NEAR(AimPitch(), aimed, 1e-3f);
            }
        }
        // The same looks were made in both runs, so any difference between the two ends comes from
        // the recoil.
        EXPECT_NEAR(ended[0], ended[1], 1e-3f);  // ...and the kicks left it there
    }
}

TEST_F(LevelWiring, TheCompletePanelShowsTheKillsAndTimeOfTheLevelJustPlayed) {
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));
    constexpr int kLevel = 3;  // a different count or time in most sets
    for (int set = 0; set < Selection::kSets; ++set) {
        SCOPED_TRACE(LevelContent::kSetNames[static_cast<size_t>(set)]);
        // The expected numbers come from the shipped table itself, so changing a level there needs
        // no change here. Levels count from 1 and the table from 0, so level 3 is entry 2.
        const auto& level = content.sets[static_cast<size_t>(set)].at(kLevel - 1);
        Restart();
        Play(Selection::ModeOf(set), Selection::EnvironmentOf(set), kLevel);
        ASSERT_EQ(Run(kStartLevel), "");
        for (int kill = 0; kill < level.objective; ++kill)
            ASSERT_EQ(Run("click TestObjectiveCompleteBtnClick\n"), "");
        ASSERT_EQ(Run("wait 6\n"), "");
        ASSERT_TRUE(Shown("LevelComplete"));
        char minutes[32];
        // The panel shows minutes with up to 7 significant digits and no trailing zeros: 90 s
        // reads 1.5 and 100 s reads 1.666667. to_chars writes no terminating zero, so the end it
        // returns is needed to build the string.
        auto end = std::to_chars(minutes, minutes + sizeof minutes, level.time / 60.0f,
                                 std::chars_format::general, 7)
                       .ptr;
        EXPECT_EQ(for_coins::instance->kill->GetComponent<Text>()->text,
                  " " + std::to_string(level.objective));
        EXPECT_EQ(for_coins::instance->time->GetComponent<Text>()->text,
                  " " + std::string(minutes, end));
    }
}

TEST_F(LevelWiring, APlayerCanGiveUpRestartOrGoHomeFromTheHud) {
    // The two scripts that leave the running level end with a frame, which gives the change of
    // scene time to happen before the checks.
    struct Case {
        const char* script;
        const char* scene;  // active afterwards
        bool failed;        // LevelFailed shown, "Loose"
    } cases[] = {
        {"click level_fail\n", "Gameplay", true},
        {"click PauseGame\nclick level_fail_1\n", "Gameplay", true},
        {"click PauseGame\nclick level_restart\nframes 1\n", "Gameplay", false},
        {"click PauseGame\nclick goto_mainmenu\nframes 1\n", "MainMenu", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Restart();
        Play(kDino, kJungle, 1);
        ASSERT_EQ(Run(kStartLevel), "");
        LevelManager* before = &Flow();
        ASSERT_EQ(Run(c.script), "");
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.scene);
        // Comparing with the flag tests both ways: the panel must show after giving up and must
        // stay away after a restart or a return to the menu.
        EXPECT_EQ(Shown("LevelFailed"), c.failed);
        EXPECT_EQ(GameManager::Instance().GameStatus == "Loose", c.failed);
        if (c.failed) {
            // The player is still to be switched off when the panel appears; that is checked 0.6 s
            // later.
            ASSERT_EQ(Run("wait 0.6\n"), "");
            EXPECT_FALSE(Gameplay_Manager::instance->player->activeSelf());
        } else if (std::string(c.scene) == "Gameplay") {
            EXPECT_NE(LevelManager::Instance(), before);  // a new level flow
            EXPECT_TRUE(Shown("Instruction_Panel"));
        }
    }
}

}  // namespace
