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
#include "platform/render/Renderer.h"
#include "scenes/GameplayParts.h"
#include "scenes/LevelContent.h"
#include "scenes/Looks.h"
#include "scenes/SceneKit.h"
#include "state/Selection.h"

using namespace SceneKit;
using namespace GameplayParts;

namespace {

// The safari jeep the player rides in, standing in its seat at the jeep's
// origin at eye height: open-topped, so the view over the bonnet stays clear.
void BuildJeep(GameObject* jeep) {
    Looks::Shape("body", jeep, MeshShape::Box, {1.9f, 0.5f, 4.0f}, "jeep_body", {0, 0.75f, 0.3f});
    Looks::Shape("windscreen", jeep, MeshShape::Box, {1.7f, 0.4f, 0.04f}, "glass", {0, 1.2f, 1.3f});
    Looks::Shape("spare_wheel", jeep, MeshShape::Cylinder, {0.75f, 0.25f, 0.75f}, "tyre",
                 {0, 1.0f, -1.85f})
        ->transform()
        .localRotation = Transform::Euler({90, 0, 0});
    int n = 0;
    for (float z : {-1.1f, 1.6f})
        for (float x : {-1.0f, 1.0f}) {
            Renderer* wheel =
                Looks::Shape("wheel_" + std::to_string(++n), jeep, MeshShape::Cylinder,
                             {0.8f, 0.3f, 0.8f}, "tyre", {x, 0.4f, z});
            wheel->transform().localRotation = Transform::Euler({0, 0, 90});  // axle along x
        }
}

}  // namespace

void BuildGameplayScene() {
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));
    Looks::DefineMaterials();

    auto* lm = Node("LevelManager")->AddComponent<LevelManager>();

    // The world: ground, player rig, vehicle, sounds, levels, free-hunting spawner.
    BuildGround();
    PlayerRig rig = BuildPlayer();
    GameObject* playerMain = rig.main;
    GameObject* jeep = Node("jeep", nullptr, false);
    BuildJeep(jeep);
    GameObject* sounds = BuildLevelSounds(*lm);
    AnimalTemplates animals(content, playerMain);
    BuildLevels(*lm, content, Node("Levels"), animals);
    BuildFreeHunting(*lm, content, animals);
    lm->free_mode_position = Node("free_mode_position");
    lm->free_mode_position->transform.localPosition = kFreeModePosition;
    lm->PlayerMain = playerMain;
    lm->bullets_remaining = content.freeBullets;
    lm->delay_ = content.delay;
    lm->weight = content.weight;
    lm->weight_new = content.weight_new;
    lm->weight_safari = content.weight_safari;

    auto* texts = Node("for_objective_new")->AddComponent<for_objective_new>();
    const auto objectiveArrays = texts->Sets();
    for (size_t s = 0; s < content.sets.size(); ++s)
        for (auto& level : content.sets[s]) objectiveArrays[s]->push_back(level.objectiveText);

    GameplayBuild b(content);
    b.lm = lm;
    b.rig = rig;
    b.jeep = jeep;
    b.sounds = sounds;
    b.canvas = Node("Canvas");
    BuildHud(b);
    BuildInstructions(b);
    BuildTutorial(b);
    BuildPanels(b);
    BuildCutScene(b);
}

namespace GameplayParts {

void BuildGround() {
    const bool snow = Selection::IsSnow();
    if (snow)
        Looks::SetSnowLook();
    else
        Looks::SetJungleLook();
    // Drawn as the box it is: its top, at y 0, is where the player walks.
    GameObject* ground = Node("Ground");
    ground->transform.localPosition = {0, -0.5f, 0};
    const glm::vec3 size{4000, 1, 4000};
    ground->AddComponent<BoxCollider>()->size = size;
    Looks::Dress(ground, MeshShape::Box, size, snow ? "snow_ground" : "jungle_ground");
    Node("AS_Environment")->AddComponent<AS_Environment>()->WindSpeed = {0.5f, 0, 0};
    Node("AS_Manager")->AddComponent<AS_Manager>();
    Node("ScoreBoard")->AddComponent<ScoreBoard>();
}

GameObject* BuildLevelSounds(LevelManager& lm) {
    GameObject* sounds = Node("Sounds");
    // Each place has its own tune.
    lm.SFX_Elements.Background_SFX =
        Sound("Background_SFX", sounds, Selection::IsSnow() ? "level_music_snow" : "level_music",
              true, true);
    lm.SFX_Elements.FXAudioSource =
        Sound("FXAudioSource", sounds, "", false, true)->GetComponent<AudioSource>();
    lm.SFX_Elements.CoundDownSFX = Sound("CoundDownSFX", sounds, "countdown", true, false);
    lm.SFX_Elements.LevelCompleteSFX = "level_complete";
    lm.SFX_Elements.LevelFailedSFX = "level_failed";
    return sounds;
}

}  // namespace GameplayParts
