// Move_towards walks its loop of waypoints with 5 s rests; move_to_target
// chases "deer" on real time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "support/WorldFixture.h"
#include "world/Move_towards.h"
#include "world/move_to_target.h"

namespace {

// Drives scenes frame by frame and judges two movers by position, waypoint index, animator state
// and logged lines. The fixture builds one walker with three waypoints but leaves it inactive.
// Each walker test activates it once its own setup is done, then steps time. The last test leaves
// that walker asleep and builds its own deer and chaser.
constexpr double kFrame = 1.0 / 60;

class MoveTowardsTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        animal = GameObject::Create("animal");
        // Stays inactive while the waypoints are added, because activation alone must already hide
        // their renderers, as the first test checks before any step.
        animal->SetActive(false);
        anim = animal->AddComponent<Animator>();
        walk = animal->AddComponent<Move_towards>();
        walk->speed = 4;
        const glm::vec3 at[] = {{0, 0, 8}, {8, 0, 8}, {8, 0, 0}};
        for (size_t i = 0; i < 3; ++i) {
            GameObject* w = GameObject::Create("waypoint_" + std::to_string(i));
            w->transform.SetPosition(at[i]);
            w->AddComponent<Renderer>();
            walk->target.emplace_back(w);
        }
    }
    glm::vec3 At() const { return animal->transform.Position(); }

    GameObject* animal = nullptr;
    Animator* anim = nullptr;
    Move_towards* walk = nullptr;
};

TEST_F(MoveTowardsTest, VisitsItsWaypointsInALoopRestingFiveSecondsAtEach) {
    animal->SetActive(true);
    for (auto& w : walk->target) EXPECT_FALSE(w->GetComponent<Renderer>()->enabled());
    std::vector<int> order{walk->current_point};
    double still = 0;
    glm::vec3 last = At();
    for (int f = 0; f < 60 * 40 && order.size() < 5; ++f) {
        Step();
        // Counts unbroken standing time; any movement sets it back to 0.
        still = glm::distance(At(), last) < 1e-6f ? still + kFrame : 0;
        last = At();
        if (walk->current_point == order.back()) continue;
        // The index changes only as a rest ends, so order.back() is still the waypoint being left
        // and still holds the whole rest.
        EXPECT_LE(glm::distance(At(), walk->target[order.back()]->transform.Position()), 1.0f);
        EXPECT_NEAR(still, Move_towards::kPause, 1.5 * kFrame) << order.size();
        order.push_back(walk->current_point);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_TRUE(walk->CanMove);
    Step();
    EXPECT_EQ(anim->GetInteger("AnimState"), 1);
    // Each step forward is written down with the number of waypoints; the wrap is not.
    std::vector<std::string> steps;
    // Keeps three-character lines with a space in the middle, so this fits one-digit indices and
    // counts only.
    for (const auto& line : Lines())
        if (line.size() == 3 && line[1] == ' ') steps.push_back(line);
    EXPECT_EQ(steps, (std::vector<std::string>{"1 3", "2 3", "1 3"}));
}

TEST_F(MoveTowardsTest, WithTimeFrozenItNeverLeavesAWaypoint) {
    animal->SetActive(true);
    while (walk->CanMove && Time::time() < 10) Step();
    // The wait above gives up at 10 s; this tells an arrival from a timeout.
    ASSERT_FALSE(walk->CanMove);
    EXPECT_EQ(anim->GetInteger("AnimState"), 0);
    Time::timeScale = 0;
    const glm::vec3 at = At();
    // Thirty seconds would cover six rests if the rest ignored timeScale.
    RunFor(30);
    EXPECT_EQ(At(), at);
    EXPECT_EQ(walk->current_point, 0);
    EXPECT_FALSE(walk->CanMove);
    Time::timeScale = 1;
    RunFor(Move_towards::kPause + 0.1);
    EXPECT_EQ(walk->current_point, 1);
    EXPECT_NE(At(), at);
}

TEST_F(MoveTowardsTest, AMissingWaypointIsWarnedOfAndTheLoopStartsAgain) {
    walk->current_point = 7;  // scene data out of range
    animal->SetActive(true);
    Step();
    EXPECT_EQ(walk->current_point, 0);
    EXPECT_EQ(Debug::Warnings().size(), 1u);
    GameObject::Destroy(walk->target[0].Get());
    Step(2);
    EXPECT_FALSE(walk->CanMove);  // nothing sound to walk to: it stands
    walk->target.clear();
    // The destroyed waypoint left CanMove false, so it is set again to make the walker face an
    // empty list.
    walk->CanMove = true;
    Step();
    // One warning came from index 7; the destroyed waypoint and the empty list together add just
    // one more.
    EXPECT_EQ(Debug::Warnings().size(), 2u);
}

TEST_F(MoveTowardsTest, MoveToTargetChasesTheDeerWhileTimeIsFrozen) {
    // The deer must exist before the component is added, since target_2 is checked without a step
    // between.
    GameObject* deer = GameObject::Create("deer");
    deer->transform.SetPosition({0, 0, 30});
    GameObject* chaser = GameObject::Create("chaser");
    auto* chase = chaser->AddComponent<move_to_target>();
    EXPECT_EQ(chase->target_2.Get(), deer);
    EXPECT_EQ(move_to_target::instance.get(), chase);
    EXPECT_EQ(chase->speed, 10.0f);
    Time::timeScale = 0;
    RunFor(1);
    // 10 units a second for 1 s covers 10 of the 30, within less than one frame's 0.167.
    EXPECT_NEAR(chaser->transform.Position().z, 10.0f, 0.05f);
    EXPECT_NEAR(chase->step, 10.0f / 60, 1e-4f);
    // The remaining 20 units take 2 s, leaving a second in which an overshoot would show.
    RunFor(3);  // it stops on the deer, never past it
    EXPECT_EQ(chaser->transform.Position(), deer->transform.Position());
    deer->transform.SetPosition({-5, 0, 30});
    Step();
    EXPECT_LT(chaser->transform.Position().x, 0.0f);
    GameObject::Destroy(deer);
    Step(2);  // nothing left to chase
    EXPECT_EQ(chase->target_2.Get(), nullptr);
}

}  // namespace
