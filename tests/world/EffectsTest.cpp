// The small world and interface effects, and the particle system under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/TweenAnimation.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "support/WorldFixture.h"
#include "world/Dotween_Handler.h"
#include "world/Rotate.h"
#include "world/for_particls.h"
#include "world/for_reflection_prob.h"
#include "world/itwee_animator.h"
#include "world/off_animator.h"
#include "world/panel_itween.h"

namespace {

class Effects : public WorldFixture {};

TEST_F(Effects, RotateTurnsAHundredDegreesASecondOfGameTimeAndStandsWhilePaused) {
    GameObject* coin = GameObject::Create("coin");
    coin->transform.SetEulerAngles({90, 30, 0});
    coin->AddComponent<Rotate>();
    RunFor(1);
    // The same standing disc, turned about the vertical.
    const glm::quat expected = Transform::Euler({90, 130, 0});
    EXPECT_GT(std::abs(glm::dot(coin->transform.Rotation(), expected)), 1.0f - 1e-5f);

    const glm::quat before = coin->transform.Rotation();
    Time::timeScale = 0;
    RunFor(1);
    EXPECT_EQ(coin->transform.Rotation(), before);
    Time::timeScale = 0.5f;
    RunFor(1);  // half a second of game time
    EXPECT_GT(std::abs(glm::dot(coin->transform.Rotation(), Transform::Euler({90, 180, 0}))),
              1.0f - 1e-5f);
}

// A burst effect with a child system, as the slow-motion shot's hit shows it.
struct Spark {
    explicit Spark(const std::string& name, bool keepsMoving) {
        root = GameObject::Create(name);
        effect = root->AddComponent<ParticleSystem>();
        child = GameObject::Create("smoke", root)->AddComponent<ParticleSystem>();
        if (keepsMoving) root->AddComponent<for_particls>();
    }
    GameObject* root;
    ParticleSystem* effect;
    ParticleSystem* child;
};

TEST_F(Effects, ParticlesKeepRealTimeSpeedWhileFrozenOnlyWithForParticls) {
    Spark frozenShot("hit", true), plain("plain", false);
    Time::timeScale = 0;
    RunFor(1);
    EXPECT_NEAR(frozenShot.effect->time(), 1.0, 1e-3);
    EXPECT_NEAR(frozenShot.child->time(), 1.0, 1e-3);  // its child systems too
    EXPECT_GT(frozenShot.effect->particleCount(), 0u);
    EXPECT_EQ(plain.effect->time(), 0.0);
    EXPECT_EQ(plain.effect->particleCount(), 0u);

    // At scale 1 the effect runs on its own time only: not twice as fast.
    Time::timeScale = 1;
    RunFor(1);
    EXPECT_NEAR(frozenShot.effect->time(), 2.0, 1e-3);
    EXPECT_NEAR(frozenShot.child->time(), 2.0, 1e-3);
    EXPECT_NEAR(plain.effect->time(), 1.0, 1e-3);
}

TEST_F(Effects, AParticleSystemEmitsMovesAndEndsAsItsSettingsSay) {
    GameObject* o = GameObject::Create("fx");
    o->SetActive(false);
    auto* fx = o->AddComponent<ParticleSystem>();
    fx->loop = false;
    fx->duration = 1.0f;
    fx->rateOverTime = 10.0f;
    fx->burst = 5;
    fx->startLifetime = 0.5f;
    fx->startSpeed = 2.0f;
    fx->coneAngle = 0.0f;  // straight up
    o->SetActive(true);
    EXPECT_TRUE(fx->isPlaying());

    fx->Simulate(0.25f, false);
    // The burst and a quarter second's rate, all flying up at 2 m/s.
    EXPECT_EQ(fx->particleCount(), 5u + 2u);
    const ParticleSystem::Particle& first = fx->particles().front();
    EXPECT_GT(first.age, 0.2f);
    EXPECT_NEAR(first.position.y, 2.0f * first.age, 1e-4f);
    EXPECT_NEAR(first.position.x, 0.0f, 1e-5f);
    // Half a second's lifetime: at 0.65 s the burst is gone, and of the six the
    // rate has made those from after 0.15 s are left; by 1.5 s none is.
    fx->Simulate(0.4f, false);
    EXPECT_EQ(fx->particleCount(), 5u);
    fx->Simulate(1.0f, false);
    EXPECT_EQ(fx->particleCount(), 0u);
    EXPECT_FALSE(fx->isPlaying());
    fx->Simulate(1.0f, false);  // over: nothing more
    EXPECT_EQ(fx->particleCount(), 0u);

    // Restart plays it again from its start, the same way each time.
    fx->coneAngle = 40.0f;
    fx->Simulate(0.3f, false, true);
    const auto once = fx->particles();
    fx->Simulate(0.3f, false, true);
    ASSERT_EQ(fx->particles().size(), once.size());
    EXPECT_EQ(fx->particles().back().velocity, once.back().velocity);

    // A cap on the count, and nonsense advances refused.
    fx->maxParticles = 3;
    fx->burst = 50;
    fx->Simulate(0.1f, false, true);
    EXPECT_EQ(fx->particleCount(), 3u);
    const double t = fx->time();
    fx->Simulate(-1.0f, false);
    fx->Simulate(std::nanf(""), false);
    EXPECT_EQ(fx->time(), t);
}

TEST_F(Effects, PulsesBetweenTheStartScaleAndTheirSizeOneWayPerRunAlsoWhilePaused) {
    struct Case {
        const char* name;
        float size, seconds;
    };
    for (const Case c : {Case{"itwee_animator", 1.1f, 0.4f}, Case{"panel_itween", 1.02f, 0.35f}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        WorldFixture::SetUp();
        GameObject* button = GameObject::Create("button");
        button->SetActive(false);
        button->transform.localScale = glm::vec3(1, 1, 0.5f);
        if (std::string(c.name) == "itwee_animator")
            button->AddComponent<itwee_animator>();
        else
            button->AddComponent<panel_itween>();
        Time::timeScale = 0;  // the pause panel is up
        button->SetActive(true);
        auto scale = [&] { return glm::vec3(button->transform.localScale); };
        // Linear: halfway at half the run, the size at its end, back at twice;
        // within two frames' worth, as a tween begins in the frame after it is started.
        const float near = 2 * (c.size - 1.0f) / (c.seconds * 60.0f);
        RunFor(c.seconds / 2);
        EXPECT_NEAR(scale().x, 1.0f + (c.size - 1.0f) / 2, near);
        RunFor(c.seconds / 2);
        EXPECT_NEAR(scale().x, c.size, near);
        EXPECT_NEAR(scale().y, c.size, near);
        EXPECT_EQ(scale().z, 0.5f);
        RunFor(c.seconds);
        EXPECT_NEAR(scale().x, 1.0f, near);

        // Shown again mid-pulse: it pulses from its start as before, never further.
        RunFor(c.seconds / 2);
        button->SetActive(false);
        button->SetActive(true);
        EXPECT_EQ(scale(), glm::vec3(1, 1, 0.5f));
        float largest = 0;
        for (int frame = 0; frame < 120; ++frame) {
            Step();
            largest = std::max(largest, scale().x);
        }
        EXPECT_NEAR(largest, c.size, 1e-3f);
    }
}

TEST_F(Effects, ReflectionTakesTheMaterialOfTheSceneryShown) {
    for (bool snow : {true, false}) {
        SCOPED_TRACE(snow ? "snow" : "jungle");
        TearDown();
        WorldFixture::SetUp();
        GameObject* env = GameObject::Create("envirment_");
        GameObject::Create("jungle", env)->SetActive(!snow);
        GameObject::Create("snow", env)->SetActive(snow);
        GameObject* glass = GameObject::Create("windscreen");
        auto* look = glass->AddComponent<Renderer>();
        look->material = "plain";
        auto* probe = glass->AddComponent<for_reflection_prob>();
        probe->env = env;
        probe->jungle = "glass";
        probe->snow = "ice";
        Step();
        EXPECT_EQ(look->material, snow ? "ice" : "glass");
    }
}

TEST_F(Effects, DotweenHandlerRestartsItsTweensWhenShownAndPlaysThemBack) {
    GameObject* panel = GameObject::Create("panel");
    panel->SetActive(false);
    auto* handler = panel->AddComponent<Dotween_Handler>();
    std::vector<TweenAnimation*> tweens;
    for (int k = 0; k < 2; ++k) {
        GameObject* part = GameObject::Create("part" + std::to_string(k), panel);
        auto* t = part->AddComponent<TweenAnimation>();
        t->endValue = glm::vec3(2.0f);
        t->settings.duration = 1.0f;
        t->settings.ease = TweenEase::Linear;
        t->autoPlay = false;
        tweens.push_back(t);
        handler->doTweens.emplace_back(part);
    }
    handler->doTweens.emplace_back(panel);  // no tween there: passed over
    panel->SetActive(true);
    RunFor(0.5);
    for (auto* t : tweens) EXPECT_NEAR(t->Position(), 0.5f, 0.02f);
    handler->OnEna();  // from the start again
    for (auto* t : tweens) EXPECT_EQ(t->Position(), 0.0f);
    RunFor(0.5);
    handler->OnDes();
    RunFor(1);
    for (auto* t : tweens) {
        EXPECT_EQ(t->Position(), 0.0f);
        EXPECT_FALSE(t->IsPlaying());
        EXPECT_EQ(glm::vec3(t->transform().localScale), glm::vec3(1.0f));
    }
}

TEST_F(Effects, OffAnimatorSwitchesOffTheAnimatorBesideIt) {
    GameObject* o = GameObject::Create("intro");
    auto* clip = o->AddComponent<Animator>();
    auto* off = o->AddComponent<off_animator>();
    Step();
    off->off_anim();
    EXPECT_FALSE(clip->enabled());
    GameObject::Create("bare")->AddComponent<off_animator>()->off_anim();  // none: nothing
}

}  // namespace
