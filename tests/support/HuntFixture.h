#pragma once
#include <string>
#include <vector>

#include "gameplay/DamageManager.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/Gun.h"
#include "gameplay/LevelManager.h"
#include "gameplay/for_active_.h"
#include "gameplay/movingObj.h"
#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"
#include "support/WorldFixture.h"

// A level in the middle of a hunt, built by hand: the level flow with its
// objective count, the HUD, the aim rig with the rifle at eye height looking
// along +Z, and the slow-motion bullet template. Animals stand on layer 9 with
// their body parts as tagged child colliders, under a level object.
class HuntFixture : public WorldFixture {
  protected:
    void SetUp() override;

    // The parts of an animal, by name: "Body", "Head", "Leg" (tagged so) and
    // "Antlers" (untagged), each with a Hit_Body.
    struct Animal {
        GameObject* root;
        DamageManager* health;
        GameObject* Part(const std::string& name) const { return root->FindChild(name); }
    };
    // An animal whose root stands at (x, 0, z), facing the player.
    Animal AddAnimal(const std::string& name, float x, float z = 20.0f, int hp = 100);

    // Turns the rifle (and with it the aim point and the camera) at a point.
    void AimAt(const glm::vec3& point);
    void AimAt(const GameObject* part) { AimAt(part->transform.Position()); }
    // Waits out the fire rate and fires once.
    void Fire();
    // Scene roots whose name is exactly this.
    std::vector<GameObject*> Roots(const std::string& name);
    int Count(const std::string& line) const;

    LevelManager* level = nullptr;
    Gameplay_Manager* hud = nullptr;
    Gun* gun = nullptr;
    Camera* camera = nullptr;
    GameObject* shootpoint = nullptr;
    GameObject* playerMain = nullptr;  // carries the player's health
    DamageManager* playerHealth = nullptr;
    GameObject* levelObject = nullptr;  // parent of the animals
    GameObject* music = nullptr;        // Background_SFX
    GameObject* failedPanel = nullptr;  // LevelFailed
    GameObject* bulletTemplate = nullptr;
    GameObject* rock = nullptr;  // scenery on layer 0, behind the player

    static constexpr glm::vec3 kEye{0.0f, 1.5f, 0.0f};
};
