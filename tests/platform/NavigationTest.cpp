#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "support/WorldFixture.h"

namespace {

float Ground(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

GameObject* Box(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
    GameObject* o = GameObject::Create(name);
    o->transform.SetPosition(center);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

// Level ground whose top is at y 0.
void Floor(float side) {
    Box("ground", {0, -0.5f, 0}, {side, 1, side});
}

NavMeshAgent* Agent(const glm::vec3& at, float speed = 3.0f) {
    GameObject* o = GameObject::Create("agent");
    o->transform.SetPosition(at);
    auto* agent = o->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    agent->stoppingDistance = 0.2f;
    return agent;
}

float PathLength(const std::vector<glm::vec3>& corners) {
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += Ground(corners[i - 1], corners[i]);
    return length;
}

class NavigationTest : public WorldFixture {};

// A wall across the straight line: the way bends round its end, the agent never
// walks through it and the distance left is measured along the bend.
TEST_F(NavigationTest, GoesRoundAWallAndCountsTheWayLeft) {
    Floor(40);
    Box("wall", {0, 1, -2}, {1, 2, 16});  // from z -10 to 6
    NavMeshAgent* agent = Agent({-6, 0, 0});
    const glm::vec3 goal{6, 0, 0};
    agent->SetDestination(goal);
    Step();
    ASSERT_TRUE(NavMesh::Ready());
    EXPECT_TRUE(agent->isOnNavMesh());
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(NavMesh::FindPath({-6, 0, 0}, goal, corners));
    EXPECT_GT(corners.size(), 2u);  // it bends
    const float around = PathLength(corners);
    EXPECT_GT(around, 12.0f + 4.0f);  // round the end at z 6, not straight through
    EXPECT_NEAR(agent->remainingDistance(), around, 0.5f);

    float last = agent->remainingDistance();
    bool inside = false, shrinking = true;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Step();
        const glm::vec3 p = agent->transform().Position();
        if (std::abs(p.x) < 0.5f + 0.2f && p.z > -10 && p.z < 6) inside = true;
        const float left = agent->remainingDistance();
        if (left > last + 1e-3f) shrinking = false;
        last = left;
    }
    EXPECT_FALSE(inside);
    EXPECT_TRUE(shrinking);
    EXPECT_LT(Ground(agent->transform().Position(), goal), 0.25f);
    EXPECT_NEAR(agent->transform().Position().y, 0.0f, 0.05f);
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance + 0.01f);
}

// Plain ground far across: many flat tiles, joined, and a straight way over them.
TEST_F(NavigationTest, CrossesManyTilesOfOpenGroundStraight) {
    Floor(400);
    Box("rock", {150, 1, 150}, {4, 2, 4});  // one tile the voxel way, among flat ones
    NavMeshAgent* agent = Agent({-120, 0, -100}, 20.0f);
    const glm::vec3 goal{110, 0, 130};
    agent->SetDestination(goal);
    Step();
    ASSERT_TRUE(NavMesh::Ready());
    EXPECT_GT(NavMesh::tileCount(), 100);
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(NavMesh::FindPath({-120, 0, -100}, goal, corners));
    EXPECT_EQ(corners.size(), 2u);
    EXPECT_LT(Ground(corners.back(), goal), 0.01f);
    RunFor(20);
    EXPECT_LT(Ground(agent->transform().Position(), goal), 0.25f);
    // Facing the way it went (north-east, seen from above).
    const glm::vec3 forward = agent->transform().Forward();
    const glm::vec3 way = glm::normalize(goal - glm::vec3(-120, 0, -100));
    EXPECT_GT(glm::dot(forward, way), 0.99f);
}

// Stopped, or with game time frozen, it stands; it then goes on from there.
TEST_F(NavigationTest, StandsWhileStoppedOrFrozen) {
    Floor(60);
    NavMeshAgent* agent = Agent({0, 0, 0}, 2.0f);
    agent->SetDestination({0, 0, 20});
    RunFor(1);
    const float walked = agent->transform().Position().z;
    EXPECT_NEAR(walked, 2.0f, 0.1f);

    agent->isStopped = true;
    RunFor(1);
    EXPECT_NEAR(agent->transform().Position().z, walked, 1e-4f);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    agent->isStopped = false;

    Time::timeScale = 0;
    agent->SetDestination({10, 0, 20});  // asked while frozen: found, not walked
    RunFor(1);
    EXPECT_NEAR(Ground(agent->transform().Position(), {0, 0, walked}), 0.0f, 1e-4f);
    EXPECT_FALSE(agent->pathPending());
    Time::timeScale = 1;
    RunFor(1);
    EXPECT_NEAR(Ground(agent->transform().Position(), {0, 0, walked}), 2.0f, 0.1f);
}

// Two agents sent to the same point, and two walking at each other head on: at
// no time do they stand inside each other, and both get where they go.
TEST_F(NavigationTest, AgentsKeepApart) {
    Floor(60);
    {
        NavMeshAgent* a = Agent({-8, 0, 0});
        NavMeshAgent* b = Agent({8, 0, 0.01f});
        a->SetDestination({0, 0, 0});
        b->SetDestination({0, 0, 0});
        float closest = 1e9f;
        for (int frame = 0; frame < 60 * 8; ++frame) {
            Step();
            closest =
                std::min(closest, Ground(a->transform().Position(), b->transform().Position()));
        }
        EXPECT_GT(closest, (a->radius + b->radius) * 0.9f);
        EXPECT_LT(Ground(a->transform().Position(), {0, 0, 0}), 2.0f);
        EXPECT_LT(Ground(b->transform().Position(), {0, 0, 0}), 2.0f);
        // The one held off by the other calls it there: both have arrived.
        EXPECT_LE(a->remainingDistance(), a->stoppingDistance + 0.01f);
        EXPECT_LE(b->remainingDistance(), b->stoppingDistance + 0.01f);
        GameObject::Destroy(a->gameObject());
        GameObject::Destroy(b->gameObject());
        Step();
    }
    NavMeshAgent* a = Agent({-10, 0, 10});
    NavMeshAgent* b = Agent({10, 0, 10});
    a->SetDestination({10, 0, 10});
    b->SetDestination({-10, 0, 10});
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Step();
        closest = std::min(closest, Ground(a->transform().Position(), b->transform().Position()));
    }
    EXPECT_GT(closest, (a->radius + b->radius) * 0.9f);
    EXPECT_LT(Ground(a->transform().Position(), {10, 0, 10}), 0.5f);
    EXPECT_LT(Ground(b->transform().Position(), {-10, 0, 10}), 0.5f);
    EXPECT_EQ(NavCrowd::agentCount(), 2u);
}

// Far behind the camera an agent steps every fourth frame, by the time saved
// up; in view it steps every frame. Both cover the same ground.
TEST_F(NavigationTest, OutOfViewAgentsStepLessOftenButKeepPace) {
    Floor(300);
    GameObject::Create("eye")->AddComponent<Camera>();  // at the origin, looking along +z
    NavMeshAgent* seen = Agent({0, 0, 60}, 2.0f);
    NavMeshAgent* behind = Agent({0, 0, -60}, 2.0f);
    seen->SetDestination({30, 0, 60});
    behind->SetDestination({30, 0, -60});
    Step(2);
    int seenSteps = 0, behindSteps = 0;
    glm::vec3 a = seen->transform().Position(), b = behind->transform().Position();
    const float startA = a.x, startB = b.x;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        seenSteps += seen->transform().Position() != a;
        behindSteps += behind->transform().Position() != b;
        a = seen->transform().Position();
        b = behind->transform().Position();
    }
    EXPECT_EQ(seenSteps, 120);
    EXPECT_EQ(behindSteps, 30);
    EXPECT_NEAR(a.x - startA, 4.0f, 0.1f);
    EXPECT_NEAR(b.x - startB, 4.0f, 0.15f);
}

// Where nothing gives navigable ground, agents walk straight as on open ground.
TEST_F(NavigationTest, WithoutGroundAgentsWalkStraight) {
    struct Case {
        const char* name;
        void (*build)();
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"a trigger only",
         [] {
             auto* c = GameObject::Create("zone")->AddComponent<BoxCollider>();
             c->size = {100, 1, 100};
             c->isTrigger = true;
         }},
        {"a falling crate only",
         [] {
             GameObject* o = Box("crate", {0, -0.5f, 0}, {100, 1, 100});
             o->AddComponent<Rigidbody>();
         }},
        {"a collider carried by an agent",
         [] {
             GameObject* o = GameObject::Create("carrier");
             o->AddComponent<NavMeshAgent>();
             GameObject* part = GameObject::Create("part", o);
             part->AddComponent<BoxCollider>()->size = {100, 1, 100};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        c.build();
        NavMeshAgent* agent = Agent({0, 0, 0}, 2.0f);
        agent->stoppingDistance = 1.0f;
        agent->SetDestination({10, 5, 0});
        RunFor(10);
        EXPECT_FALSE(NavMesh::Ready());
        EXPECT_FALSE(agent->isOnNavMesh());
        EXPECT_NEAR(agent->transform().Position().x, 9.0f, 1e-3f);
        EXPECT_NEAR(agent->transform().Position().y, 0.0f, 1e-3f);
        EXPECT_NEAR(agent->remainingDistance(), 1.0f, 1e-3f);
    }
}

// Bad settings or a broken collider give one warning each, never a crash; the
// rest goes on as it can.
TEST_F(NavigationTest, BadInputIsWarnedAboutOnce) {
    auto warned = [](const std::string& what) {
        int n = 0;
        for (const std::string& w : Debug::Warnings()) n += w.find(what) != std::string::npos;
        return n;
    };
    // Tiles of no size: no mesh, straight walking.
    NavMesh::settings.tileSize = 0;
    Floor(40);
    NavMeshAgent* agent = Agent({0, 0, 0}, 2.0f);
    agent->SetDestination({0, 0, 10});
    RunFor(1);
    EXPECT_FALSE(NavMesh::Ready());
    EXPECT_EQ(warned("NavMesh: its settings are out of range"), 1);
    EXPECT_NEAR(agent->transform().Position().z, 2.0f, 0.05f);

    // A collider of no finite size is left out; the ground still makes the mesh.
    World::Reset();
    Floor(40);
    Box("broken", {5, 1, 5}, {std::nanf(""), 1, 1});
    agent = Agent({0, 0, 0}, 2.0f);
    agent->SetDestination({0, 0, 10});
    // A destination that is no point is refused, once said; the way goes on.
    agent->SetDestination({std::nanf(""), 0, 0});
    agent->SetDestination({0, std::numeric_limits<float>::infinity(), 0});
    RunFor(1);
    EXPECT_TRUE(NavMesh::Ready());
    EXPECT_EQ(warned("the collider of broken has no finite place or size"), 1);
    EXPECT_EQ(warned("was sent to a point that is not finite"), 1);
    EXPECT_EQ(agent->destination(), glm::vec3(0, 0, 10));
    EXPECT_NEAR(agent->transform().Position().z, 2.0f, 0.05f);
}

// A destination inside a block is walked to as near as the mesh goes: beside
// the block, on the ground.
TEST_F(NavigationTest, UnreachableDestinationEndsAtTheNearestPoint) {
    Floor(40);
    Box("block", {0, 2, 10}, {6, 4, 6});
    NavMeshAgent* agent = Agent({0, 0, 0});
    agent->SetDestination({0, 0, 10});
    RunFor(10);
    const glm::vec3 p = agent->transform().Position();
    const float off = std::max(std::abs(p.x), std::abs(p.z - 10));
    EXPECT_GT(off, 3.0f);  // outside the block
    EXPECT_LT(off, 4.0f);  // at its face
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
}

}  // namespace
