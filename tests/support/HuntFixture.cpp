/*
 * Assembles a playable hunt and gives tests the moves to play it. BuildScene makes the objects and
 * keeps plain pointers to the parts the other methods work through, so it has to run before them.
 * SetUp then runs one frame and activates the level. AimAt remembers its point, which Fire uses to
 * aim again before each shot.
 */
#include "support/HuntFixture.h"

#include <algorithm>

#include "gameplay/AutoFire.h"
#include "gameplay/Hit_Body.h"
#include "platform/core/Time.h"
#include "platform/kits/FPSMotor.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/SceneKit.h"
#include "state/Layers.h"

using namespace GameplayParts;

void HuntFixture::SetUp() {
    WorldFixture::SetUp();
    BuildScene();
    Step();  // the flow starts; colliders enter the world
    // The hunt is on: a level of three, started as the cut-scene starts it
    // (after the flow's own start, which would place and hide the player).
    Level_Data hunt;
    hunt.LevelObject = levelObject;
    hunt.Objective = 3;
    hunt.LevelTime = 120;
    level->Levels = {hunt};
    level->ActivateLevel();
    // Set after the activation, so the test starts at normal speed whatever time scale that call
    // left.
    Time::timeScale = 1;
    // Drops the lines logged during set-up, so Count sees only what the test itself causes.
    Debug::ClearCaptured();
}

void HuntFixture::BuildScene() {
    content = LevelContent::Load(AssetPath("levels.json"));
    world().BeginBuild();

    level = SceneKit::Node("LevelManager")->AddComponent<LevelManager>();
    BuildGround();
    rig = BuildPlayer();
    rig.main->transform.SetPosition(kEye);
    GameplayBuild b(content);
    b.lm = level;
    b.rig = rig;
    b.jeep = SceneKit::Node("jeep", nullptr, false);
    b.sounds = BuildLevelSounds(*level);
    b.canvas = SceneKit::Node("Canvas");
    level->PlayerMain = rig.main;
    BuildHud(b);
    BuildPanels(b);
    WireFreeHuntingRespawn(*level);  // a death in free hunting reaches a test's spawner

    rock = GameObject::Create("Rock");
    rock->transform.SetPosition({0, 1.5f, -20});
    rock->AddComponent<BoxCollider>()->size = glm::vec3(4);
    levelObject = GameObject::Create("Level_1");
    world().EndBuild();

    // Read only here because hudManager is not filled in by this method; it comes from the
    // builders that were handed b.
    hud = b.hudManager;
    gun = rig.gun;
    guns = rig.main->GetComponent<GunHanddle>();
    camera = gun->NormalCamera.Get();
    shootpoint = rig.autoFire->Shootpoint.Get();
    playerMain = rig.main;
    playerHealth = rig.main->GetComponent<DamageManager>();
    music = level->SFX_Elements.Background_SFX.Get();
    failedPanel = level->Game_Elements.LevelFailed.Get();
    bulletTemplate = gun->Bullets.Get();
}

// The part offsets are relative to the root: with x = 3 and z = 20 the body's centre is at (3, 1,
// 20) and the leg's at (3, 0.25, 18.5).
HuntFixture::Animal HuntFixture::AddAnimal(const std::string& name, float x, float z, int hp) {
    GameObject* root = GameObject::Create(name, levelObject);
    root->layer = Layers::kAnimalLayer;
    root->transform.SetPosition({x, 0, z});
    auto* health = root->AddComponent<DamageManager>();
    health->hp = hp;
    struct Part {
        const char* name;
        const char* tag;
        glm::vec3 at, size;
    };
    const Part parts[] = {
        {"Body", "Body", {0, 1, 0}, {1, 1, 2}},
        {"Head", "Head", {0, 2.5f, 0}, glm::vec3(0.6f)},
        {"Leg", "Leg", {0, 0.25f, -1.5f}, {0.3f, 0.5f, 0.3f}},  // nearest the player
        {"Antlers", "Untagged", {0, 3.3f, 0}, {0.8f, 0.4f, 0.4f}},
    };
    for (const Part& p : parts) {
        GameObject* part = GameObject::Create(p.name, root);
        part->layer = Layers::kAnimalLayer;
        part->tag = p.tag;
        part->transform.localPosition = p.at;
        part->AddComponent<BoxCollider>()->size = p.size;
        part->AddComponent<Hit_Body>();
    }
    return {root, health};
}

// The line of sight starts at the shootpoint's position at the time of the call, so aim again if
// the player has moved.
void HuntFixture::AimAt(const glm::vec3& point) {
    aimPoint_ = point;
    rig.main->GetComponent<FPSMotor>()->AimFrom(shootpoint->transform.Position(), point);
}

// With a FireRate of 0.5 this waits 0.6 s, the extra 0.1 keeping the shot clear of the limit.
// Until the first AimAt there is no stored point and the shot goes where the rig already faces. No
// frame runs after Shoot, so a test must step the world to see later effects.
void HuntFixture::Fire() {
    RunFor(gun->FireRate + 0.1);
    if (aimPoint_) AimAt(*aimPoint_);
    guns->Shoot();
}

// Looks at top-level objects only, so a child of that name is not found; objects sharing the name
// are all returned.
std::vector<GameObject*> HuntFixture::Roots(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* root : world().Roots())
        if (root->name == name) out.push_back(root);
    return out;
}

// Compares whole lines, so a line that merely contains the text is not counted.
int HuntFixture::Count(const std::string& line) const {
    auto lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}
