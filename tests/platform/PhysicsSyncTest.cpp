// The once-a-frame copy of placements into the collision world: bodies whose
// placement did not change are skipped, so every kind of change must reach it,
// also while time stands still.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "support/WorldFixture.h"

namespace {

using PhysicsSync = WorldFixture;

// Whether a 20 m ray along +Z from origin hits something.
bool Hits(glm::vec3 origin) {
    return Physics::Raycast(origin, {0, 0, 1}, 20.0f);
}

TEST_F(PhysicsSync, EveryChangeAboveAColliderReachesTheCollisionWorldAtTheNextFrame) {
    struct Case {
        const char* change;
        std::function<void(GameObject& parent)> apply;
        glm::vec3 rayNow;  // hits the box once the change is in
    };
    const Case cases[] = {
        {"parent moved by one coordinate",
         [](GameObject& p) { p.transform.localPosition.x += 10; },
         {10, 0, 0}},
        {"parent turned",
         [](GameObject& p) {
             p.transform.SetEulerAngles({0, 90, 0});
         },
         {10, 0, -5}},
        {"parent scaled",
         [](GameObject& p) { p.transform.localScale = glm::vec3(3); },
         {1.2f, 0, 15}},
        {"reparented",
         [](GameObject& p) { p.GetChild(0)->SetParent(GameObject::Find("aside"), false); },
         {-20, 0, 0}},
    };
    for (float scale : {1.0f, 0.0f})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.change) + (scale == 0 ? ", paused" : ""));
            World::Reset();
            GameObject* parent = GameObject::Create("parent");
            GameObject::Create("aside")->transform.localPosition = {-20, 0, 0};
            GameObject* box = GameObject::Create("box", parent);
            box->transform.localPosition = {0, 0, 10};
            box->AddComponent<BoxCollider>();
            Time::timeScale = scale;
            world().RunFrames(2);
            ASSERT_TRUE(Hits({0, 0, 0}));
            ASSERT_FALSE(Hits(c.rayNow));

            c.apply(*parent);
            EXPECT_TRUE(Hits({0, 0, 0}));  // rays see the world of the frame's start
            world().Step();
            EXPECT_FALSE(Hits({0, 0, 0}));
            EXPECT_TRUE(Hits(c.rayNow));
        }
}

}  // namespace
