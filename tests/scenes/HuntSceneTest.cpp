/*
 * Starts hunts through the scene fixture and checks, by casting physics rays, that the animals can
 * be hit from the player's aim point. One helper gathers the animals and another tests their
 * parts; the level test and the free hunting test both run it once their start script has
 * finished. The last test moves the aim by script and reads the crosshair's colour.
 */
#include <gtest/gtest.h>

#include "gameplay/AutoFire.h"
#include "gameplay/DamageManager.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/Hit_Body.h"
#include "gameplay/LevelManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "scenes/BuildList.h"
#include "scenes/LevelContent.h"
#include "support/SceneFixture.h"

namespace {

// The player's health is the same component type, so the IsPlayer flag is what keeps it out of the
// count.
std::vector<DamageManager*> Animals() {
    std::vector<DamageManager*> out;
    for (auto* health : GameObject::FindObjectsOfType<DamageManager>())
        if (!health->IsPlayer) out.push_back(health);
    return out;
}

// Every animal the level shows can be hit: a ray from the aim point at each of
// its parts finds a layer-9 collider that counts against that animal, even
// though the animals stand under the level's scenery.
void ExpectEveryAnimalHittable(const std::string& where, size_t expected, bool underLevel) {
    // The animals have moved this frame: the collision world sees them there next.
    Physics::Simulate(0);
    auto animals = Animals();
    // A failed ASSERT here leaves only this helper; the calling test goes on, so the level loop
    // still reaches the later levels.
    ASSERT_EQ(animals.size(), expected) << where;
    const glm::vec3 from = AutoFire::instance->Shootpoint->transform.Position();
    for (auto* animal : animals) {
        GameObject* body = animal->gameObject();
        EXPECT_EQ(body->parent() != nullptr, underLevel) << where;
        for (const char* part : {"Body", "Head", "Heart", "Leg_1"}) {
            GameObject* p = body->FindChild(part);
            ASSERT_NE(p, nullptr) << where << " " << part;
            EXPECT_EQ(p->layer, 9);
            EXPECT_NE(p->GetComponent<Hit_Body>(), nullptr);
            // The ray goes to the middle of the collider's bounds, as the part's own origin need
            // not lie inside its collider.
            const glm::vec3 at = p->GetComponent<Collider>()->Bounds().center;
            RaycastHit hit;
            // The mask 1 << 9 admits layer 9 alone, so scenery on other layers can't stop the ray,
            // while another animal's part in front still can.
            ASSERT_TRUE(Physics::Raycast(from, glm::normalize(at - from), 10000, 1 << 9, hit))
                << where << " " << part;
            EXPECT_EQ(DamageManager::HitRoot(hit), body) << where << " " << part;
        }
    }
}

class HuntScene : public SceneFixture {};

TEST_F(HuntScene, EveryAnimalOfEveryLevelCanBeHit) {
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));
    // Sets are numbered by mode, then environment: set 3 gives mode 3 / 2 = 1 and environment 3 %
    // 2 = 1. Levels are passed counting from 1, so index 0 is level 1.
    for (int set = 0; set < 6; ++set)
        for (size_t level = 0; level < content.sets[static_cast<size_t>(set)].size(); ++level) {
            World::Reset();
            InstallBuildList();
            Play(set / 2, set % 2, static_cast<int>(level) + 1);
            ASSERT_EQ(Run(kStartLevel), "");
            const std::string where =
                std::string(LevelContent::kSetNames[static_cast<size_t>(set)]) + " " +
                std::to_string(level + 1);
            // The level's objective doubles as the expected number of animals.
            ExpectEveryAnimalHittable(
                where, static_cast<size_t>(content.sets[static_cast<size_t>(set)][level].objective),
                true);
        }
}

TEST_F(HuntScene, FreeHuntingStartsWithFiveHittableAnimals) {
    PlayFree(3);
    ASSERT_EQ(Run("frames 1\nclick HideInstruction_1\nclick skip_taturial\nwait 1\n"
                  "click start_game\nframes 1\n"),
              "");
    // Here the animals must be root objects, hence false for underLevel.
    ExpectEveryAnimalHittable("free 3", 5, false);
}

TEST_F(HuntScene, AimTurnsTheCrosshairGreenOverTheAnimal) {
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    auto& cross = *Gameplay_Manager::instance->cross_img;
    ASSERT_EQ(Run("aim Raptor_2/Head\nframes 1\n"), "");
    EXPECT_EQ(cross.color, glm::vec4(0, 1, 0, 1));
    // Aiming away must bring white back, which shows that the green follows the aim and doesn't
    // stick.
    EXPECT_EQ(Run("aim Ground\nframes 1\n"), "");
    EXPECT_EQ(cross.color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(Run("aim Nowhere/Head\n"), "script line 1: no object at Nowhere/Head");
}

}  // namespace
