/*
 * Builds animals in a scene and measures what is drawn against what a ray can hit. Put copies one
 * kind's template to the origin and steps the scene; DrawnCentre then gives world points on the
 * drawn parts, and HitFromTheSide tells which hit part covers such a point. The walking tests move
 * the root themselves and set the animator's state, so leg motion can be held against a known
 * speed. The last two tests leave that path: one kills an animal in a played level, the other
 * feeds edited looks data to the loader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "gameplay/DamageManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "scenes/AnimalBodies.h"
#include "scenes/AnimalModels.h"
#include "scenes/ContentError.h"
#include "scenes/LevelContent.h"
#include "scenes/Looks.h"
#include "support/Process.h"
#include "support/SceneFixture.h"
#include "world/AnimalGait.h"

namespace {

class AnimalModels_ : public SceneFixture {
  protected:
    // A copy of a showcase kind's template in the scene, standing at the
    // origin facing +z, its colliders where the collision world sees them.
    GameObject* Put(const std::string& kind) {
        const LevelContent content = LevelContent::Load(AssetPath("levels.json"));
        Looks::DefineMaterials();
        // The animal and species lists run in parallel, so the index of the kind also picks its
        // species.
        for (size_t k = 0; k < content.showcaseAnimals.size(); ++k)
            if (content.showcaseAnimals[k] == kind) {
                GameObject* animal = GameObject::Instantiate(
                    *AnimalBodies::Template(kind + "_1", kind, content.species[k], nullptr,
                                            AnimalBodies::Behaviour::Stand));
                Step();
                Physics::Simulate(0);
                return animal;
            }
        // ADD_FAILURE does not stop the test, so callers must still assert on the null result
        // before using it.
        ADD_FAILURE() << kind << " is no showcase animal";
        return nullptr;
    }
};

// The centre of the first drawn part hung on joint, in the world.
glm::vec3 DrawnCentre(GameObject& animal, const std::string& joint) {
    // Walk goes on after a match, so the null check in the lambda keeps the first joint of that
    // name.
    GameObject* j = nullptr;
    animal.Walk([&](GameObject& o) {
        if (!j && o.name == joint) j = &o;
    });
    // NaN makes a missing joint fail the tests: comparisons with it are false, and std::max and
    // std::min, given it second, keep their old value.
    if (!j) return glm::vec3(NAN);
    // Only direct children are searched, and the mesh centre is in the child's own space until
    // TransformPoint carries it to the world.
    for (const auto& child : j->children())
        if (auto* mesh = child->GetComponent<Mesh>())
            return child->transform.TransformPoint(mesh->center);
    return glm::vec3(NAN);
}

// What a ray from the animal's left side, level, at a world point hits first.
std::string HitFromTheSide(const glm::vec3& at) {
    RaycastHit hit;
    const glm::vec3 from = at + glm::vec3(30, 0, 0);
    // The mask lets the ray meet layer 9 alone. It starts 30 units out and reaches 100, so it can
    // pass 70 beyond the point; the name tells which part came first.
    if (!Physics::Raycast(from, {-1, 0, 0}, 100, 1 << 9, hit)) return "(nothing)";
    return hit.gameObject()->name;
}

const char* const kKinds[] = {"Deer", "Stag", "Raptor", "T-Rex", "Rhino", "Lion"};

TEST_F(AnimalModels_, AShotAtTheDrawnHeadHitsHeadAndAtTheDrawnBodyBody) {
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        // Each kind is put at the same origin, so without a restart the previous animal would
        // stand in the way of the rays.
        Restart();
        GameObject* animal = Put(kind);
        ASSERT_NE(animal, nullptr);
        EXPECT_EQ(HitFromTheSide(DrawnCentre(*animal, "head")), "Head");
        EXPECT_EQ(HitFromTheSide(DrawnCentre(*animal, "body")), "Body");
        // Many parts, not one box: the silhouette is the species'.
        int drawn = 0;
        animal->Walk([&](GameObject& o) { drawn += o.GetComponent<Renderer>() != nullptr; });
        EXPECT_GE(drawn, 18);
    }
}

TEST_F(AnimalModels_, AWalkingAnimalMovesItsLegsAndTheirHitPartsAndAStandingOneDoesNot) {
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        Restart();
        GameObject* animal = Put(kind);
        ASSERT_NE(animal, nullptr);
        GameObject* leg = animal->FindChild("Leg_1");
        ASSERT_NE(leg, nullptr);
        // Taken while the animal stands at the origin, so this world point is also the offset from
        // the root that the walking frames are compared with.
        const glm::vec3 hoof0 = DrawnCentre(*animal, "hind_knee_l");
        const glm::vec3 leg0 = leg->transform.localPosition.Get();
        RunFor(2);  // standing, breathing
        EXPECT_LT(glm::distance(DrawnCentre(*animal, "hind_knee_l"), hoof0), 1e-4f);
        EXPECT_LT(glm::distance(leg->transform.localPosition.Get(), leg0), 1e-4f);

        // Walking along +z at 1.5 m/s for a second and a half: the legs swing,
        // the hit part with them, relative to the body.
        animal->GetComponent<Animator>()->SetInteger("AnimState", 1);
        float most = 0, mostHit = 0;
        for (int frame = 0; frame < 90; ++frame) {
            // The test supplies the travel itself: 1.5 / 60 is 0.025 a frame, or 2.25 over the 90
            // frames.
            animal->transform.localPosition += glm::vec3(0, 0, 1.5f / 60.0f);
            Step();
            // Subtracting the root's position takes out the distance walked; otherwise the travel
            // alone would pass the swing check. The hit part needs no such step, as its local
            // position is already relative to its parent.
            const glm::vec3 offset =
                DrawnCentre(*animal, "hind_knee_l") - animal->transform.Position();
            const glm::vec3 rest = hoof0;
            most = std::max(most, std::abs(offset.z - rest.z));
            mostHit = std::max(mostHit, glm::distance(leg->transform.localPosition.Get(), leg0));
        }
        EXPECT_GT(most, 0.05f);
        EXPECT_GT(mostHit, 0.02f);
    }
}

// A foot that bears weight stays where it is put: while the body passes over
// it, the lowest foot of a walker moves far less than the body.
TEST_F(AnimalModels_, AFootOnTheGroundDoesNotSlide) {
    GameObject* animal = Put("Deer");
    ASSERT_NE(animal, nullptr);
    animal->GetComponent<Animator>()->SetInteger("AnimState", 1);
    const float speed = 1.5f;
    std::vector<glm::vec3> feet;
    for (int frame = 0; frame < 240; ++frame) {
        animal->transform.localPosition += glm::vec3(0, 0, speed / 60.0f);
        Step();
        // World positions this time, not offsets from the root, because a planted foot is one that
        // keeps its place in the world.
        feet.push_back(DrawnCentre(*animal, "hind_knee_l"));
    }
    // On the ground: the hoof near its lowest, from the first full cycle on.
    float lowest = 1e9f;
    for (const glm::vec3& f : feet) lowest = std::min(lowest, f.y);
    float slid = 0, carried = 0;
    // Starting at 61 makes the earliest sample used number 60, which leaves out the first second.
    // A frame counts only if the foot is low at both its ends, so lifting and landing do not count
    // as sliding.
    for (size_t i = 61; i < feet.size(); ++i)
        if (feet[i].y < lowest + 0.02f && feet[i - 1].y < lowest + 0.02f) {
            slid += std::abs(feet[i].z - feet[i - 1].z);
            carried += speed / 60.0f;
        }
    // At 0.025 a frame this asks for more than about 12 grounded frames, so the ratio below does
    // not rest on a handful. With 40 such frames the body is carried 1.0 and the foot may slide
    // less than 0.35.
    ASSERT_GT(carried, 0.3f);
    EXPECT_LT(slid, carried * 0.35f);
}

TEST_F(AnimalModels_, AKilledAnimalIsSwappedForItsBodyWhichFallsOntoItsSide) {
    Play(1, 0, 1);  // dinosaurs, jungle, level 1
    ASSERT_EQ(Run(kStartLevel), "");
    DamageManager* victim = nullptr;
    for (auto* health : GameObject::FindObjectsOfType<DamageManager>())
        if (!health->IsPlayer) victim = health;
    ASSERT_NE(victim, nullptr);
    // Copied before the kill, because the name is still needed after the animal has been swapped
    // for its body.
    const std::string name = victim->gameObject()->name;
    victim->hp = 0;
    Step();
    GameObject* dead = GameObject::Find(name + "_dead");
    ASSERT_NE(dead, nullptr);
    GameObject* body = dead->FindChild("body");
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->transform.Up().y, 0.9f);  // it starts from the pose it had
    RunFor(2);
    // An up vector with no height is one lying level; 0.02 allows a tilt of about one degree.
    EXPECT_NEAR(body->transform.Up().y, 0.0f, 0.02f);
    // Cutting at the last underscore turns an instance name into its kind, as "Raptor_1" into
    // "Raptor". The lying height is in model units, so it is scaled before being compared with
    // world positions.
    const float lying = AnimalModels::Of(name.substr(0, name.rfind('_'))).gait.lying;
    EXPECT_NEAR(body->transform.Position().y - dead->transform.Position().y,
                lying * dead->transform.LossyScale().y, 0.05f);
}

TEST(AnimalLooks, ABadEntryIsRefusedWithOneLineNamingIt) {
    const std::filesystem::path dir = MakeTempDir("hunt-looks");
    std::ifstream in(std::string(HUNT_SOURCE_DIR) + "/assets/looks.json");
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    struct Case {
        std::string from, to, message;
    };
    // Each edit hits the first match in the file, and the messages expect that to be in the Deer
    // entry. The indices follow the order of its parts and joints, so reordering them in
    // looks.json means changing these strings too.
    const std::vector<Case> cases = {
        {"\"on\": \"head\", \"shape\": \"sphere\"", "\"on\": \"snout\", \"shape\": \"sphere\"",
         "animals.Deer.parts[7].on: names no joint of the model"},
        {"\"shape\": \"capsule\"", "\"shape\": \"blob\"",
         "animals.Deer.parts[0].shape: must be one of box, sphere, capsule, cylinder, cone"},
        {"\"Leg_4\": {\"on\": \"fore_l\"", "\"Leg_5\": {\"on\": \"fore_l\"",
         "animals.Deer.hits.Leg_5: is not a hit part (Body, Head, Heart, Leg_1 to Leg_4)"},
        {"\"colour\": \"coat\", \"skin\": true", "\"colour\": \"coat\"",
         "animals.Deer.parts: must have exactly one part with \"skin\": true"},
        {"{\"name\": \"neck\", \"on\": \"body\"", "{\"name\": \"neck\", \"on\": \"tail\"",
         "animals.Deer.joints[1].on: must name a joint given before it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Every case starts from the good text, so exactly one entry is wrong at a time.
        std::string text = good;
        const size_t at = text.find(c.from);
        // Fails here if looks.json has been reworded, rather than loading an unedited file.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        const std::filesystem::path file = dir / "looks.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(file) << text;
        try {
            AnimalModels::Load(file);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // A substring search, so the error may put more text around the message, as long as it
            // stays on one line.
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
