// Enemy: its random decisions, its walk and rest, and its fall with a gravity
// that is never reset on landing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"
#include "support/WorldFixture.h"
#include "world/Enemy.h"

namespace {

constexpr float kDt = 1.0f / 60;

class EnemyTest : public WorldFixture {
  protected:
    void Restart() {  // a fresh world for the next case of a table
        TearDown();
        SetUp();
    }
    Enemy* Make(const glm::vec3& at, bool controller = true) {
        GameObject* o = GameObject::Create("enemy");
        o->transform.SetPosition(at);
        if (controller) o->AddComponent<CharacterController>();  // 2 tall: its feet 1 below
        return o->AddComponent<Enemy>();
    }
    void Ground() {  // its top at y = 0
        GameObject* g = GameObject::Create("ground");
        g->transform.SetPosition({0, -5, 0});
        g->AddComponent<BoxCollider>()->size = {1000, 10, 1000};
    }
};

TEST_F(EnemyTest, DecidesOnItsFirstFrameAndAimsInsideTheSquareAroundTheOrigin) {
    Ground();
    Enemy* e = Make({30, 1, -40});
    EXPECT_EQ(e->timethink, 0.0f);
    Step();
    EXPECT_GE(e->timethink, e->AiDelayMin - kDt);
    EXPECT_LE(e->timethink, e->AiDelayMax);
    // Many decisions: both coordinates in [-200, 200], about the world origin
    // (not the animal), spread over the square; the target's height is its own.
    glm::vec2 lo(1e9f), hi(-1e9f);
    int rests = 0;
    for (int i = 0; i < 400; ++i) {
        e->timethink = 0;
        Step();
        const glm::vec3 t = e->targetPosition;
        lo = glm::min(lo, glm::vec2(t.x, t.z));
        hi = glm::max(hi, glm::vec2(t.x, t.z));
        EXPECT_NEAR(t.y, e->transform().Position().y, 0.05f);  // as it stood before the move
        ASSERT_TRUE(e->state == 0 || e->state == 1) << e->state;
        rests += e->state;
        EXPECT_GE(e->timethink, 1.0f);
        EXPECT_LE(e->timethink, 10.0f);
    }
    EXPECT_GE(lo.x, -200.0f);
    EXPECT_GE(lo.y, -200.0f);
    EXPECT_LE(hi.x, 200.0f);
    EXPECT_LE(hi.y, 200.0f);
    EXPECT_LT(lo.x, -150.0f);
    EXPECT_LT(lo.y, -150.0f);
    EXPECT_GT(hi.x, 150.0f);
    EXPECT_GT(hi.y, 150.0f);
    EXPECT_GT(rests, 120);  // either state, about evenly
    EXPECT_LT(rests, 280);
}

// In the air it speeds up downwards by 90 x GravityMult each second, and its
// controller moves by that speed times Speed.
TEST_F(EnemyTest, FallsAtNinetyTimesGravityMultScaledBySpeed) {
    struct Case {
        float gravityMult, speed;
    };
    for (const Case& c : {Case{1, 3}, Case{2.5f, 3}, Case{1, 0.5f}}) {
        Restart();
        Enemy* e = Make({0, 5000, 0});
        e->GravityMult = c.gravityMult;
        e->Speed = c.speed;
        e->PatolDistance = 0;  // its target right below: no walking
        constexpr int kFrames = 60;
        Step(kFrames);
        EXPECT_FALSE(e->isGrounded);
        EXPECT_NEAR(e->fallvelocity, -90.0f * c.gravityMult * kDt * kFrames, 1e-2f);
        // Each frame moves by the speed the frame started with.
        const float fell =
            c.speed * 90.0f * c.gravityMult * kDt * kDt * kFrames * (kFrames - 1) / 2;
        EXPECT_NEAR(e->transform().Position().y, 5000 - fell, 0.05f * fell) << c.gravityMult;
    }
}

// On the ground it keeps the speed it landed with, pressing down every frame,
// and stays on the ground: a fall however fast never takes it through, and no
// gravity from the scene makes its speed infinite or not a number.
TEST_F(EnemyTest, LandedItKeepsItsFallSpeedAndNeverSinksThroughTheGround) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float gravityMult : {1.0f, 1e6f, nan, inf}) {
        Restart();
        Ground();
        Enemy* e = Make({0, 30, 0});
        e->GravityMult = gravityMult;
        float landedAt = 0;
        for (int f = 0; f < 600; ++f) {
            Step();
            ASSERT_TRUE(std::isfinite(e->fallvelocity)) << gravityMult << " frame " << f;
            ASSERT_GE(e->transform().Position().y, 0.95f) << gravityMult << " frame " << f;
            if (e->isGrounded && landedAt == 0) landedAt = e->fallvelocity;
        }
        if (!std::isfinite(gravityMult)) continue;  // no gravity to speak of: it floats
        EXPECT_TRUE(e->isGrounded) << gravityMult;
        EXPECT_LT(landedAt, 0.0f);
        EXPECT_EQ(e->fallvelocity, landedAt) << gravityMult;  // never reset
        EXPECT_NEAR(e->transform().Position().y, 1.0f, 0.1f) << gravityMult;
    }
}

TEST_F(EnemyTest, WalksWithItsRunPoseAndRestsWithItsIdlePose) {
    Ground();
    GameObject* o = GameObject::Create("enemy");
    o->SetActive(false);
    o->transform.SetPosition({0, 1.05f, 0});
    o->AddComponent<CharacterController>();
    auto* clips = o->AddComponent<Animation>();
    auto* e = o->AddComponent<Enemy>();
    e->my_animal = o->AddComponent<Animator>();
    e->RunPose = "run";
    e->IdlePose = "idle";
    o->SetActive(true);
    EXPECT_EQ(e->AnimationObject.Get(), clips);
    EXPECT_EQ(clips->clip(), "idle");  // queued when made

    e->timethink = 100;  // no new decision
    e->targetPosition = {0, 0, 50};
    e->state = 0;
    RunFor(1);
    EXPECT_EQ(clips->clip(), "run");
    EXPECT_EQ(e->my_animal->GetInteger("AnimState"), 1);
    EXPECT_NEAR(glm::length(e->moveDirection - glm::vec3(0, e->fallvelocity, 1)), 0, 1e-3f);
    EXPECT_NEAR(e->transform().Position().z, e->Speed * 1.0f, 0.3f);
    EXPECT_GT(e->transform().Forward().z, 0.99f);  // turned to its target

    e->state = 1;
    const float z = e->transform().Position().z;
    RunFor(1);
    EXPECT_EQ(clips->clip(), "idle");
    EXPECT_EQ(e->my_animal->GetInteger("AnimState"), 0);
    EXPECT_NEAR(e->transform().Position().z, z, 1e-3f);

    // No collider at all: never grounded, and nothing to move.
    Enemy* loose = Make({5, 1, 5}, false);
    Step();
    EXPECT_FALSE(loose->isGrounded);
}

}  // namespace
