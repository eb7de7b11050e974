/*
 * Checks three ways animals get into the world: random draws from pools in free hunting, copies
 * made at listed placements, and hand-placed animals moved out of their level object. In each case
 * the work is done when the owning object becomes active, so the tests create it inactive, fill in
 * its fields and then switch it on. Results are read from scene roots, component fields and
 * captured log lines.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "gameplay/Gameplay_Manager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "state/ModeSelection.h"
#include "support/WorldFixture.h"
#include "world/animal_spawner.h"
#include "world/level_parent_manager.h"
#include "world/level_spawn_manager.h"

namespace {

bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class Spawning : public WorldFixture {
  protected:
    // A free-hunting scene: scenery with jungle and snow children, a HUD
    // controller that switches them, pools of six templates, six spawn points.
    void SetUp() override {
        WorldFixture::SetUp();
        scenery = GameObject::Create("envirment_");
        GameObject::Create("jungle", scenery);
        GameObject::Create("snow", scenery)->SetActive(false);
        GameObject::Create("Gameplay_Manager")->AddComponent<Gameplay_Manager>()->envirment_ =
            scenery;
        Debug::ClearCaptured();  // the HUD's own start-up lines
        spawnerObject = GameObject::Create("spawner_");
        // Stays inactive until a test has chosen mode and variant, because switching it on already
        // spawns.
        spawnerObject->SetActive(false);
        spawner = spawnerObject->AddComponent<animal_spawner>();
        for (auto* pool : {&spawner->animals, &spawner->dino, &spawner->animals_safari})
            for (int k = 0; k < 6; ++k) {
                // The comparison becomes 1 for the dino pool and 0 for the other two, so templates
                // are named 1T0 to 1T5 or 0T0 to 0T5. A copy's prefix therefore tells dinos from
                // the rest, but not deer from safari animals.
                GameObject* t = GameObject::CreateTemplate(std::to_string(pool == &spawner->dino) +
                                                           "T" + std::to_string(k));
                // Templates are turned by 90 degrees and points by 45, so a copy's angle shows
                // whether it was taken from either.
                t->transform.SetEulerAngles({0, 90, 0});
                pool->emplace_back(t);
            }
        for (int k = 0; k < 6; ++k) {
            GameObject* p = GameObject::Create("point" + std::to_string(k));
            p->transform.localPosition = {10.0f * k, 0, 5};
            p->transform.SetEulerAngles({0, 45, 0});
            spawner->positions.emplace_back(p);
        }
    }
    void Select(int mode, int variant) {
        // Mode 3 is free hunting. Of the variants used here, 2 and 3 draw on the dino pool, 0 and
        // 4 on the others.
        ModeSelection::Current().mode_index = mode;
        ModeSelection::Current().free_mode_index = variant;
    }
    std::vector<GameObject*> Copies(const std::string& prefix) {
        std::vector<GameObject*> out;
        // Looks for names that start with the prefix. Templates are not among the roots, so only
        // copies are found.
        for (GameObject* root : world().Roots())
            if (root->name.rfind(prefix, 0) == 0) out.push_back(root);
        return out;
    }

    GameObject* scenery = nullptr;
    GameObject* spawnerObject = nullptr;
    animal_spawner* spawner = nullptr;
};

TEST_F(Spawning, FirstSpawnOfVariantThreePutsTemplateKAtPointK) {
    Select(3, 3);
    // A fixed seed makes the draw the same on every run.
    Random::InitState(7);
    spawnerObject->SetActive(true);
    EXPECT_EQ(animal_spawner::instance.get(), spawner);
    EXPECT_TRUE(scenery->FindChild("snow")->activeSelf());
    EXPECT_FALSE(scenery->FindChild("jungle")->activeSelf());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"dino free mode snow", "0", "1", "2", "3", "4"}));

    // The five numbers come in random order, so they are sorted to show that each of 0 to 4 was
    // drawn once.
    std::vector<int> sorted = spawner->uniqueNumber;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
    auto copies = Copies("1T");
    ASSERT_EQ(copies.size(), 5u);
    for (GameObject* copy : copies) {
        // The last character of the name is the template's number, which is also the number of its
        // point: 1T3 has to stand at x 30. Template 5 takes no part in the first spawn.
        int k = copy->name.back() - '0';
        EXPECT_LT(k, 5);
        EXPECT_TRUE(Near(copy->transform.Position(), {10.0f * k, 0, 5})) << copy->name;
        EXPECT_TRUE(Near(copy->transform.EulerAngles(), {0, 0, 0})) << copy->name;  // identity
        EXPECT_TRUE(copy->activeInHierarchy());
    }
    // The copy made last is the last drawn.
    EXPECT_EQ(spawner->animal->name, "1T" + std::to_string(spawner->uniqueNumber.back()));
}

TEST_F(Spawning, ASecondActivationDrawsAgainAndFinishes) {
    Select(3, 0);
    spawnerObject->SetActive(true);
    spawnerObject->SetActive(false);
    spawnerObject->SetActive(true);
    // The list holds only the second draw, while the copies of the first stay in the world, hence
    // five numbers but ten copies.
    EXPECT_EQ(spawner->uniqueNumber.size(), 5u);
    EXPECT_EQ(Copies("0T").size(), 10u);
    EXPECT_EQ(Lines().front(), "0");  // deer variants log no label on the first spawn
}

TEST_F(Spawning, RespawnAddsOneAnimalOfThePoolAndLogsTheLabel) {
    Select(3, 4);
    spawnerObject->SetActive(true);
    Debug::ClearCaptured();
    // Adds 20 copies to the 5 from the activation.
    for (int i = 0; i < 20; ++i) spawner->spawn_animal();
    EXPECT_EQ(Copies("0T").size(), 25u);
    EXPECT_GE(spawner->random_number, 0);
    // A respawn may pick any of the six templates, including number 5, which the first spawn
    // leaves out.
    EXPECT_LT(spawner->random_number, 6);
    EXPECT_EQ(Lines().front(), "safari free mode jungle");
    EXPECT_EQ(Lines().size(), 20u);
}

TEST_F(Spawning, NothingOutsideFreeHuntingAndShortDataIsReported) {
    Select(1, 3);
    spawnerObject->SetActive(true);
    // Neither the activation nor a direct call does anything in mode 1.
    spawner->spawn_animal();
    EXPECT_TRUE(Copies("1T").empty());
    EXPECT_TRUE(Lines().empty());

    spawnerObject->SetActive(false);
    Select(3, 2);
    // The first spawn needs points 0 to 4. With only 0 to 2 left, three copies are made and
    // numbers 3 and 4 each give a warning.
    spawner->positions.resize(3);  // fewer spawn points than the pool
    spawnerObject->SetActive(true);
    EXPECT_EQ(Copies("1T").size(), 3u);
    EXPECT_EQ(Debug::Warnings().size(), 2u);
}

TEST(LevelSpawning, CopiesGoUnderTheFirstChildAtTheirPlacementsAndThePlayerMoves) {
    World::Reset();
    GameObject* level = GameObject::Create("Level_1");
    level->SetActive(false);
    // The parent is moved 100 along x so that world and local positions differ. The copy is still
    // expected at {3, 0, 7}, so a placement is a world position, not an offset from the parent.
    GameObject::Create("animals", level)->transform.localPosition = {100, 0, 0};
    auto* manager = level->AddComponent<level_spawn_manager>();
    GameObject* deer = GameObject::CreateTemplate("Deer");
    GameObject* placement = GameObject::Create("deer_place");
    placement->transform.localPosition = {3, 0, 7};
    placement->transform.SetEulerAngles({0, 30, 0});
    manager->animals_prefeb = {deer, deer};
    manager->animals_position = {placement};  // the second has no placement
    manager->player = GameObject::Create("PlayerMain");
    manager->player_position = GameObject::Create("start");
    manager->player_position->transform.localPosition = {1, 2, 3};

    level->SetActive(true);
    GameObject* parent = level->GetChild(0);
    // Two prefabs but one placement give one copy, and the other prefab gives the single warning
    // checked below.
    ASSERT_EQ(parent->childCount(), 1u);
    EXPECT_TRUE(Near(parent->GetChild(0)->transform.Position(), {3, 0, 7}));
    EXPECT_NEAR(parent->GetChild(0)->transform.EulerAngles().y, 30, 1e-3);
    EXPECT_TRUE(Near(manager->player->transform.Position(), {1, 2, 3}));
    EXPECT_EQ(Debug::Warnings().size(), 1u);
    // Without a fixture there is no TearDown, so the test clears the world itself.
    World::Reset();
}

TEST(LevelParent, HandPlacedAnimalsStandAtTheTopKeepingTheirPlace) {
    World::Reset();
    GameObject* level = GameObject::Create("Level_2");
    level->transform.localPosition = {50, 0, 0};
    level->SetActive(false);
    GameObject* deer = GameObject::Create("Deer", level);
    deer->transform.localPosition = {1, 0, 0};
    level->AddComponent<level_parent_manager>()->this_level_animals = {deer};
    level->SetActive(true);
    EXPECT_EQ(deer->parent(), nullptr);
    // The level stands at x 50 and the deer 1 further, so leaving the parent must keep it at 51
    // and not drop it back to 1.
    EXPECT_TRUE(Near(deer->transform.Position(), {51, 0, 0}));
    // The deer stays in the list after it has left the level object.
    EXPECT_EQ(level_parent_manager::instnace->this_level_animals.size(), 1u);
    World::Reset();
}

}  // namespace
