// The light's game side through the built scenes: a flash at the muzzle on
// every shot and a puff where the shot lands, both gone again; snow only
// where the place is snowy; the shadows and sky of each place from its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "gameplay/DamageManager.h"
#include "gameplay/Gun.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "scenes/LightContent.h"
#include "support/ContentFiles.h"
#include "support/SceneFixture.h"

namespace {

constexpr int kDeer = 0, kDino = 1, kJungle = 0, kSnow = 1;

// The copies of a template in the scene (its name without "(Clone)" or with).
std::vector<GameObject*> CopiesOf(const std::string& name) {
    // Climbs from each particle system to the nearest ancestor whose name starts with the given
    // one, so a system below "MuzzleFX(Clone)" yields that clone. A climb that ends at a root
    // without a match is dropped by the second name test. An effect made of several systems is
    // listed once.
    std::vector<GameObject*> out;
    for (ParticleSystem* s : GameObject::FindObjectsOfType<ParticleSystem>()) {
        GameObject* top = s->gameObject();
        while (top->parent() && top->name.rfind(name, 0) != 0) top = top->parent();
        if (top->name.rfind(name, 0) == 0 && std::find(out.begin(), out.end(), top) == out.end())
            out.push_back(top);
    }
    return out;
}

// True when a drawn system is the effect itself or sits anywhere below it. The effect is only
// compared by address, never read, so the question can still be put after the object may have been
// destroyed.
bool Drawn(GameObject* effect) {
    for (ParticleSystem* s : ParticleSystem::Drawn())
        for (GameObject* o = s->gameObject(); o; o = o->parent())
            if (o == effect) return true;
    return false;
}

class ShotEffects : public SceneFixture {};

TEST_F(ShotEffects, AShotFlashesAtTheMuzzleAndPuffsWhereItLandsAndBothGo) {
    Play(kDino, kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    GameObject* raptor = GameObject::Find("Raptor_1");
    raptor->GetComponent<DamageManager>()->hp = 250;  // stays standing

    // Drawn from the frame after the shot, when their bursts have come out.
    ASSERT_EQ(Run("aim Raptor_1/Head\nframes 1\npress Fire1\nframes 1\n"), "");
    const auto flashes = CopiesOf("MuzzleFX");
    // An assert, because the lines below index the first entry.
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_TRUE(Drawn(flashes[0])) << "the flash is drawn the frame of the shot";
    const Gun* gun = GameObject::FindObjectOfType<Gun>();
    EXPECT_LT(
        glm::distance(flashes[0]->transform.Position(), gun->MuzzlePoint->transform.Position()),
        0.01f);
    const auto puffs = CopiesOf("ImpactFX");
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_TRUE(Drawn(puffs[0]));
    // A wide margin, since the shot is aimed at the head while the distance is taken from the
    // raptor's own position.
    EXPECT_LT(glm::distance(puffs[0]->transform.Position(), raptor->transform.Position()), 4.0f)
        << "the puff stands on the animal it hit";

    ASSERT_EQ(Run("wait 0.2\n"), "");
    EXPECT_FALSE(Drawn(flashes[0])) << "a flash lasts a few frames";
    EXPECT_TRUE(Drawn(puffs[0])) << "the dust hangs a little longer";
    ASSERT_EQ(Run("wait 3\n"), "");
    // Looks for the objects, not just their particles: the copies must have left the scene, or
    // each shot would add more.
    EXPECT_TRUE(CopiesOf("MuzzleFX").empty());
    EXPECT_TRUE(CopiesOf("ImpactFX").empty());
    EXPECT_TRUE(ParticleSystem::Drawn().empty());
}

TEST_F(ShotEffects, AShotIntoTheSkyFlashesButLandsNowhere) {
    Play(kDeer, kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    // Holding Mouse Y turns the view up until the shot meets nothing. The flash is still expected,
    // as it belongs to firing and not to hitting.
    ASSERT_EQ(Run("axis \"Mouse Y\" 1 1.5\nframes 1\npress Fire1\nframes 1\n"), "");
    EXPECT_EQ(CopiesOf("MuzzleFX").size(), 1u);
    EXPECT_TRUE(CopiesOf("ImpactFX").empty());
}

TEST_F(ShotEffects, SnowFallsOnlyInTheSnowAndEachPlaceHasItsSunAndShadows) {
    struct Case {
        int mode, environment;
        bool snows;
    };
    // Both modes are tried in both places, which shows that the snow depends on the environment
    // and not on the animal hunted.
    for (const Case c : {Case{kDeer, kJungle, false}, Case{kDeer, kSnow, true},
                         Case{kDino, kSnow, true}, Case{kDino, kJungle, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " environment " << c.environment);
        Restart();
        Play(c.mode, c.environment, 1);
        EXPECT_EQ(RenderSettings::snowFlakes > 0, c.snows);
        EXPECT_GT(RenderSettings::shadowStrength, 0.0f);
        EXPECT_EQ(RenderSettings::fogColor, RenderSettings::skyHorizon) << "fog meets the horizon";
        // sunDirection runs from the sun down to the ground, so its y is negated to get the height
        // above the horizon: a y of -0.643 gives about 40 degrees.
        const float height =
            glm::degrees(std::asin(-glm::normalize(RenderSettings::sunDirection).y));
        // Narrower than the 15 to 90 degrees that the file's loader allows for the elevation.
        EXPECT_GE(height, 30.0f);
        EXPECT_LE(height, 50.0f);
    }
    // The jungle's sun is warm, the snow's cold.
    Restart();
    Play(kDeer, kJungle, 1);
    // Copied before the next Restart and Play put the snow's colour into the same global.
    const glm::vec3 warm = RenderSettings::sunColor;
    Restart();
    Play(kDeer, kSnow, 1);
    const glm::vec3 cold = RenderSettings::sunColor;
    // Warm means more red than blue, cold the reverse; the margins keep a nearly white sun from
    // passing as either.
    EXPECT_GT(warm.x - warm.z, 0.1f);
    EXPECT_GT(cold.z - cold.x, 0.05f);
}

class LightFile : public ContentFiles {};

TEST_F(LightFile, TheShippedFileLoadsAndABadEntryIsNamed) {
    // A change that does nothing must give an empty message, which shows that the shipped file
    // itself loads and that the errors below come from the damage.
    EXPECT_EQ(ErrorOf<LightContent>("light.json", [](nlohmann::json&) {}), "");
    struct Case {
        Damage change;
        std::string message;
    };
    // The cases cover a missing section, values out of range, a wrong length and a wrong type. The
    // map size of 3000 fails for lying between the powers 2048 and 4096.
    const Case cases[] = {
        {[](auto& j) { j.erase("snow"); }, "snow: is missing"},
        {[](auto& j) { j["jungle"]["sun"]["elevation"] = 5; },
         "jungle.sun.elevation: must be between 15 and 90"},
        {[](auto& j) {
             j["snow"]["sky"]["top"] = {0.5, 0.5};
         },
         "snow.sky.top: has 2 entries but must have 3, red, green and blue"},
        {[](auto& j) { j["jungle"]["sun"]["color"][1] = 1.5; },
         "jungle.sun.color[1]: must be between 0 and 1"},
        {[](auto& j) { j["showroom"]["shadow"]["map_size"] = 3000; },
         "showroom.shadow.map_size: must be a power of two"},
        {[](auto& j) { j["snow"]["snowfall"] = "lots"; },
         "snow.snowfall: must be null or an object"},
        {[](auto& j) { j["snow"]["snowfall"]["flakes"] = 1e6; },
         "snow.snowfall.flakes: must be between 0 and 20000"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf<LightContent>("light.json", c.change), c.message);
}

}  // namespace
