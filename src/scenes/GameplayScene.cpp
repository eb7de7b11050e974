#include "scenes/GameplayScene.h"

#include "ads/ShowAds.h"
#include "gameplay/AutoFire.h"
#include "gameplay/CutScene_Manager.h"
#include "gameplay/GameTutorial.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/Gun.h"
#include "gameplay/LevelManager.h"
#include "gameplay/for_coins.h"
#include "gameplay/for_instruction.h"
#include "gameplay/for_objective_new.h"
#include "gameplay/statment_typing.h"
#include "platform/Application.h"
#include "platform/AudioSource.h"
#include "scenes/AfterShown.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneKit.h"

using namespace SceneKit;

namespace {

// Layout rectangles of the reference 1280x720 screen.
constexpr Widget::Rect kFull{0, 0, 1280, 720};
constexpr Widget::Rect kDialog{340, 160, 600, 400};
Widget::Rect Row(int i) {
    return {440, 260.0f + 70.0f * i, 400, 56};
}
Widget::Rect Corner(int i) {
    return {1080, 20.0f + 70.0f * i, 180, 56};
}

GameObject* Sound(const std::string& name, GameObject* parent, const std::string& clip, bool loop,
                  bool shown) {
    GameObject* o = Node(name, parent, shown);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = loop;
    source->playOnAwake = !clip.empty();
    return o;
}

// Every level of the six sets: its scenery with the animals, and a spawn point.
void BuildLevels(LevelManager& lm, const LevelContent& content, GameObject* root) {
    std::vector<Level_Data>* tables[6] = {&lm.Levels,        &lm.Levels_snow,
                                          &lm.Levels_new,    &lm.Levels_new_snow,
                                          &lm.Levels_safari, &lm.Levels_safari_snow};
    for (size_t s = 0; s < content.sets.size(); ++s) {
        GameObject* set = Node(LevelContent::kSetNames[s], root);
        for (size_t i = 0; i < content.sets[s].size(); ++i) {
            const auto& level = content.sets[s][i];
            std::string n = std::to_string(i + 1);
            GameObject* scenery = Node("Level_" + n, set, false);
            const std::string& species = content.showcaseAnimals[static_cast<size_t>(level.animal)];
            for (int a = 0; a < level.objective; ++a) {
                GameObject* animal = Node(species + "_" + std::to_string(a + 1), scenery);
                animal->tag = "Animal";
                animal->layer = 9;
                animal->transform.localPosition = {-10.0f + 10.0f * a, 0, 40.0f + 5.0f * a};
            }
            GameObject* spawn = Node("SpawnPoint_" + n, set);
            spawn->transform.localPosition = {0, 1.6f, 0};
            Level_Data data;
            data.LevelObject = scenery;
            data.SpawnPoint = spawn;
            data.Objective = level.objective;
            data.isTimeBased = level.timed;
            data.LevelTime = level.time;
            data.Instruction = level.instruction;
            tables[s]->push_back(data);
        }
    }
}

}  // namespace

void BuildGameplayScene() {
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));

    auto* lm = Node("LevelManager")->AddComponent<LevelManager>();
    Ref<LevelManager> flow = lm;
    auto call = [flow](void (LevelManager::*handler)()) {
        return [flow, handler] {
            if (flow) (flow.Get()->*handler)();
        };
    };

    // The world: player rig, vehicle, sounds, levels, free-hunting spawner.
    GameObject* playerMain = Node("PlayerMain");
    GameObject* visibleRig = Node("player", playerMain);
    GameObject* aim = Node("AutoFire", playerMain);
    auto* autoFire = aim->AddComponent<AutoFire>();
    autoFire->Shootpoint = Node("Shootpoint", aim);
    autoFire->guns = Node("guns", aim);
    autoFire->guns->AddComponent<Gun>();
    autoFire->player = playerMain;
    GameObject* jeep = Node("jeep", nullptr, false);
    GameObject* sounds = Node("Sounds");
    lm->SFX_Elements.Background_SFX = Sound("Background_SFX", sounds, "level_music", true, true);
    lm->SFX_Elements.FXAudioSource =
        Sound("FXAudioSource", sounds, "", false, true)->GetComponent<AudioSource>();
    lm->SFX_Elements.CoundDownSFX = Sound("CoundDownSFX", sounds, "countdown", true, false);
    lm->SFX_Elements.LevelCompleteSFX = "level_complete";
    lm->SFX_Elements.LevelFailedSFX = "level_failed";
    BuildLevels(*lm, content, Node("Levels"));
    lm->spawner_ = Node("spawner_", nullptr, false);
    lm->free_mode_position = Node("free_mode_position");
    lm->free_mode_position->transform.localPosition = {0, 1.6f, -20};
    lm->PlayerMain = playerMain;
    lm->bullets_remaining = content.freeBullets;
    lm->delay_ = content.delay;
    lm->weight = content.weight;
    lm->weight_new = content.weight_new;
    lm->weight_safari = content.weight_safari;

    auto* texts = Node("for_objective_new")->AddComponent<for_objective_new>();
    std::vector<std::string>* objectiveArrays[6] = {
        &texts->objectives,          &texts->objectives_snow,   &texts->objectives_new,
        &texts->objectives_new_snow, &texts->objectives_safari, &texts->objectives_safari_snow};
    for (size_t s = 0; s < content.sets.size(); ++s)
        for (auto& level : content.sets[s]) objectiveArrays[s]->push_back(level.objectiveText);

    // The HUD.
    GameObject* canvas = Node("Canvas");
    GameObject* hud = Node("Hud", canvas);
    auto* hudManager = Node("Gameplay_Manager")->AddComponent<Gameplay_Manager>();
    hudManager->gameObject()->AddComponent<ShowAds>()->banner = true;
    hudManager->jeep = jeep;
    hudManager->player = visibleRig;
    hudManager->hud_ = hud;
    hudManager->great_job = Label("great_job", hud, "Great Job", {390, 120, 500, 80})->gameObject();
    hudManager->great_job->SetActive(false);
    hudManager->kill_tag = Label("kill_tag", hud, "", {390, 210, 500, 60})->gameObject();

    GameObject* timer = Node("Timer", hud, false);
    lm->Game_Elements.Timer = timer;
    lm->Game_Elements.Timer_txt = Label("Timer_txt", timer, "00:00", {560, 20, 160, 50});
    lm->objective_text = Label("objective_text", hud, "", {20, 20, 500, 40})->gameObject();
    lm->objective_bar = Label("objective_bar", hud, "", {20, 70, 200, 40});
    lm->joy_stick = Panel("joy_stick", hud, {40, 480, 200, 200}, true);
    ButtonFor("PauseGame", hud, "Pause", Corner(0), call(&LevelManager::PauseGame));
    if (Application::headless) {
        // Scripts drive a level through these before there is anything to shoot.
        ButtonFor("TestObjectiveCompleteBtnClick", hud, "Kill", Corner(1),
                  call(&LevelManager::TestObjectiveCompleteBtnClick));
        ButtonFor("TestLoseBtnClick", hud, "Lose", Corner(2),
                  call(&LevelManager::TestLoseBtnClick));
    }

    // Instruction panels.
    GameObject* instruction = Panel("Instruction_Panel", canvas, kDialog, false);
    lm->Game_Elements.Instruction_Panel = instruction;
    lm->Game_Elements.InstructionText =
        Label("InstructionText", instruction, "", {360, 180, 560, 200});
    ButtonFor("HideInstruction", instruction, "Play", Row(3), call(&LevelManager::HideInstruction));
    GameObject* freeInstruction = Panel("Instruction_Panel_free_mode", canvas, kDialog, false);
    lm->Game_Elements.Instruction_Panel_free_mode = freeInstruction;
    Ref<GameObject> freePanel = freeInstruction;
    ButtonFor("HideInstruction_1", freeInstruction, "Play", Row(3), [flow, freePanel] {
        if (flow) flow->HideInstruction();
        if (freePanel) freePanel->SetActive(false);
    });

    // The tutorial over the HUD.
    GameObject* tutorialObject = Node("tutorial", canvas, false);
    lm->Game_Elements.tutorial = tutorialObject;
    auto* tutorial = tutorialObject->AddComponent<GameTutorial>();
    tutorial->MsgPanel = Panel("MsgPanel", tutorialObject, {340, 520, 600, 120}, false);
    Ref<GameTutorial> tutorialRef = tutorial;
    for (size_t i = 0; i < content.tutorial.size(); ++i) {
        std::string n = std::to_string(i + 1);
        Text* step =
            Label("Instruction_" + n, tutorialObject, content.tutorial[i], {360, 540, 560, 80});
        step->gameObject()->SetActive(false);
        tutorial->Instruction.emplace_back(step->gameObject());
        int count = static_cast<int>(i + 1);
        ButtonFor("ShowInstruction_" + n, tutorialObject, "Step " + n,
                  Corner(3 + static_cast<int>(i)), [tutorialRef, count] {
                      if (tutorialRef) tutorialRef->ShowInstruction(count);
                  });
    }
    ButtonFor("skip_taturial", tutorialObject, "Skip", {20, 640, 160, 56},
              call(&LevelManager::skip_taturial));

    // Pause and result panels.
    GameObject* pause = Panel("pause_panel", canvas, kDialog, false);
    lm->pause_panel = pause;
    Ref<GameObject> pauseRef = pause;
    ButtonFor("ResumeGame", pause, "Resume", Row(0), [flow, pauseRef] {
        if (pauseRef) pauseRef->SetActive(false);
        if (flow) flow->ResumeGame();
    });
    ButtonFor("RetryLevel", pause, "Retry", Row(1), call(&LevelManager::RetryLevel));
    ButtonFor("MainMenu", pause, "Home", Row(2), call(&LevelManager::MainMenu));
    Ref<GameObject> hudPause = pause;
    // The HUD's pause button shows the panel, the flow handles the rest.
    hud->FindChild("PauseGame")->GetComponent<Button>()->AddListener([hudPause] {
        if (hudPause) hudPause->SetActive(true);
    });

    GameObject* complete = Panel("LevelComplete", canvas, kDialog, false);
    lm->Game_Elements.LevelComplete = complete;
    auto* award = complete->AddComponent<for_coins>();
    award->weight = Label("weight", complete, "", {380, 180, 520, 40});
    award->coins = Label("coins", complete, "", {380, 220, 520, 40})->gameObject();
    award->kill = Label("kill", complete, "", {380, 260, 520, 40})->gameObject();
    award->time = Label("time", complete, "", {380, 300, 520, 40})->gameObject();
    award->total_coinss = Label("total_coinss", complete, "", {380, 340, 520, 40})->gameObject();
    GameObject* banner = Node("banner_object", complete);
    banner->AddComponent<ShowAds>()->SetEnabled(false);
    award->banner_object = banner;
    ButtonFor("NextLevel", complete, "Next", {380, 480, 160, 56}, call(&LevelManager::NextLevel));
    ButtonFor("RetryLevel_1", complete, "Retry", {560, 480, 160, 56},
              call(&LevelManager::RetryLevel));
    ButtonFor("MainMenu_1", complete, "Home", {740, 480, 160, 56}, call(&LevelManager::MainMenu));

    GameObject* failed = Panel("LevelFailed", canvas, kDialog, false);
    lm->Game_Elements.LevelFailed = failed;
    Label("failed_text", failed, "Level Failed", {380, 200, 520, 60});
    ButtonFor("RetryLevel_2", failed, "Retry", Row(2), call(&LevelManager::RetryLevel));
    ButtonFor("MainMenu_2", failed, "Home", Row(3), call(&LevelManager::MainMenu));

    // Free hunting's refill panels and the unlock alert.
    GameObject* reload = Panel("reload_panel", canvas, kDialog, false);
    lm->reload_panel = reload;
    Label("reload_text", reload, "Out of bullets or time: 10 bullets and 200 s for 500 coins",
          {360, 180, 560, 80});
    ButtonFor("deduction_from_coins", reload, "Pay 500", Row(1),
              call(&LevelManager::deduction_from_coins));
    ButtonFor("show_video_ad", reload, "Watch a video", Row(2), call(&LevelManager::show_video_ad));
    ButtonFor("MainMenu_3", reload, "Home", Row(3), call(&LevelManager::MainMenu));
    GameObject* poor = Panel("not_enough_coins_panel", canvas, {440, 300, 400, 160}, false);
    lm->not_enough_coins_panel = poor;
    Label("not_enough_coins_text", poor, "Not enough coins", {460, 320, 360, 50});
    Ref<GameObject> poorRef = poor;
    ButtonFor("not_enough_coins_close", poor, "OK", {560, 390, 160, 56}, [poorRef] {
        if (poorRef) poorRef->SetActive(false);
    });
    GameObject* unlock = Panel("level_unlock_alert_panel", canvas, kDialog, false);
    lm->level_unlock_alert_panel = unlock;
    ButtonFor("play_unlocked_mode_level", unlock, "Play it", Row(1),
              call(&LevelManager::play_unlocked_mode_level));
    ButtonFor("play_current_level", unlock, "Later", Row(2),
              call(&LevelManager::play_current_level));

    // Loading overlays: they move on when their bar would be full.
    GameObject* loading = Panel("loading", canvas, kFull, false);
    loading->AddComponent<AfterShown>()->action = call(&LevelManager::for_next_delay);
    lm->loading = loading;
    GameObject* loadingHome = Panel("loading_home", canvas, kFull, false);
    loadingHome->AddComponent<AfterShown>()->action = call(&LevelManager::for_home_delay);
    lm->loading_home = loadingHome;

    // The cut-scene: the level's animal, then its instructions and the start control.
    GameObject* cut = Node("CutScene");
    auto* cutscene = cut->AddComponent<CutScene_Manager>();
    cutscene->things_to_off.emplace_back(hud);
    GameObject* showcase = Node("animals", cut);
    for (auto& species : content.showcaseAnimals)
        cutscene->animals.emplace_back(Node(species, showcase, false));
    std::vector<int>* animalArrays[6] = {&cutscene->deer_jungle,   &cutscene->deer_snow,
                                         &cutscene->dino_jungle,   &cutscene->dino_snow,
                                         &cutscene->safari_jungle, &cutscene->safari_snow};
    GameObject* cutInstructions = Node("instructions", cut, false);
    cutscene->instructions = cutInstructions;
    auto* instructionText = Label("cutscene_text", cutInstructions, "", {340, 560, 600, 60});
    auto* perLevel = instructionText->gameObject()->AddComponent<for_instruction>();
    std::vector<std::string>* instructionArrays[6] = {
        &perLevel->instruction,        &perLevel->instruction_snow,
        &perLevel->instruction_new,    &perLevel->instruction_new_snow,
        &perLevel->instruction_safari, &perLevel->instruction_safari_snow};
    for (size_t s = 0; s < content.sets.size(); ++s)
        for (auto& level : content.sets[s]) {
            animalArrays[s]->push_back(level.animal);
            instructionArrays[s]->push_back(level.cutsceneText);
        }
    Ref<GameObject> cutRef = cut;
    Ref<CutScene_Manager> cutManager = cutscene;
    ButtonFor("start_game", cutInstructions, "Start", {560, 630, 160, 56}, [cutManager, cutRef] {
        if (cutManager) cutManager->start_game();
        if (cutRef) cutRef->SetActive(false);
    });
}
