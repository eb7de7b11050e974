#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/kits/NpcAI.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "support/SceneFixture.h"

namespace {

class NavigationScene : public SceneFixture {};

// A level as the player starts it: its ground becomes the mesh, every animal
// stands on it, and one sent across the field walks there over the ground.
TEST_F(NavigationScene, TheLevelsAnimalsWalkOnTheGroundsMesh) {
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    Step();
    ASSERT_TRUE(NavMesh::Ready());
    EXPECT_GT(NavMesh::tileCount(), 100);  // the open field around the start

    const std::vector<NavMeshAgent*> animals = GameObject::FindObjectsOfType<NavMeshAgent>();
    ASSERT_FALSE(animals.empty());
    for (NavMeshAgent* a : animals) EXPECT_TRUE(a->isOnNavMesh()) << a->gameObject()->name;

    NavMeshAgent* walker = animals.front();
    for (NpcAI* ai : walker->gameObject()->GetComponents<NpcAI>()) ai->SetEnabled(false);
    const glm::vec3 from = walker->transform().Position();
    const glm::vec3 goal = from + glm::vec3(12, 0, 5);
    walker->isStopped = false;
    walker->SetDestination(goal);
    RunFor(13.0 / walker->speed + 2);
    const glm::vec3 at = walker->transform().Position();
    EXPECT_LT(glm::length(glm::vec2(at.x - goal.x, at.z - goal.z)),
              walker->stoppingDistance + 0.3f);
    EXPECT_NEAR(at.y, 0.0f, 0.05f);  // on the ground's top
}

}  // namespace
