/*
 * Checks the cut-scene, the typewriter text, the instruction text and the tutorial by switching
 * their objects on and reading what appears. The fixtures put a component on an inactive object
 * and fill in its fields first, because activation starts its work. Mode, environment and level
 * travel through the shared ModeSelection and GameManager, so Select has to run before activation.
 * Step advances one frame of 1/60 s and RunFor a span of seconds; a time scale of 0 tells
 * real-time waits from game-time ones. Bad scene data must produce an exact warning text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/CutScene_Manager.h"
#include "gameplay/GameTutorial.h"
#include "gameplay/LevelManager.h"
#include "gameplay/for_instruction.h"
#include "gameplay/statment_typing.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "support/WorldFixture.h"

namespace {

constexpr int kDeer = 0, kDino = 1, kSafari = 2, kFree = 3;
constexpr int kJungle = 0, kSnow = 1;

// Writes the shared state that the components read when they become active; calling it afterwards
// would leave the current showing on the old selection.
void Select(int mode, int environment, int level) {
    ModeSelection::Current().mode_index = mode;
    ModeSelection::Current().index_envirnment = environment;
    GameManager::Instance().CurrentLevel = level;
}

// Returns a component's warnings in the order they came. Searching backwards from position 0 can
// match only at the very start, so a message that merely mentions the name further on is left out.
std::vector<std::string> WarningsOf(const std::string& component) {
    std::vector<std::string> out;
    for (auto& w : Debug::Warnings())
        if (w.rfind(component + ":", 0) == 0) out.push_back(w);
    return out;
}

// An inactive object, so a component's fields can be set before it becomes active.
GameObject* Inactive(const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetActive(false);
    return o;
}

// ------------------------------------------------------------------ cut-scene

class CutScene : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        hud = GameObject::Create("hud");
        cut = Inactive("cut");
        manager = cut->AddComponent<CutScene_Manager>();
        manager->things_to_off.emplace_back(hud);
        manager->things_to_off.emplace_back(nullptr);  // a slot left empty in the scene
        instructions = Inactive("instructions", cut);
        manager->instructions = instructions;
        // Six animals give the valid indices 0 to 5; the range warnings below quote this count.
        for (int i = 0; i < 6; ++i) {
            animals.push_back(Inactive("animal" + std::to_string(i), cut));
            manager->animals.emplace_back(animals.back());
        }
        // Level 2 picks a different animal in every array.
        manager->deer_jungle = {0, 1};
        // Level n reads entry n - 1, so level 2 gives animals 1, 2, 3, 4, 5 and 0 across the six
        // arrays, and reading a wrong array shows a wrong animal.
        manager->deer_snow = {1, 2};
        manager->dino_jungle = {2, 3};
        manager->dino_snow = {3, 4};
        manager->safari_jungle = {4, 5};
        manager->safari_snow = {5, 0};
    }

    // Returns the indices of the animals whose own flag is on. An expected vector with one entry
    // therefore also proves that the other five stayed hidden.
    std::vector<int> ShownAnimals() const {
        std::vector<int> out;
        for (size_t i = 0; i < animals.size(); ++i)
            if (animals[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }

    GameObject* hud = nullptr;
    GameObject* cut = nullptr;
    GameObject* instructions = nullptr;
    std::vector<GameObject*> animals;
    CutScene_Manager* manager = nullptr;
};

TEST_F(CutScene, DinoSnowLevel2ShowsItsAnimalThenInstructionsOnRealTime) {
    Select(kDino, kSnow, 2);
    Time::timeScale = 0;  // the instruction panel still holds game time
    cut->SetActive(true);
    EXPECT_FALSE(hud->activeSelf());
    // Level 2 reads dino_snow[1], which holds 4, so animal 4 must be the one on screen.
    EXPECT_EQ(ShownAnimals(), std::vector<int>{manager->dino_snow[1]});
    EXPECT_EQ(Lines(), std::vector<std::string>{"2"});
    // The instructions come one second after activation: 59 frames fall just short of it and the
    // 60th reaches it, although the time scale is 0.
    Step(59);
    EXPECT_FALSE(instructions->activeSelf());
    Step();
    EXPECT_TRUE(instructions->activeSelf());
    // Leaving the cut-scene gives the HUD back. The empty slot in things_to_off has to be passed
    // over on the way in and out without a warning.
    cut->SetActive(false);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(Debug::Warnings().empty());
}

// The level stays at 2, so mode and environment alone choose the array. Safari in snow, for
// example, reads safari_snow[1], which is 0.
TEST_F(CutScene, EachSelectionReadsItsOwnArray) {
    struct Case {
        int mode, environment, animal;
    } cases[] = {{kDeer, kJungle, 1}, {kDeer, kSnow, 2},     {kDino, kJungle, 3},
                 {kDino, kSnow, 4},   {kSafari, kJungle, 5}, {kSafari, kSnow, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " env " + std::to_string(c.environment));
        // Starts the case with no animal shown, so that ShownAnimals reports just what this
        // activation turned on.
        for (GameObject* a : animals) a->SetActive(false);
        Select(c.mode, c.environment, 2);
        cut->SetActive(true);
        EXPECT_EQ(ShownAnimals(), std::vector<int>{c.animal});
        cut->SetActive(false);
    }
}

TEST_F(CutScene, FreeHuntingShowsNoAnimalButStillTheInstructions) {
    Select(kFree, kJungle, 1);
    cut->SetActive(true);
    RunFor(1);
    EXPECT_TRUE(ShownAnimals().empty());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(instructions->activeSelf());
    EXPECT_TRUE(Debug::Warnings().empty());
}

// Covers two range checks. With level 2 the entry itself is wrong: dino_snow[1] holds 6 or -1,
// which is no index into animals. With levels 3 and 0 the lookup is wrong: level - 1 gives 2 and
// -1, outside the two entries of dino_snow. In both situations no animal appears, yet the
// instructions still follow a second later.
TEST_F(CutScene, BadIndexWarnsOnceAndTheCutSceneGoesOn) {
    struct Case {
        int level, animal;  // dino_snow[1] is set to animal
        const char* warning;
    } cases[] = {
        {2, 6, "CutScene_Manager: animals index 6 (from dino_snow[1]) is out of range (6 entries)"},
        {2, -1,
         "CutScene_Manager: animals index -1 (from dino_snow[1]) is out of range (6 entries)"},
        {3, 4, "CutScene_Manager: dino_snow index 2 is out of range (2 entries)"},
        {0, 4, "CutScene_Manager: dino_snow index -1 is out of range (2 entries)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        // Drops the previous case's warning; the comparison with a one-entry vector then proves
        // that this activation warned exactly once.
        Debug::ClearCaptured();
        manager->dino_snow[1] = c.animal;
        Select(kDino, kSnow, c.level);
        cut->SetActive(true);
        EXPECT_EQ(WarningsOf("CutScene_Manager"), std::vector<std::string>{c.warning});
        EXPECT_TRUE(ShownAnimals().empty());
        RunFor(1);
        EXPECT_TRUE(instructions->activeSelf());
        cut->SetActive(false);
        // The panel keeps its own flag, so it is hidden by hand; otherwise the next case could
        // pass on the panel left over from this one.
        instructions->SetActive(false);
    }
}

// Calls start_game twice, first with no LevelManager in the scene, which must warn and return,
// then with one present.
TEST_F(CutScene, StartGameActivatesTheLevelOrWarnsWithoutAFlow) {
    Select(kDeer, kJungle, 1);
    cut->SetActive(true);
    manager->start_game();
    EXPECT_EQ(WarningsOf("CutScene_Manager"),
              std::vector<std::string>{
                  "CutScene_Manager: start_game found no LevelManager in the scene"});

    GameObject* levelObject = Inactive("Level_1");
    GameObject* flowObject = Inactive("LevelManager");
    auto* flow = flowObject->AddComponent<LevelManager>();
    Level_Data level;
    level.LevelObject = levelObject;
    level.Objective = 3;
    // The braces copy the level into the list, so its fields have to be filled in before this
    // line.
    flow->Levels = {level};
    // No frame runs between this activation and start_game, so the flow must be found, and must
    // copy Objective (3) into Objectives, without waiting for its first frame.
    flowObject->SetActive(true);
    manager->start_game();
    EXPECT_EQ(flow->Objectives, 3);
    EXPECT_TRUE(levelObject->activeSelf());
}

// ------------------------------------------------------------------ typewriter

class Typewriter : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        root = Inactive("statement");
        sound = root->AddComponent<AudioSource>();
        typing = root->AddComponent<statment_typing>();
        typing->UIText = GameObject::Create("text", root)->AddComponent<Text>();
        ok = GameObject::Create("ok_btn", root);  // shown in the scene: activation hides it
        typing->ok_btn = ok;
        // Ten letters over a three-second reveal make one letter every 0.3 s, which is what the
        // expected texts below are worked out from.
        typing->TextToType = "abcdefghij";
        Time::timeScale = 0;  // every wait here is real time
    }
    // Refers to the live string, so a call after a Step sees the text as it is then.
    const std::string& Shown() const { return typing->UIText->text; }

    GameObject* root = nullptr;
    GameObject* ok = nullptr;
    AudioSource* sound = nullptr;
    statment_typing* typing = nullptr;
};

// Two clocks run here. The reveal counts 3 s from the first frame, while the sound stops 3.7 s and
// the button appears 4.2 s after activation, one frame earlier. Each moment is checked one frame
// before it is due and again on the frame itself.
TEST_F(Typewriter, RevealsOverThreeSecondsThenStopsTheSoundAndOffersOk) {
    root->SetActive(true);
    EXPECT_EQ(statment_typing::instance.get(), typing);
    EXPECT_FALSE(ok->activeSelf());
    Step();  // the first frame shows nothing
    EXPECT_EQ(Shown(), "");
    RunFor(1.5);
    EXPECT_EQ(Shown(), "abcde");
    // One frame short of 3 s is 2.983 s, or 9.94 letters, and a letter that is not fully due is
    // held back: nine are shown.
    RunFor(1.5 - 1.0 / 60);
    EXPECT_EQ(Shown(), "abcdefghi");
    Step();  // 3 s after the first frame
    EXPECT_EQ(Shown(), "abcdefghij");
    RunFor(3.7 - 3 - 2.0 / 60);  // activation was one frame before the first frame
    EXPECT_TRUE(sound->enabled());
    Step();
    EXPECT_FALSE(sound->enabled());
    EXPECT_FALSE(ok->activeSelf());
    RunFor(0.5 - 1.0 / 60);
    EXPECT_FALSE(ok->activeSelf());
    Step();  // 4.2 s after activation
    EXPECT_TRUE(ok->activeSelf());
    EXPECT_EQ(Shown(), "abcdefghij");
}

// The first showing runs to its end within the five seconds. The text is then cleared, so the full
// text one frame into the second showing can only come from that showing. The button is hidden
// again and still takes its 4.2 s.
TEST_F(Typewriter, SecondActivationShowsTheWholeTextAtOnce) {
    root->SetActive(true);
    RunFor(5);
    root->SetActive(false);
    typing->UIText->text.clear();
    root->SetActive(true);
    EXPECT_FALSE(ok->activeSelf());
    Step();
    EXPECT_EQ(Shown(), "abcdefghij");
    RunFor(4.2 - 1.0 / 60);
    EXPECT_TRUE(ok->activeSelf());
}

TEST_F(Typewriter, CutsBetweenCharactersNotInsideThem) {
    typing->TextToType = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F";  // four two-byte letters
    root->SetActive(true);
    Step();
    // Half of the reveal time gives half of the letters: two of four, which are the first four of
    // the eight bytes.
    RunFor(1.5);
    EXPECT_EQ(Shown(), "\xC3\xA4\xC3\xB6");
}

// ------------------------------------------------------------------ instruction text

class InstructionText : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        object = Inactive("cutscene_text");
        text = object->AddComponent<Text>();
        text->text = "scene text";
        texts = object->AddComponent<for_instruction>();
        // Every entry names its set and its level, so a wrong array or a wrong index shows in the
        // text itself.
        texts->instruction = {"deer 1", "deer 2"};
        texts->instruction_snow = {"deer snow 1", "deer snow 2"};
        texts->instruction_new = {"dino 1", "dino 2"};
        texts->instruction_new_snow = {"dino snow 1", "dino snow 2"};
        texts->instruction_safari = {"safari 1", "safari 2"};
        texts->instruction_safari_snow = {"safari snow 1", "safari snow 2"};
    }
    GameObject* object = nullptr;
    Text* text = nullptr;
    for_instruction* texts = nullptr;
};

// Entry level - 1 of the selected array is written with a space in front when the object becomes
// active: deer, jungle, level 2 reads instruction[1] and shows " deer 2".
TEST_F(InstructionText, ShowsTheSelectionsEntryForTheLevel) {
    struct Case {
        int mode, environment, level;
        const char* shown;
    } cases[] = {
        {kDeer, kJungle, 2, " deer 2"},     {kDeer, kSnow, 1, " deer snow 1"},
        {kDino, kJungle, 2, " dino 2"},     {kDino, kSnow, 2, " dino snow 2"},
        {kSafari, kJungle, 1, " safari 1"}, {kSafari, kSnow, 2, " safari snow 2"},
        {kFree, kJungle, 1, "scene text"},  // free hunting leaves the text alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Puts the starting text back, so an ordinary case must overwrite it and the free-hunting
        // case must leave it.
        text->text = "scene text";
        Select(c.mode, c.environment, c.level);
        object->SetActive(true);
        EXPECT_EQ(text->text, c.shown);
        object->SetActive(false);
    }
    EXPECT_TRUE(Debug::Warnings().empty());
}

TEST_F(InstructionText, LevelBeyondTheArrayWarnsAndKeepsTheText) {
    // Level 3 asks for index 2 of an array with entries 0 and 1.
    Select(kDino, kSnow, 3);
    object->SetActive(true);
    EXPECT_EQ(text->text, "scene text");
    EXPECT_EQ(WarningsOf("for_instruction"),
              std::vector<std::string>{
                  "for_instruction: instruction_new_snow index 2 is out of range (2 entries)"});
}

// ------------------------------------------------------------------ tutorial

class Tutorial : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        tutorialObject = Inactive("tutorial");
        tutorial = tutorialObject->AddComponent<GameTutorial>();
        panel = Inactive("MsgPanel", tutorialObject);
        tutorial->MsgPanel = panel;
        // The steps are named and passed to ShowInstruction counting from 1, while they sit in
        // Instruction from 0.
        for (int i = 1; i <= 3; ++i) {
            steps.push_back(Inactive("Instruction_" + std::to_string(i), tutorialObject));
            tutorial->Instruction.emplace_back(steps.back());
        }
    }

    // The level flow, with its objective count set directly.
    LevelManager* AddFlow(int objectives) {
        GameObject* o = Inactive("LevelManager");
        auto* flow = o->AddComponent<LevelManager>();
        // The level is filled in while the object is inactive, so the flow already has it on its
        // first run.
        flow->Levels.resize(1);
        flow->Levels[0].Objective = objectives;
        o->SetActive(true);
        Step();                 // its first run shows the instructions and freezes game time
        flow->ActivateLevel();  // as the cut-scene's start does
        EXPECT_EQ(flow->Objectives, objectives);
        return flow;
    }

    // Gives step numbers counting from 1, matching the argument of ShowInstruction.
    std::vector<int> ShownSteps() const {
        std::vector<int> out;
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i]->activeSelf()) out.push_back(static_cast<int>(i + 1));
        return out;
    }

    GameObject* tutorialObject = nullptr;
    GameObject* panel = nullptr;
    std::vector<GameObject*> steps;
    GameTutorial* tutorial = nullptr;
};

// The field x holds the step now expected. ShowInstruction accepts a step only if it is that one
// and is on screen; it then hides the panel, sets the time scale to 1, moves x on and starts a
// wait of three game seconds. The wait ends with the next step, or after the last one with a
// single objective counted.
TEST_F(Tutorial, ThreeStepsInTurnCountOneObjective) {
    LevelManager* flow = AddFlow(2);
    ASSERT_EQ(Time::timeScale, 0.0f);
    tutorialObject->SetActive(true);
    Step();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(ShownSteps(), std::vector<int>{1});
    EXPECT_EQ(tutorial->x, 1);

    tutorial->ShowInstruction(2);  // out of turn
    EXPECT_EQ(ShownSteps(), std::vector<int>{1});
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(tutorial->x, 1);

    tutorial->ShowInstruction(1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(ShownSteps().empty());
    // After step 1 was accepted x is 2, so a second 1 is out of turn, and 2 is refused while its
    // step is still hidden. Neither may move x to 3.
    tutorial->ShowInstruction(1);  // twice
    tutorial->ShowInstruction(2);  // before step 2 is shown
    EXPECT_EQ(tutorial->x, 2);
    RunFor(3 - 1.0 / 60);
    EXPECT_TRUE(ShownSteps().empty());
    Step();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(ShownSteps(), std::vector<int>{2});

    tutorial->ShowInstruction(2);
    // Set after ShowInstruction, because accepting a step puts the time scale back to 1. Five real
    // seconds then add nothing to the wait, and three game seconds complete it.
    Time::timeScale = 0;  // a pause holds the next step: the wait is game time
    RunFor(5);
    EXPECT_TRUE(ShownSteps().empty());
    Time::timeScale = 1;
    RunFor(3);
    EXPECT_EQ(ShownSteps(), std::vector<int>{3});

    tutorial->ShowInstruction(3);
    RunFor(3 - 1.0 / 60);
    EXPECT_EQ(flow->Objectives, 2);
    Step();
    EXPECT_EQ(flow->Objectives, 1);
    EXPECT_TRUE(ShownSteps().empty());
    EXPECT_FALSE(panel->activeSelf());
    // Runs well past another three-second wait, so a repeated count would bring Objectives down to
    // 0.
    RunFor(5);
    EXPECT_EQ(flow->Objectives, 1);  // counted once
    EXPECT_TRUE(WarningsOf("GameTutorial").empty());
}

TEST_F(Tutorial, EmptyStepListWarnsOnFirstRun) {
    tutorial->Instruction.clear();
    tutorialObject->SetActive(true);
    Step();
    EXPECT_EQ(
        WarningsOf("GameTutorial"),
        std::vector<std::string>{"GameTutorial: Instruction index 0 is out of range (0 entries)"});
}

TEST_F(Tutorial, LastStepWithoutALevelFlowWarns) {
    // With one entry left, step 1 is also the last, so the wait after it ends in the counting of
    // the objective, where the LevelManager is needed.
    tutorial->Instruction.resize(1);
    tutorialObject->SetActive(true);
    Step();
    tutorial->ShowInstruction(1);
    RunFor(3);
    EXPECT_EQ(WarningsOf("GameTutorial"),
              std::vector<std::string>{
                  "GameTutorial: no LevelManager to count the tutorial's objective"});
}

}  // namespace
