#pragma once
// The gameplay scene's builders, one per part of the scene, and what they share
// while they build it. Tests build their fixtures with the same functions.
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "platform/core/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Widget.h"
#include "scenes/LevelContent.h"

class AutoFire;
class GameObject;
class Gameplay_Manager;
class Gun;
class LevelManager;

namespace GameplayParts {

// Layout rectangles of the reference 1280x720 screen.
inline constexpr Widget::Rect kFull{0, 0, 1280, 720};
inline constexpr Widget::Rect kDialog{340, 160, 600, 400};
inline Widget::Rect Row(int i) {
    return {440, 260.0f + 70.0f * i, 400, 56};
}
inline Widget::Rect Corner(int i) {
    return {1080, 20.0f + 70.0f * i, 180, 56};
}

GameObject* Sound(const std::string& name, GameObject* parent, const std::string& clip, bool loop,
                  bool shown);

// One template per kind of animal and per place in a level's line-up, so every
// animal of a level has a name of its own ("Raptor_2").
class AnimalTemplates {
  public:
    AnimalTemplates(const LevelContent& content, GameObject* player)
        : content_(content), player_(player) {}
    GameObject* Get(int species, int number);

  private:
    const LevelContent& content_;
    GameObject* player_;
    std::map<std::pair<int, int>, GameObject*> made_;
};

struct PlayerRig {
    GameObject* main = nullptr;     // PlayerMain: motor, gun handler, input, health
    GameObject* visible = nullptr;  // the rig the finisher hides
    GameObject* aim = nullptr;      // carries AutoFire
    AutoFire* autoFire = nullptr;
    Gun* gun = nullptr;
    GameObject* myGun = nullptr;
    GameObject* gunCam = nullptr;
};

// The ground, the bullet kit's wind and manager, and the score board; the sky
// and fog of the selected environment.
void BuildGround();

// Where things stand, seen from the player's start at the origin looking along +z.
// Animal a of a level (local to its level's scenery, which stands at the origin).
glm::vec3 AnimalMark(int a);
// Free hunting's spawn point k, around the start.
glm::vec3 FreeSpawnPoint(int k);
inline constexpr glm::vec3 kFreeModePosition{0, 1.6f, -20};
// Where the cut-scene shows the level's animal, behind the start.
inline constexpr glm::vec3 kStage{0, 0, -45};

// The scenery of one environment (trees, rocks, water) under parent, drawn only:
// no colliders, so no shot or step meets it. Nothing stands within kClearRadius
// of the start, in a lane of fire from it to an animal's mark, on a free-hunting
// spawn point or on the cut-scene's stage.
void BuildScenery(GameObject* parent, bool snow);
inline constexpr float kClearRadius = 15.0f;
// Whether scenery of this radius may stand at a ground point (y ignored).
bool ClearForScenery(const glm::vec3& at, float radius);
// The player rig with its rifle, the miss bullet and the slow-motion bullet.
PlayerRig BuildPlayer();
// The level flow's music and sound effects, under a "Sounds" object it returns.
GameObject* BuildLevelSounds(LevelManager& lm);

// Every level of the six sets, and free hunting's spawner.
void BuildLevels(LevelManager& lm, const LevelContent& content, GameObject* root,
                 AnimalTemplates& animals);
void BuildFreeHunting(LevelManager& lm, const LevelContent& content, AnimalTemplates& animals);
// A death in free hunting reaches the spawner that registered last, while lm
// lives (part of BuildFreeHunting; fixtures without a spawner of the scene's
// call it alone).
void WireFreeHuntingRespawn(LevelManager& lm);

// What the scene's builders share once the level flow and the player exist.
struct GameplayBuild {
    explicit GameplayBuild(const LevelContent& c) : content(c) {}
    const LevelContent& content;
    LevelManager* lm = nullptr;
    PlayerRig rig;
    GameObject* jeep = nullptr;
    GameObject* sounds = nullptr;
    GameObject* canvas = nullptr;
    GameObject* hud = nullptr;               // set by BuildHud
    Gameplay_Manager* hudManager = nullptr;  // set by BuildHud
    Slider* zoom = nullptr;                  // set by BuildHud
};

void BuildHud(GameplayBuild& b);           // HUD controller, widgets and buttons
void BuildInstructions(GameplayBuild& b);  // the two instruction panels
void BuildTutorial(GameplayBuild& b);      // the first-play tutorial over the HUD
void BuildPanels(GameplayBuild& b);        // pause, results, refills, loading overlays
void BuildCutScene(GameplayBuild& b);      // the level's animal and the start control
void BuildDesktop(GameplayBuild& b);       // a window's place for the sensitivity
void BuildFeedback(GameplayBuild& b);      // hit marker, ammo, health and the bites' side

}  // namespace GameplayParts
