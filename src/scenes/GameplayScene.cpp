#include "scenes/GameplayScene.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "gameplay/Coins_pickup.h"
#include "gameplay/DamageManager.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/HuntEnvironment.h"
#include "gameplay/LevelManager.h"
#include "gameplay/for_objective_new.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/AS_Environment.h"
#include "platform/kits/AS_Manager.h"
#include "platform/kits/ScoreBoard.h"
#include "platform/kits/WaypointGroup.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "scenes/GameplayParts.h"
#include "scenes/Ground.h"
#include "scenes/LevelContent.h"
#include "scenes/Looks.h"
#include "scenes/SceneKit.h"
#include "state/Selection.h"
#include "world/Rotate.h"
#include "world/WaypointController.h"
#include "world/for_reflection_prob.h"
#include "world/itwee_animator.h"
#include "world/jeep_positon_handler.h"

using namespace SceneKit;
using namespace GameplayParts;

namespace {

// The safari jeep the player rides in, standing in its seat at the jeep's
// origin at eye height: open-topped, so the view over the bonnet stays clear.
void BuildJeep(GameObject* jeep) {
    Looks::Shape("body", jeep, MeshShape::Box, {1.9f, 0.5f, 4.0f}, "jeep_body", {0, 0.75f, 0.3f});
    // The windscreen takes the look of the place it drives through.
    Renderer* windscreen = Looks::Shape("windscreen", jeep, MeshShape::Box, {1.7f, 0.4f, 0.04f},
                                        "glass", {0, 1.2f, 1.3f});
    auto* look = windscreen->gameObject()->AddComponent<for_reflection_prob>();
    look->jungle = "glass";
    look->snow = "ice";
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

// The jeep's trail: a loop round the level's animal marks (AnimalMark), at least
// 13 m from every mark and clear of the scenery's trees and rocks, driven
// clockwise seen from above, so the animals are on the jeep's right.
constexpr std::array<glm::vec3, 12> kJeepRoute{{{-23, 0, 108},
                                                {9, 0, 122},
                                                {45, 0, 117},
                                                {55, 0, 69},
                                                {31, 0, 28},
                                                {28, 0, 11},
                                                {-20, 0, 13},
                                                {-24, 0, 22},
                                                {-41, 0, 34},
                                                {-87, 0, 50},
                                                {-77, 0, 91},
                                                {-52, 0, 118}}};
// The starting waypoint of level n + 1 of both safari sets: from each, every
// animal of the level is in clear sight as the level begins (no animal hides
// another); the larger line-ups leave few such places on the trail.
constexpr std::array<int, 20> kJeepStarts{0, 5, 10, 2, 4, 7, 9, 6, 4, 10,
                                          1, 7, 6,  9, 1, 6, 1, 9, 1, 9};
// Where the player rides: above the jeep's origin at eye height, facing right,
// towards the animals inside the loop.
constexpr glm::vec3 kSeat{0, 1.6f, 0};
constexpr float kSeatYaw = 90.0f;

// The route, one start placement per waypoint, the drive and its start per
// level; the safari levels' spawn points become seats on the jeep, so the
// level flow seats the player on it wherever the jeep starts.
void WireJeep(GameObject* jeep, LevelManager& lm, const LevelContent& content) {
    GameObject* route = Node("jeep_route");
    GameObject* starts = Node("jeep_position");
    for (size_t k = 0; k < kJeepRoute.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        Node("waypoint_" + n, route)->transform.localPosition = kJeepRoute[k];
        Node("start_" + n, starts)->transform.localPosition = kJeepRoute[k];
    }
    auto* group = route->AddComponent<WaypointGroup>();
    auto* drive = jeep->AddComponent<WaypointController>();
    drive->pointGroup = group;
    drive->SetEnabled(false);  // until the handler has put the jeep on its start

    auto* handler = jeep->AddComponent<jeep_positon_handler>();
    handler->jeep = jeep;
    handler->jeep_position = starts;
    // Every safari level of either set; free safari plays with the level number
    // last chosen, which is one of them. Past the table's end the starts repeat.
    const size_t levels =
        std::max({content.Set(Selection::kSafari, Selection::kJungle).size(),
                  content.Set(Selection::kSafari, Selection::kSnow).size(), size_t{1}});
    for (size_t n = 0; n < levels; ++n)
        handler->start_point.push_back(kJeepStarts[n % kJeepStarts.size()]);

    const auto tables = lm.Tables();
    for (int env : {Selection::kJungle, Selection::kSnow}) {
        const int set = *Selection::SetIndex(Selection::kSafari, env);
        GameObject* seats = Node(std::string("seat_") + LevelContent::kSetNames[set], jeep);
        seats->transform.localPosition = kSeat;
        seats->transform.localRotation = Transform::Euler({0, kSeatYaw, 0});
        for (Level_Data& level : *tables[static_cast<size_t>(set)])
            if (GameObject* seat = level.SpawnPoint.Get()) {
                seat->SetParent(seats, false);
                seat->transform.localPosition = glm::vec3(0.0f);
                seat->transform.localRotation = glm::quat(1, 0, 0, 0);
            }
    }
}

// Small touches: the coins spin, the next-level button pulses.
void AddEffects(GameObject* levels, GameObject* canvas) {
    for (Coins_pickup* coin : levels->GetComponentsInChildren<Coins_pickup>(true)) {
        coin->gameObject()->AddComponent<Rotate>();
        if (GameObject* sparks = coin->paricles_.Get()) {
            auto* effect = sparks->AddComponent<ParticleSystem>();
            effect->loop = false;
            effect->rateOverTime = 0.0f;
            effect->burst = 20;
        }
    }
    if (GameObject* next = canvas->FindChild("LevelComplete/NextLevel"))
        next->AddComponent<itwee_animator>();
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
    // The rider sits under the jeep, the root the animals bite: in safari the
    // jeep carries the rider's health, and its death fails the level.
    if (auto* rider = playerMain->GetComponent<DamageManager>()) {
        auto* health = jeep->AddComponent<DamageManager>();
        health->IsPlayer = true;
        health->hp = rider->hp;
    }
    GameObject* sounds = BuildLevelSounds(*lm);
    AnimalTemplates animals(content, playerMain);
    GameObject* levels = Node("Levels");
    BuildLevels(*lm, content, levels, animals);
    WireJeep(jeep, *lm, content);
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
    BuildDesktop(b);
    BuildCutScene(b);
    BuildFeedback(b);
    AddEffects(levels, b.canvas);
    if (b.hudManager)
        if (auto* look = jeep->GetComponentInChildren<for_reflection_prob>(true))
            look->env = b.hudManager->envirment_;
}

namespace GameplayParts {

void BuildGround() {
    const bool snow = HuntEnvironment::IsSnow();
    if (snow)
        Looks::SetSnowLook();
    else
        Looks::SetJungleLook();
    MakeGround(4000, snow ? "snow_ground" : "jungle_ground");
    Node("AS_Environment")->AddComponent<AS_Environment>()->WindSpeed = {0.5f, 0, 0};
    Node("AS_Manager")->AddComponent<AS_Manager>();
    Node("ScoreBoard")->AddComponent<ScoreBoard>();
}

GameObject* BuildLevelSounds(LevelManager& lm) {
    GameObject* sounds = Node("Sounds");
    // Each place has its own tune.
    lm.SFX_Elements.Background_SFX =
        Sound("Background_SFX", sounds,
              HuntEnvironment::IsSnow() ? "level_music_snow" : "level_music", true, true);
    lm.SFX_Elements.FXAudioSource =
        Sound("FXAudioSource", sounds, "", false, true)->GetComponent<AudioSource>();
    lm.SFX_Elements.CoundDownSFX = Sound("CoundDownSFX", sounds, "countdown", true, false);
    lm.SFX_Elements.LevelCompleteSFX = "level_complete";
    lm.SFX_Elements.LevelFailedSFX = "level_failed";
    return sounds;
}

}  // namespace GameplayParts
