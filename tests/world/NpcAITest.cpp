// The NPC AI kit on its own: patrols with rests, the jeep_ route, pursuit,
// flight and the frozen clock. The animals of the built levels are in
// LevelAnimalsAITest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/NpcAI.h"
#include "platform/kits/WaypointGroup.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/Animator.h"
#include "support/WorldFixture.h"
#include "world/AnimalAI.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class NpcAITest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        player = GameObject::Create("player");
        player->transform.SetPosition({0, 0, 500});  // out of sight
        animal = GameObject::Create("animal");
        anim = animal->AddComponent<Animator>();
        legs = animal->AddComponent<NavMeshAgent>();
        ai = animal->AddComponent<AnimalAI>();
        ai->player = player;
        ai->attackRange = 3;
    }
    // A group of waypoints at these places, filled when it starts.
    WaypointGroup* Route(const std::vector<glm::vec3>& points) {
        GameObject* o = GameObject::Create("route");
        for (size_t i = 0; i < points.size(); ++i)
            GameObject::Create("waypoint_" + std::to_string(i), o)
                ->transform.SetPosition(points[i]);
        return o->AddComponent<WaypointGroup>();
    }
    glm::vec3 At() const { return animal->transform.Position(); }

    GameObject* player = nullptr;
    GameObject* animal = nullptr;
    Animator* anim = nullptr;
    NavMeshAgent* legs = nullptr;
    AnimalAI* ai = nullptr;
};

TEST(NpcAIRoute, NextWaypointLoopsToTheFirstOrAJeepToTheSecond) {
    struct Case {
        int index, count;
        bool jeep;
        int next;
    };
    for (const Case& c :
         {Case{0, 4, false, 1}, Case{2, 4, false, 3}, Case{3, 4, false, 0}, Case{3, 4, true, 1},
          Case{0, 4, true, 1}, Case{0, 1, true, 0}, Case{0, 1, false, 0}, Case{7, 3, false, 0},
          Case{-2, 3, true, 1}, Case{0, 0, false, -1}, Case{0, 0, true, -1}})
        EXPECT_EQ(NpcAI::NextWaypoint(c.index, c.count, c.jeep), c.next)
            << c.index << " of " << c.count << (c.jeep ? " jeep" : "");
}

// Walks the route and rests delay_ at each waypoint, in the order of its
// children; a jeep_ route goes on from waypoint 1 after the last.
TEST_F(NpcAITest, PatrolRestsAtEachWaypointInRouteOrder) {
    struct Case {
        bool jeep;
        std::vector<glm::vec3> points;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {false, {{0, 0, 6}, {6, 0, 6}, {6, 0, 0}}, {0, 1, 2, 0, 1}},
        {true, {{0, 0, 6}, {6, 0, 6}, {6, 0, 0}, {0, 0, 0}}, {0, 1, 2, 3, 1, 2}},
    };
    for (const Case& c : cases) {
        animal->transform.SetPosition({0, 0, 0});
        ai->wayPointGroup = Route(c.points);
        ai->jeep_ = c.jeep;
        ai->delay_ = 1.5f;
        ai->currentWaypoint = 0;
        std::vector<int> order{ai->currentWaypoint};
        double still = 0;  // seconds it has stood
        glm::vec3 last = At();
        for (int f = 0; f < 60 * 40 && order.size() < c.order.size(); ++f) {
            Step();
            still = glm::distance(At(), last) < 1e-5f ? still + kFrame : 0;
            last = At();
            if (ai->currentWaypoint == order.back()) continue;
            // It stood its rest at the waypoint it leaves, then sets off.
            const glm::vec3 left = c.points[static_cast<size_t>(order.back())];
            EXPECT_LT(glm::distance(At(), left), legs->stoppingDistance + 0.3f) << order.size();
            EXPECT_NEAR(still, ai->delay_, 2.5 * kFrame) << order.size();
            order.push_back(ai->currentWaypoint);
        }
        EXPECT_EQ(order, c.order) << (c.jeep ? "jeep" : "loop");
        EXPECT_FLOAT_EQ(legs->speed, ai->walkSpeed);
        GameObject::Destroy(ai->wayPointGroup->gameObject());
    }
}

TEST_F(NpcAITest, NothingMovesOrAttacksWhileTimeStands) {
    ai->wayPointGroup = Route({{0, 0, 10}, {10, 0, 10}});
    ai->lookRange = 20;
    RunFor(1);
    const glm::vec3 was = At();
    const int state = anim->GetInteger("AnimState");
    EXPECT_EQ(state, 1);
    Time::timeScale = 0;
    player->transform.SetPosition(At() + glm::vec3(1, 0, 0));
    RunFor(5);
    EXPECT_EQ(At(), was);
    EXPECT_TRUE(ai->attackFinished);  // none begun
    EXPECT_EQ(ai->currentWaypoint, 0);
    EXPECT_EQ(anim->GetInteger("AnimState"), state);
    Time::timeScale = 1;
    Step();
    EXPECT_FALSE(ai->attackFinished);
}

// Sighted, the player is stalked at a walk, run at from runRange, attacked
// within attackRange; a player beyond the leash is let go.
TEST_F(NpcAITest, PursuesAPlayerInSightWalkingThenRunningThenAttacks) {
    ai->lookRange = 30;
    ai->runRange = 10;
    ai->wanderRadius = 4;
    player->transform.SetPosition({0, 0, 25});
    Step(2);
    EXPECT_FLOAT_EQ(legs->speed, ai->walkSpeed);
    EXPECT_EQ(legs->destination(), glm::vec3(0, 0, 25));
    EXPECT_EQ(anim->GetInteger("AnimState"), 1);
    while (At().z < 15.5f && Time::time() < 20) Step();
    Step(2);
    EXPECT_FLOAT_EQ(legs->speed, ai->runSpeed);
    EXPECT_EQ(anim->GetInteger("AnimState"), 2);
    while (ai->AttacksFired == 0 && Time::time() < 20) Step();
    EXPECT_EQ(ai->AttacksFired, 1);
    EXPECT_LT(glm::distance(At(), player->transform.Position()), ai->attackRange);
    EXPECT_EQ(anim->GetInteger("AnimState"), 3);

    // A player that walks off is followed as far as the leash, 1.25 times lookRange.
    while (!ai->attackFinished) Step();
    player->transform.SetPosition(At() + glm::vec3(0, 0, 35));
    Step();
    EXPECT_EQ(legs->destination(), player->transform.Position());
    player->transform.SetPosition(At() + glm::vec3(0, 0, 40));
    Step(2);
    EXPECT_NE(legs->destination(), player->transform.Position());
    EXPECT_FLOAT_EQ(legs->speed, ai->walkSpeed);  // back to wandering
    EXPECT_FLOAT_EQ(ai->speedAmount, 1.0f);       // the attack's stop is over
}

TEST_F(NpcAITest, PreyRunsFromAPlayerTooNearThenGoesBackToItsRounds) {
    ai->should_run = true;
    ai->attackRange = 10;
    ai->wayPointGroup = Route({{0, 0, -5}, {5, 0, -5}});
    RunFor(0.5);
    EXPECT_EQ(ai->currentWaypoint, 0);
    // No refuge: straight away from the player.
    player->transform.SetPosition(At() + glm::vec3(0, 0, 5));
    Step();
    EXPECT_EQ(anim->GetInteger("AnimState"), 2);
    EXPECT_FLOAT_EQ(legs->speed, ai->runSpeed);
    EXPECT_LT(legs->destination().z, At().z - 5);
    RunFor(3);
    EXPECT_EQ(ai->AttacksFired, 0);
    EXPECT_GT(glm::distance(At(), player->transform.Position()), ai->attackRange);
    RunFor(1);
    EXPECT_FLOAT_EQ(legs->speed, ai->walkSpeed);
    EXPECT_EQ(legs->destination(), glm::vec3(0, 0, -5));
}

TEST_F(NpcAITest, AMissingWaypointIsSkippedWithOneWarning) {
    WaypointGroup* route = Route({{0, 0, 4}, {4, 0, 4}, {4, 0, 0}});
    ai->wayPointGroup = route;
    ai->delay_ = 0;
    Step();
    const size_t warnings = Debug::Warnings().size();
    GameObject::Destroy(route->wayPoints[1].Get());
    // It keeps walking the two that are left, never where the lost one stood.
    std::vector<int> order{ai->currentWaypoint};
    float nearest = 1e9f;
    for (int f = 0; f < 60 * 12; ++f) {
        Step();
        nearest = std::min(nearest, glm::distance(At(), glm::vec3(4, 0, 4)));
        if (ai->currentWaypoint != order.back()) order.push_back(ai->currentWaypoint);
    }
    EXPECT_EQ(Debug::Warnings().size(), warnings + 1);
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), (std::vector<int>{0, 2, 0, 2}));
    EXPECT_GT(nearest, 2.0f);
}

}  // namespace
