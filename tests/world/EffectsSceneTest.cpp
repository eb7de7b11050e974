// The small effects where the gameplay scene puts them, as the player meets them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "support/SceneFixture.h"

namespace {

constexpr int kDino = 1, kJungle = 0;

class EffectsScene : public SceneFixture {
  protected:
    // Looks an object up by the end of its path, so a test need not spell out the root. The match
    // is on characters, the first object in walk order wins, and null means none fits.
    GameObject* Object(const std::string& path) {
        GameObject* found = nullptr;
        for (GameObject* root : world().Roots())
            root->Walk([&](GameObject& o) {
                // The length check keeps the subtraction below from wrapping round on a path
                // shorter than the one sought.
                if (!found && o.Path().size() >= path.size() &&
                    o.Path().compare(o.Path().size() - path.size(), path.size(), path) == 0)
                    found = &o;
            });
        return found;
    }
};

TEST_F(EffectsScene, TheSlowMotionBulletsTrailMovesWhileGameTimeStands) {
    Play(kDino, kJungle, 1);
    ASSERT_EQ(Run(std::string(kStartLevel) +
                  "aim Raptor_1\nframes 1\npress Fire1\nframes 2\nwait 1.5\naim Raptor_2/Head\n"
                  "press Fire1\nframes 2\n"),
              "");
    ASSERT_EQ(Time::timeScale, 0.0f);  // the finisher's flight
    GameObject* trail = Object("Bullets/particle_bullet");
    ASSERT_NE(trail, nullptr);
    auto* effect = trail->GetComponent<ParticleSystem>();
    ASSERT_NE(effect, nullptr);
    const double before = effect->time();
    RunFor(0.5);
    // Time is still stopped after the run, so the half second measured next cannot have come from
    // scaled time.
    ASSERT_EQ(Time::timeScale, 0.0f);
    EXPECT_NEAR(effect->time() - before, 0.5, 0.02);
    EXPECT_GT(effect->particleCount(), 0u);
}

TEST_F(EffectsScene, TheLevelsCoinsSpinOnGameTime) {
    Play(kDino, kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    GameObject* coin = Object("dino_jungle/Level_1/pickups/coin_1");
    ASSERT_NE(coin, nullptr);
    const glm::quat before = coin->transform.Rotation();
    RunFor(0.9);  // 90 degrees about the vertical
    const glm::quat turn = coin->transform.Rotation() * glm::inverse(before);
    // A quaternion and its negative are the same turn, hence the abs. The dot is the cosine of
    // half the angle between the two turns, so 1e-3 allows about 5 degrees of error.
    EXPECT_NEAR(std::abs(glm::dot(turn, Transform::Euler({0, 90, 0}))), 1.0f, 1e-3f);
}

}  // namespace
