#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gameplay/DamageManager.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/Gun.h"
#include "gameplay/GunHanddle.h"
#include "gameplay/LevelManager.h"
#include "gameplay/for_active_.h"
#include "gameplay/movingObj.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "scenes/GameplayParts.h"
#include "scenes/LevelContent.h"
#include "support/WorldFixture.h"

// A level in the middle of a hunt, built by the gameplay scene's own builders:
// the ground, the player rig with its rifle, miss bullet and slow-motion bullet,
// the level flow's sounds, the HUD and the result panels. The level flow has no
// level record of its own; SetUp activates it with three objectives and runs
// the first frame. The player stands at kEye looking along +Z. Animals stand on
// layer 9 with their body parts as tagged child colliders, under a level object.
class HuntFixture : public WorldFixture {
  protected:
    void SetUp() override;
    // The scene's objects only, before any frame: for a test that sets state
    // the scene's start reads (its SetUp then calls only WorldFixture::SetUp).
    void BuildScene();

    // The parts of an animal, by name: "Body", "Head", "Leg" (tagged so) and
    // "Antlers" (untagged), each with a Hit_Body.
    struct Animal {
        GameObject* root;
        DamageManager* health;
        GameObject* Part(const std::string& name) const { return root->FindChild(name); }
    };
    // An animal whose root stands at (x, 0, z), facing the player.
    Animal AddAnimal(const std::string& name, float x, float z = 20.0f, int hp = 100);

    // Turns the player's view (and with it the rifle, the aim point and the
    // camera) at a point, as the aim command does.
    void AimAt(const glm::vec3& point);
    void AimAt(const GameObject* part) { AimAt(part->transform.Position()); }
    // Waits out the fire rate, takes aim again after the last shot's recoil, and
    // fires once through the gun handler, as the fire control does.
    void Fire();
    // Scene roots whose name is exactly this.
    std::vector<GameObject*> Roots(const std::string& name);
    int Count(const std::string& line) const;

    LevelContent content;
    GameplayParts::PlayerRig rig;
    LevelManager* level = nullptr;
    Gameplay_Manager* hud = nullptr;
    Gun* gun = nullptr;
    GunHanddle* guns = nullptr;  // the player's gun handler
    Camera* camera = nullptr;    // the rifle's NormalCamera
    GameObject* shootpoint = nullptr;
    GameObject* playerMain = nullptr;  // carries the player's health
    DamageManager* playerHealth = nullptr;
    GameObject* levelObject = nullptr;  // parent of the animals
    GameObject* music = nullptr;        // Background_SFX
    GameObject* failedPanel = nullptr;  // LevelFailed
    GameObject* bulletTemplate = nullptr;
    GameObject* rock = nullptr;  // scenery on layer 0, behind the player

    // Where the player's eye stands: on a level's spawn point.
    static constexpr glm::vec3 kEye{0.0f, 1.6f, 0.0f};

  private:
    std::optional<glm::vec3> aimPoint_;
};
