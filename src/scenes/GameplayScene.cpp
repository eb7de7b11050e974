/*
 * Assembles the gameplay scene from the level file. BuildGameplayScene creates the level flow
 * first, since the other builders store their objects in it, then the world and player, and last
 * the canvas parts, which share a GameplayBuild. BuildGround and BuildLevelSounds are the smaller
 * builders it calls along the way.
 */
#include "scenes/GameplayScene.h"

#include <string>
#include <vector>

#include "gameplay/LevelManager.h"
#include "gameplay/for_objective_new.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/AS_Environment.h"
#include "platform/kits/AS_Manager.h"
#include "platform/kits/ScoreBoard.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/GameplayParts.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneKit.h"

using namespace SceneKit;
using namespace GameplayParts;

void BuildGameplayScene() {
    // A local that AnimalTemplates and GameplayBuild hold by reference, so it must outlive both;
    // anything that runs after the build needs its own copy.
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));

    auto* lm = Node("LevelManager")->AddComponent<LevelManager>();

    // The world: ground, player rig, vehicle, sounds, levels, free-hunting spawner.
    BuildGround();
    PlayerRig rig = BuildPlayer();
    GameObject* playerMain = rig.main;
    GameObject* jeep = Node("jeep", nullptr, false);
    GameObject* sounds = BuildLevelSounds(*lm);
    // One cache serves both builders below. Levels number their animals from 1 and free hunting
    // from 11 to 15, so with at most ten animals in a level the two never share a template.
    AnimalTemplates animals(content, playerMain);
    BuildLevels(*lm, content, Node("Levels"), animals);
    BuildFreeHunting(*lm, content, animals);
    lm->free_mode_position = Node("free_mode_position");
    lm->free_mode_position->transform.localPosition = {0, 1.6f, -20};
    lm->PlayerMain = playerMain;
    lm->bullets_remaining = content.freeBullets;
    lm->delay_ = content.delay;
    lm->weight = content.weight;
    lm->weight_new = content.weight_new;
    lm->weight_safari = content.weight_safari;

    auto* texts = Node("for_objective_new")->AddComponent<for_objective_new>();
    // Texts are added in the same set and level order as BuildLevels fills its tables, so one pair
    // of indices finds both a level and its text.
    const auto objectiveArrays = texts->Sets();
    for (size_t s = 0; s < content.sets.size(); ++s)
        for (auto& level : content.sets[s]) objectiveArrays[s]->push_back(level.objectiveText);

    GameplayBuild b(content);
    b.lm = lm;
    b.rig = rig;
    b.jeep = jeep;
    b.sounds = sounds;
    b.canvas = Node("Canvas");
    // Must come first: the tutorial reads b.zoom and the panels read b.hud and b.hudManager, all
    // set here.
    BuildHud(b);
    BuildInstructions(b);
    BuildTutorial(b);
    BuildPanels(b);
    BuildCutScene(b);
}

namespace GameplayParts {

void BuildGround() {
    GameObject* ground = Node("Ground");
    // Half of the box's height of 1 puts its top at -0.5 + 0.5 = 0, the level the animals' marks
    // stand on.
    ground->transform.localPosition = {0, -0.5f, 0};
    ground->AddComponent<BoxCollider>()->size = {4000, 1, 4000};
    Node("AS_Environment")->AddComponent<AS_Environment>()->WindSpeed = {0.5f, 0, 0};
    Node("AS_Manager")->AddComponent<AS_Manager>();
    Node("ScoreBoard")->AddComponent<ScoreBoard>();
}

GameObject* BuildLevelSounds(LevelManager& lm) {
    GameObject* sounds = Node("Sounds");
    lm.SFX_Elements.Background_SFX = Sound("Background_SFX", sounds, "level_music", true, true);
    lm.SFX_Elements.FXAudioSource =
        Sound("FXAudioSource", sounds, "", false, true)->GetComponent<AudioSource>();
    lm.SFX_Elements.CoundDownSFX = Sound("CoundDownSFX", sounds, "countdown", true, false);
    lm.SFX_Elements.LevelCompleteSFX = "level_complete";
    lm.SFX_Elements.LevelFailedSFX = "level_failed";
    return sounds;
}

}  // namespace GameplayParts
