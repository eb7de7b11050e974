// The animals of the built levels: what each is given to go by, and that they
// stay on their ground while the player keeps away.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gameplay/DamageManager.h"
#include "gameplay/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/kits/NpcAI.h"
#include "platform/kits/WaypointGroup.h"
#include "scenes/LevelContent.h"
#include "support/SceneFixture.h"
#include "world/Move_towards.h"

namespace {

std::vector<GameObject*> Animals() {
    std::vector<GameObject*> out;
    for (auto* health : GameObject::FindObjectsOfType<DamageManager>())
        if (!health->IsPlayer) out.push_back(health->gameObject());
    return out;
}

bool Under(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

float Flat(const glm::vec3& v) {
    return glm::length(glm::vec2(v.x, v.z));
}

class LevelAnimalsAI : public SceneFixture {
  protected:
    GameObject* Scenery() { return LevelManager::Instance()->CurrentRecord()->LevelObject.Get(); }
};

// The last level of each set has the most animals: patrols have a route of the
// level's own, prey a refuge of the level's own beyond its mark, predators keep
// watch; some of a level's animals wander, some patrol, some walk a loop.
TEST_F(LevelAnimalsAI, EachAnimalOfALevelIsGivenItsOwnRouteOrRefuge) {
    for (int set = 0; set < 6; ++set) {
        Restart();
        Play(set / 2, set % 2, 20);
        ASSERT_EQ(Run(kStartLevel), "");
        const std::string where = LevelContent::kSetNames[static_cast<size_t>(set)];
        GameObject* scenery = Scenery();
        std::map<std::string, int> kinds;
        for (GameObject* animal : Animals()) {
            const std::string name = where + " " + animal->name;
            const glm::vec3 at = animal->transform.Position();
            if (auto* walk = animal->GetComponent<Move_towards>()) {
                ++kinds["loop"];
                ASSERT_EQ(walk->target.size(), 4u) << name;
                for (auto& w : walk->target) EXPECT_TRUE(Under(w.Get(), scenery)) << name;
                continue;
            }
            auto* ai = animal->GetComponent<NpcAI>();
            ASSERT_NE(ai, nullptr) << name;
            EXPECT_EQ(ai->player.Get(), LevelManager::Instance()->PlayerMain.Get()) << name;
            if (WaypointGroup* route = ai->wayPointGroup.Get()) {
                ++kinds["patrol"];
                EXPECT_TRUE(Under(route->gameObject(), scenery)) << name;
                EXPECT_EQ(route->gameObject()->childCount(), 4u) << name;
            } else {
                ++kinds["wander"];
                EXPECT_GT(ai->wanderRadius, 0.0f) << name;
            }
            if (ai->should_run) {
                ++kinds["prey"];
                ASSERT_TRUE(ai->new_point) << name;
                EXPECT_TRUE(Under(ai->new_point.Get(), scenery)) << name;
                EXPECT_GT(Flat(ai->new_point->transform.Position()), Flat(at) + 10) << name;
                EXPECT_EQ(ai->lookRange, 0.0f) << name;
            } else if (ai->attackRange > 0) {
                ++kinds["predator"];
                EXPECT_GT(ai->lookRange, ai->attackRange) << name;
            }
        }
        EXPECT_GT(kinds["wander"], 0) << where;
        EXPECT_GT(kinds["patrol"], 0) << where;
        EXPECT_GT(kinds["prey"] + kinds["predator"], 0) << where;
        if (set < 2) {  // deer: prey only, some on a loop
            EXPECT_GT(kinds["loop"], 0) << where;
        }
        if (set == 2 || set == 3) {  // dinosaurs chase
            EXPECT_EQ(kinds["prey"], 0) << where;
        }
    }
}

// A player who keeps back is left alone: for a minute every animal stays on
// its ground about its mark, well within the rifle's reach.
TEST_F(LevelAnimalsAI, AnimalsKeepToTheirGroundWhileThePlayerKeepsAway) {
    for (int set : {0, 2, 3}) {  // on safari the jeep drives the player about
        Restart();
        Play(set / 2, set % 2, 20);
        ASSERT_EQ(Run(kStartLevel), "");
        LevelManager::Instance()->PlayerMain->transform.SetPosition({0, 1.6f, -30});
        std::map<GameObject*, glm::vec3> marks;
        for (GameObject* animal : Animals()) marks[animal] = animal->transform.Position();
        std::map<GameObject*, float> strayed;
        for (int f = 0; f < 60 * 60; ++f) {
            Step();
            for (auto& [animal, mark] : marks)
                strayed[animal] =
                    std::max(strayed[animal], Flat(animal->transform.Position() - mark));
        }
        float most = 0;
        for (auto& [animal, far] : strayed) {
            EXPECT_LT(far, 10.0f) << set << " " << animal->name;
            most = std::max(most, far);
        }
        EXPECT_GT(most, 3.0f) << set;  // they do move
        EXPECT_EQ(LevelManager::Instance()->PlayerMain->GetComponent<DamageManager>()->hp, 100);
    }
}

// A set's first level: its animals stand on their marks, keeping watch, until
// the player comes into sight.
TEST_F(LevelAnimalsAI, TheFirstLevelsAnimalsStandWatchOnTheirMarks) {
    for (int set = 0; set < 6; ++set) {
        Restart();
        Play(set / 2, set % 2, 1);
        ASSERT_EQ(Run(kStartLevel), "");
        LevelManager::Instance()->PlayerMain->transform.SetPosition({0, 1.6f, -30});
        std::map<GameObject*, glm::vec3> marks;
        for (GameObject* animal : Animals()) marks[animal] = animal->transform.Position();
        ASSERT_FALSE(marks.empty());
        RunFor(20);
        for (auto& [animal, mark] : marks)
            EXPECT_LT(Flat(animal->transform.Position() - mark), 0.01f) << set << animal->name;
    }
    // The dinosaurs see a player who walks up, and come.
    Restart();
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    GameObject* raptor = GameObject::Find("Raptor_1");
    ASSERT_NE(raptor, nullptr);
    LevelManager::Instance()->PlayerMain->transform.SetPosition({0, 1.6f, 15});
    const glm::vec3 was = raptor->transform.Position();
    RunFor(2);
    EXPECT_GT(glm::distance(raptor->transform.Position(), was), 3.0f);
}

}  // namespace
