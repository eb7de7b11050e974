#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/Tween.h"
#include "platform/kits/TweenAnimation.h"
#include "platform/kits/TweenRunner.h"
#include "platform/ui/ScrollView.h"
#include "support/WorldFixture.h"

namespace {

constexpr float kTol = 1e-4f;

// Every curve from 0 to 1, and the halfway points that tell them apart.
TEST(TweenEase, CurvesStartAtZeroEndAtOneAndBendTheirOwnWay) {
    struct Case {
        TweenEase ease;
        float half;
    };
    const std::vector<Case> cases = {
        {TweenEase::Linear, 0.5f},         {TweenEase::InQuad, 0.25f},
        {TweenEase::OutQuad, 0.75f},       {TweenEase::InOutQuad, 0.5f},
        {TweenEase::InCubic, 0.125f},      {TweenEase::OutCubic, 0.875f},
        {TweenEase::InOutCubic, 0.5f},     {TweenEase::InSine, 1.0f - 0.70710678f},
        {TweenEase::OutSine, 0.70710678f}, {TweenEase::InOutSine, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Eased(c.ease, 0.0f), 0.0f, kTol);
        EXPECT_NEAR(Eased(c.ease, 1.0f), 1.0f, kTol);
        EXPECT_NEAR(Eased(c.ease, 0.5f), c.half, kTol);
        // Outside the run the curve holds its ends.
        EXPECT_NEAR(Eased(c.ease, -1.0f), 0.0f, kTol);
        EXPECT_NEAR(Eased(c.ease, 2.0f), 1.0f, kTol);
    }
    EXPECT_NEAR(Eased(TweenEase::InOutQuad, 0.25f), 0.125f, kTol);
    EXPECT_NEAR(Eased(TweenEase::InOutQuad, 0.75f), 0.875f, kTol);
}

// The position a tween gives at times around both ends of its runs.
TEST(TweenTiming, LoopTypesAtBothEndsOfEachRun) {
    struct Case {
        const char* what;
        TweenSettings settings;
        std::vector<std::pair<double, float>> positions;  // time, position
        double finishedAt;                                // < 0: never
    };
    auto s = [](TweenEase ease, TweenLoop loop, int loops) {
        return TweenSettings{.duration = 0.4f, .ease = ease, .loopType = loop, .loops = loops};
    };
    const std::vector<Case> cases = {
        {"once, linear",
         s(TweenEase::Linear, TweenLoop::None, -1),
         {{0.0, 0.0f}, {0.1, 0.25f}, {0.399, 0.9975f}, {0.4, 1.0f}, {5.0, 1.0f}},
         0.4},
        {"once, in quad",
         s(TweenEase::InQuad, TweenLoop::None, 3),
         {{0.0, 0.0f}, {0.2, 0.25f}, {0.4, 1.0f}},
         0.4},
        {"restart for ever",
         s(TweenEase::Linear, TweenLoop::Restart, -1),
         {{0.399, 0.9975f}, {0.4, 0.0f}, {0.5, 0.25f}, {40.1, 0.25f}},
         -1},
        {"ping-pong for ever",
         s(TweenEase::Linear, TweenLoop::PingPong, -1),
         {{0.0, 0.0f}, {0.4, 1.0f}, {0.5, 0.75f}, {0.799, 0.0025f}, {0.8, 0.0f}, {0.9, 0.25f}},
         -1},
        // The way back is the curve run backwards: out quad both ways.
        {"ping-pong, out quad",
         s(TweenEase::OutQuad, TweenLoop::PingPong, -1),
         {{0.2, 0.75f}, {0.6, 0.75f}},
         -1},
        {"ping-pong twice ends back at the start",
         s(TweenEase::Linear, TweenLoop::PingPong, 2),
         {{0.4, 1.0f}, {0.79, 0.025f}, {0.8, 0.0f}, {3.0, 0.0f}},
         0.8},
        {"restart three times ends at the end",
         s(TweenEase::Linear, TweenLoop::Restart, 3),
         {{0.8, 0.0f}, {1.19, 0.975f}, {1.2, 1.0f}},
         1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [time, expected] : c.positions) {
            float applied = -1.0f;
            Tween tween(c.settings, [&](float p) { applied = p; });
            tween.Seek(time);
            EXPECT_NEAR(tween.Position(), expected, kTol) << "at " << time;
            EXPECT_NEAR(applied, expected, kTol) << "applied at " << time;
            if (c.finishedAt < 0)
                EXPECT_FALSE(tween.Finished()) << "at " << time;
            else
                EXPECT_EQ(tween.Finished(), time >= c.finishedAt) << "at " << time;
        }
    }
}

TEST(TweenTiming, BackwardsReturnsToTheStartAndBadLengthsJumpToTheEnd) {
    Tween tween({.duration = 1.0f, .ease = TweenEase::Linear}, nullptr);
    tween.Seek(0.75);
    tween.SetBackwards(true);
    tween.Advance(0.5);
    EXPECT_NEAR(tween.Position(), 0.25f, kTol);
    EXPECT_FALSE(tween.Finished());
    tween.Advance(0.5);
    EXPECT_EQ(tween.elapsed(), 0.0);
    EXPECT_TRUE(tween.Finished());

    // No length, a negative one or NaN: the end at the first step, never a
    // loop that keeps a frame from ending.
    for (float duration : {0.0f, -1.0f, std::nanf("")}) {
        Tween jump({.duration = duration, .loopType = TweenLoop::PingPong}, nullptr);
        EXPECT_EQ(jump.Position(), 0.0f);
        jump.Advance(1.0 / 60.0);
        EXPECT_EQ(jump.Position(), 1.0f);
        EXPECT_TRUE(jump.Finished());
    }
}

class TweenRunnerTest : public WorldFixture {};

// Scaled tweens stop while the game is frozen; real-time ones go on. A tween
// takes its first step the frame after it was started, and ends with its object.
TEST_F(TweenRunnerTest, ScaleAndMoveOnScaledOrRealTime) {
    GameObject* scaled = GameObject::Create("scaled");
    GameObject* real = GameObject::Create("real");
    const TweenSettings linear{.duration = 1.0f, .ease = TweenEase::Linear};
    TweenRunner::ScaleTo(*scaled, {3, 3, 1}, linear);
    TweenSettings pulse = linear;
    pulse.ignoreTimeScale = true;
    TweenRunner::MoveTo(*real, {10, 0, 0}, pulse);
    EXPECT_EQ(glm::vec3(scaled->transform.localScale), glm::vec3(1, 1, 1));

    Step(30);  // started outside a frame: it steps in the first one
    EXPECT_NEAR(scaled->transform.localScale.x, 2.0f, 1e-3f);
    EXPECT_NEAR(scaled->transform.localScale.z, 1.0f, 1e-3f);
    EXPECT_NEAR(real->transform.localPosition.x, 5.0f, 1e-3f);

    Time::timeScale = 0.0f;
    Step(15);
    EXPECT_NEAR(scaled->transform.localScale.x, 2.0f, 1e-3f);
    EXPECT_NEAR(real->transform.localPosition.x, 7.5f, 1e-3f);
    Time::timeScale = 1.0f;
    Step(30);
    EXPECT_NEAR(real->transform.localPosition.x, 10.0f, 1e-4f);
    EXPECT_EQ(real->GetComponent<TweenRunner>()->Running(), 0u);
    EXPECT_NEAR(scaled->transform.localScale.x, 3.0f, 1e-4f);

    // Killed where it stands; a destroyed object takes its tweens with it.
    TweenRunner::MoveTo(*real, {0, 0, 0}, linear);
    Step(30);
    TweenRunner::Kill(*real);
    Step(10);
    EXPECT_NEAR(real->transform.localPosition.x, 5.0f, 1e-3f);
    TweenRunner::ScaleTo(*scaled, {0, 0, 0}, linear);
    GameObject::Destroy(scaled);
    Step(5);
}

TEST_F(TweenRunnerTest, ScrollPositionFromWhereItIs) {
    GameObject* o = GameObject::Create("view");
    auto* view = o->AddComponent<ScrollView>();
    std::vector<float> changes;
    view->AddListener([&](float v) { changes.push_back(v); });
    view->SetHorizontalNormalizedPositionWithoutNotify(0.5f);
    TweenRunner::HorizontalNormalizedPos(*view, 1.0f,
                                         {.duration = 0.5f, .ease = TweenEase::Linear});
    Step(15);  // half way
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.75f, 1e-3f);
    Step(15);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 1.0f);
    EXPECT_EQ(changes.size(), 30u);
    EXPECT_FLOAT_EQ(changes.back(), 1.0f);
}

// The tween-animation component: plays itself when shown, starts again from
// its start on Restart, and plays back to the start on PlayBackwards.
TEST_F(TweenRunnerTest, TweenAnimationRestartsAndPlaysBackwards) {
    GameObject* o = GameObject::Create("panel");
    o->SetActive(false);
    o->transform.localScale = glm::vec3(0.5f);
    auto* anim = o->AddComponent<TweenAnimation>();
    anim->endValue = glm::vec3(1.5f);
    anim->settings = {.duration = 1.0f, .ease = TweenEase::Linear};
    o->SetActive(true);
    Step(30);
    EXPECT_NEAR(o->transform.localScale.x, 1.0f, 1e-3f);

    anim->Restart();
    EXPECT_NEAR(o->transform.localScale.x, 0.5f, 1e-4f);
    Step(45);
    EXPECT_NEAR(o->transform.localScale.x, 1.25f, 1e-3f);
    anim->PlayBackwards();
    Step(30);
    EXPECT_NEAR(o->transform.localScale.x, 0.75f, 1e-3f);
    Step(30);
    EXPECT_NEAR(o->transform.localScale.x, 0.5f, 1e-4f);
    EXPECT_FALSE(anim->IsPlaying());

    // A copy animates its own object.
    GameObject* copy = GameObject::Instantiate(*o);
    copy->GetComponent<TweenAnimation>()->Restart();
    Step(60);
    EXPECT_NEAR(copy->transform.localScale.x, 1.5f, 1e-3f);
    EXPECT_NEAR(o->transform.localScale.x, 0.5f, 1e-4f);
}

}  // namespace
