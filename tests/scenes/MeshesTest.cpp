/*
 * Loads scenes or builds single animals and checks what would be drawn: meshes, materials,
 * scenery, cameras and the rifle's place in the view. The helpers walk object trees and count the
 * renderers they checked, so a test can also tell that there was something to check. The world,
 * RenderSettings and the active camera are shared global state, so a test that goes through
 * several hunts calls Restart before each Play and copies what it wants to compare later. Scripts
 * run through Run, whose result must be the empty string before anything is looked up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gameplay/DamageManager.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/Gun.h"
#include "gameplay/LevelManager.h"
#include "gameplay/night_vission_shader_change.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/kits/FPSMotor.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "scenes/AnimalBodies.h"
#include "scenes/BuildList.h"
#include "scenes/GameplayParts.h"
#include "scenes/LevelContent.h"
#include "scenes/Looks.h"
#include "state/ModeSelection.h"
#include "state/Selection.h"
#include "support/SceneFixture.h"

namespace {

class Meshes : public SceneFixture {};

bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    return glm::length(a - b) < tolerance;
}

// Every renderer under root, shown or not, must draw something in a material
// the scene defined: a renderer without a mesh is invisible, an undefined
// material is the plain grey of a mistake.
void ExpectDrawable(GameObject& root, const std::string& where, int& renderers) {
    root.Walk([&](GameObject& o) {
        for (Renderer* r : o.GetComponents<Renderer>()) {
            // The renderer's own switch is the only filter, and it comes before the count; whether
            // the object is active is not asked, so hidden objects are held to the same rule.
            if (!r->enabled()) continue;
            ++renderers;
            EXPECT_NE(o.GetComponent<Mesh>(), nullptr) << where << ": " << o.Path();
            // DrawnMaterial is asked rather than the material field because a renderer may follow
            // another one and draw in that one's material.
            EXPECT_TRUE(Materials::Has(r->DrawnMaterial()))
                << where << ": " << o.Path() << " draws '" << r->DrawnMaterial() << "'";
        }
    });
}

// Returns how many renderers were checked. A scene with none passes without a failure, so a caller
// that expects content has to test the count.
int ExpectSceneDrawable(const std::string& where) {
    int renderers = 0;
    for (GameObject* root : World::Get().Roots()) ExpectDrawable(*root, where, renderers);
    // The rifle's bullets are templates outside the scene.
    if (Gun* gun = GameObject::FindObjectOfType<Gun>(true)) {
        // Both references may be unset and a scene may have no Gun at all, so each is tested
        // before it is walked.
        if (gun->Bullets) ExpectDrawable(*gun->Bullets.Get(), where + " Bullets", renderers);
        if (gun->miss_bullet)
            ExpectDrawable(*gun->miss_bullet.Get(), where + " miss_bullet", renderers);
    }
    return renderers;
}

// Measures on the ground only, ignoring y, and clamps t so that a point beyond an end is measured
// to that end. With a = (0,0,0), b = (0,0,10) and p = (3,5,12), t is 120/100, clamped to 1, and
// the rest (3,2) gives about 3.61. The ends must differ in x or z, as the division is by the
// squared flat length.
float FlatDistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 ab{b.x - a.x, b.z - a.z}, ap{p.x - a.x, p.z - a.z};
    const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(ap - ab * t);
}

// Where p stands in a camera's view: x right, y up, z ahead.
glm::vec3 InView(const Camera& camera, const glm::vec3& p) {
    // The subtraction takes out the camera's position, so undoing its rotation is all that is
    // left; the result stays in world units.
    return glm::inverse(camera.transform().Rotation()) * (p - camera.transform().Position());
}

}  // namespace

TEST_F(Meshes, EveryRendererOfEverySceneDrawsAMeshInADefinedMaterial) {
    // A copy, not a reference: the loop calls Restart, which would replace the list under its own
    // iteration.
    const auto entries = World::Get().buildList;  // Restart installs it afresh
    for (const auto& entry : entries) {
        Restart();
        world().LoadNow(entry.buildIndex);
        Step();
        ExpectSceneDrawable(entry.name);
    }
    // The hunt of every set with its animals out, and free hunting's.
    for (int set = 0; set < Selection::kSets; ++set) {
        Restart();
        Play(Selection::ModeOf(set), Selection::EnvironmentOf(set), 1);
        ASSERT_EQ(Run(kStartLevel), "");
        const std::string where = LevelContent::kSetNames[static_cast<size_t>(set)];
        // The lower bound is what proves the hunt was populated, since the check inside also
        // passes on an empty scene.
        EXPECT_GT(ExpectSceneDrawable(where), 200) << where;  // scenery, rig, animals
    }
    Restart();
    PlayFree(4);  // on the jeep
    ASSERT_EQ(Run("frames 1\nclick HideInstruction_1\nwait 1\nclick start_game\n"), "");
    ExpectSceneDrawable("free safari");
}

TEST_F(Meshes, AnAnimalIsDrawnAsItIsHitInTheSkinTheOutlineSwitches) {
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));
    // No scene is loaded here, so the materials have to be defined by hand before Materials::Has
    // can find one.
    Looks::DefineMaterials();
    for (size_t k = 0; k < content.showcaseAnimals.size(); ++k) {
        // showcaseAnimals and species are parallel lists: entry k of one describes entry k of the
        // other.
        const std::string& kind = content.showcaseAnimals[k];
        GameObject* animal = GameObject::Instantiate(
            *AnimalBodies::Template(kind + "_1", kind, content.species[k], nullptr));
        auto* look = animal->GetComponent<night_vission_shader_change>();
        ASSERT_NE(look, nullptr);
        // The renderer whose material the night vision component switches; the other parts are
        // expected to follow it.
        Renderer* skin = look->object_to_change.Get();
        ASSERT_NE(skin, nullptr);
        EXPECT_TRUE(Materials::Has(skin->material)) << kind;

        int parts = 0;
        // Only direct children with a box or sphere collider count as parts. A child with neither
        // is passed over, uncounted.
        for (const auto& child : animal->children()) {
            GameObject& part = *child;
            auto* mesh = part.GetComponent<Mesh>();
            if (auto* box = part.GetComponent<BoxCollider>()) {
                ASSERT_NE(mesh, nullptr) << kind << " " << part.name;
                EXPECT_EQ(mesh->shape, MeshShape::Box) << kind << " " << part.name;
                // Compared exactly, without a tolerance: mesh and collider must hold the same
                // numbers, or shots would hit where nothing is drawn.
                EXPECT_EQ(mesh->size, box->size) << kind << " " << part.name;
                EXPECT_EQ(mesh->center, box->center) << kind << " " << part.name;
            } else if (auto* sphere = part.GetComponent<SphereCollider>()) {
                ASSERT_NE(mesh, nullptr) << kind << " " << part.name;
                EXPECT_EQ(mesh->shape, MeshShape::Sphere) << kind << " " << part.name;
                // A sphere mesh is sized by its diameter, so a collider of radius 0.5 needs a size
                // of 1.
                EXPECT_EQ(mesh->size.x, 2 * sphere->radius) << kind << " " << part.name;
                EXPECT_EQ(mesh->center, sphere->center) << kind << " " << part.name;
            } else {
                continue;
            }
            ++parts;
            // The copy's parts follow the copy's skin, not the template's.
            EXPECT_EQ(part.GetComponent<Renderer>()->follow.Get(), skin)
                << kind << " " << part.name;
        }
        EXPECT_EQ(parts, 7) << kind;  // body, head, heart, four legs

        // Only the skin's material is changed, yet each renderer on the animal must now report the
        // outline. That holds only if followers look the material up when asked instead of keeping
        // a copy.
        skin->material = look->outline_;
        animal->Walk([&](GameObject& o) {
            if (auto* r = o.GetComponent<Renderer>()) {
                EXPECT_EQ(r->DrawnMaterial(), "outline") << kind << " " << o.Path();
            }
        });

        // The dead body lies on its flank, drawn in the same skin.
        auto* health = animal->GetComponent<DamageManager>();
        ASSERT_EQ(health->deadbody.size(), 1u);
        GameObject* dead = GameObject::Instantiate(*health->deadbody[0].Get());
        GameObject* body = dead->FindChild("pose/Body");
        ASSERT_NE(body, nullptr) << kind;
        // An up axis with no vertical part means the body has been rolled a quarter turn; its
        // centre then rests at 0.4 times the species' scale, so 0.6 for a scale of 1.5.
        EXPECT_NEAR(body->transform.Up().y, 0.0f, 1e-4f) << kind;
        EXPECT_NEAR(body->transform.Position().y, 0.4f * content.species[k].scale, 1e-4f) << kind;
        int deadRenderers = 0;
        ExpectDrawable(*dead, kind + "_dead", deadRenderers);
        EXPECT_EQ(deadRenderers, 8) << kind;  // the seven parts and the tail
    }
}

TEST_F(Meshes, JungleAndSnowHuntsHaveTheirOwnSceneryGroundAndSkyClearOfTheLinesOfFire) {
    struct Look {
        std::string ground;
        glm::vec3 fog;
    };
    // Filled in loop order, so index 0 is the jungle and index 1 the snow in the comparisons after
    // the loop.
    std::vector<Look> looks;
    for (int environment : {Selection::kJungle, Selection::kSnow}) {
        Restart();
        Play(Selection::kDinosaur, environment, 1);
        ASSERT_EQ(Run(kStartLevel), "");
        const bool snow = environment == Selection::kSnow;
        const std::string shownName = snow ? "envirment_/snow" : "envirment_/jungle";
        // Relies on Find passing over objects that are not active: the place in play must be found
        // and, further down, the other one must not.
        GameObject* shown = GameObject::Find(shownName);
        ASSERT_NE(shown, nullptr) << shownName << " is not shown";
        EXPECT_GE(shown->FindChild("trees")->childCount(), 20u);
        EXPECT_GE(shown->FindChild("rocks")->childCount(), 8u);
        EXPECT_GE(shown->FindChild("water")->childCount(), 1u);
        EXPECT_FALSE(GameObject::Find(snow ? "envirment_/jungle" : "envirment_/snow"));
        if (snow) {  // white-tipped pines
            EXPECT_EQ(
                shown->FindChild("trees/tree_1/crown_top")->GetComponent<Renderer>()->material,
                "pine_snow");
        }
        // Copied now because the next round's Restart and Play replace both the Ground object and
        // the global fog colour.
        looks.push_back({GameObject::Find("Ground")->GetComponent<Renderer>()->material,
                         RenderSettings::fogColor});

        // Nothing stands near the start, nor between it and any level's animal.
        std::vector<glm::vec3> marks;
        for (GameObject* root : World::Get().Roots())
            root->Walk([&](GameObject& o) {
                // rfind with position 0 is a starts-with test. The walk from the roots gathers the
                // points of all levels, not just the one being played.
                if (o.name.rfind("AnimalPoint_", 0) == 0) marks.push_back(o.transform.Position());
            });
        // Without enough marks the line of fire check below would loop over nothing and pass.
        ASSERT_GT(marks.size(), 20u);
        const glm::vec3 start = GameObject::Find("PlayerMain")->transform.Position();
        shown->Walk([&](GameObject& o) {
            auto* mesh = o.GetComponent<Mesh>();
            // Planes are exempt, so the clearance applies to shapes that have some height.
            if (!mesh || mesh->shape == MeshShape::Plane) return;
            const glm::vec3 at = o.transform.Position();
            // Half the mesh's width at its world scale, used as a flat radius: a width of 2 at
            // scale 1.5 reaches 1.5 from the centre.
            const float reach = mesh->size.x / 2 * o.transform.LossyScale().x;
            EXPECT_GE(glm::length(glm::vec2(at.x - start.x, at.z - start.z)) - reach,
                      GameplayParts::kClearRadius - 1)
                << o.Path();
            // More than one unit must stay free between the object's edge and the line. With a
            // reach of 1.5, a centre 3 units off leaves 1.5 and passes, while 2.4 leaves 0.9 and
            // fails.
            for (const glm::vec3& mark : marks)
                EXPECT_GT(FlatDistanceToSegment(at, start, mark) - reach, 1.0f) << o.Path();
        });
    }
    EXPECT_EQ(looks[0].ground, "jungle_ground");
    EXPECT_EQ(looks[1].ground, "snow_ground");
    EXPECT_GT(looks[0].fog.y, looks[0].fog.z);  // a green haze
    EXPECT_GT(looks[1].fog.z, looks[1].fog.x);  // a white-blue fog
}

// What a hunt looks and sounds like where it takes place.
struct PlaceLook {
    std::string scenery, ground, music, footsteps;
    glm::vec3 sky;
};
// Needs a started hunt, since it goes through the manager instances and the Ground without null
// checks. Names of shown places and active footsteps are appended, so two at once would give
// "junglesnow" and match neither place. Both callers push the Vertical axis first, so the
// footsteps are read after the player has walked.
PlaceLook LookOfTheHunt() {
    PlaceLook look;
    for (const char* place : {"jungle", "snow"})
        if (GameObject::Find(std::string("envirment_/") + place)) look.scenery += place;
    look.ground = GameObject::Find("Ground")->GetComponent<Renderer>()->material;
    look.music =
        LevelManager::Instance()->SFX_Elements.Background_SFX->GetComponent<AudioSource>()->clip;
    for (const auto& steps : Gameplay_Manager::instance->foot_step_sound->children())
        if (steps->activeSelf()) look.footsteps += steps->name;
    look.sky = RenderSettings::skyTop;
    return look;
}

TEST_F(Meshes, FreeHuntingIsDrawnAndHeardInItsVariantsEnvironmentLeavingTheSelectionAlone) {
    // The level modes' looks of each place.
    PlaceLook places[2];
    for (int environment : {Selection::kJungle, Selection::kSnow}) {
        Restart();
        Play(Selection::kDeer, environment, 1);
        ASSERT_EQ(Run(kStartLevel + std::string("axis Vertical 1 0.2\n")), "");
        // The environment constants serve as array indices here; the two asserts after the loop
        // confirm that 0 is the jungle and 1 the snow.
        places[environment] = LookOfTheHunt();
    }
    ASSERT_EQ(places[0].scenery, "jungle");
    ASSERT_EQ(places[1].scenery, "snow");

    for (int variant = 0; variant < Selection::kSets; ++variant) {
        SCOPED_TRACE("free " + std::to_string(variant));
        const int environment = Selection::EnvironmentOf(variant);
        Restart();
        // The other place is still selected from an earlier hunt.
        PlayRequest request;
        request.mode_index = Selection::kFreeHunting;
        request.free_mode = true;
        request.free_mode_index = variant;
        // Turns 0 into 1 and 1 into 0, so the selection contradicts the variant. A scene built
        // from the selection would show the wrong place and fail the comparisons below.
        request.index_envirnment = 1 - environment;
        EnterLevel(request);
        ASSERT_EQ(Run("frames 1\nclick HideInstruction_1\nclick skip_taturial\nwait 1\n"
                      "click start_game\naxis Vertical 1 0.2\n"),
                  "");
        const PlaceLook look = LookOfTheHunt();
        const PlaceLook& expected = places[environment];
        EXPECT_EQ(look.scenery, expected.scenery);
        EXPECT_EQ(look.ground, expected.ground);
        EXPECT_EQ(look.music, expected.music);
        EXPECT_EQ(look.footsteps, expected.footsteps);
        EXPECT_EQ(look.sky, expected.sky);
        if (Selection::ModeOf(variant) == Selection::kSafari) {
            EXPECT_EQ(GameObject::Find("jeep/windscreen")->GetComponent<Renderer>()->material,
                      environment == Selection::kSnow ? "ice" : "glass");
        }
        // The hunt must take its place from the variant without writing it back over the player's
        // selection.
        EXPECT_EQ(ModeSelection::Current().index_envirnment, 1 - environment);
    }
}

// The night button hides gun_cam; the view goes on through night_cam, zoomed
// as the rifle's camera is, in the green filter. Before the start the
// cut-scene's camera is the view.
TEST_F(Meshes, TheViewIsTheCutSceneThenTheRifleThenNightVisionZoomedAlike) {
    Play(Selection::kDinosaur, Selection::kJungle, 1);
    ASSERT_EQ(Run("frames 1\nclick HideInstruction\nclick skip_taturial\nwait 1\n"), "");
    ASSERT_NE(Camera::Active(), nullptr);
    EXPECT_EQ(Camera::Active()->gameObject()->name, "cut_cam");

    ASSERT_EQ(Run("click start_game\nframes 1\n"), "");
    // Both cameras are fetched before the night button is pressed, because gun_cam is hidden
    // afterwards and Find would no longer return it.
    auto* gunCam = GameObject::Find("PlayerMain/head/gun_cam")->GetComponent<Camera>();
    auto* nightCam = GameObject::Find("PlayerMain/head/night_cam")->GetComponent<Camera>();
    EXPECT_EQ(Camera::Active(), gunCam);
    EXPECT_EQ(gunCam->filter, Camera::Filter::None);

    ASSERT_EQ(Run("click for_night_button\nframes 1\n"), "");
    EXPECT_EQ(Camera::Active(), nightCam);
    EXPECT_EQ(nightCam->filter, Camera::Filter::NightVision);
    EXPECT_TRUE(Near(nightCam->transform().Position(), gunCam->transform().Position()));

    ASSERT_EQ(Run("slide Canvas/Hud/slider_ 2.9\nframes 2\n"), "");
    // Makes sure the slider really zoomed; otherwise two untouched cameras with the same starting
    // angle would satisfy the equality below.
    ASSERT_LT(gunCam->fieldOfView, 59.0f);  // zoomed in while hidden
    EXPECT_EQ(nightCam->fieldOfView, gunCam->fieldOfView);

    ASSERT_EQ(Run("click for_night_button\nframes 1\n"), "");
    EXPECT_EQ(Camera::Active(), gunCam);
}

// The rifle stands at the lower right of the view, and stays there when the
// player looks up.
TEST_F(Meshes, TheRifleIsHeldAtTheLowerRightOfTheViewWhereverThePlayerLooks) {
    Play(Selection::kDeer, Selection::kJungle, 1);
    ASSERT_EQ(Run(kStartLevel + std::string("frames 1\n")), "");
    auto* gunCam = GameObject::Find("PlayerMain/head/gun_cam")->GetComponent<Camera>();
    GameObject* rifle = GameObject::Find("PlayerMain/player/my_gun");
    ASSERT_NE(rifle, nullptr);
    // Kept as the reference for the second half of the test, where the same view coordinates must
    // come out after the player has turned.
    const glm::vec3 held = InView(*gunCam, rifle->transform.Position());
    EXPECT_GT(held.x, 0.05f);
    EXPECT_LT(held.y, -0.05f);
    // Anything nearer than the near clip plane would be cut from the picture.
    EXPECT_GT(held.z, gunCam->nearClipPlane);
    // Inside the view's height (and so its width, which is wider).
    EXPECT_LT(-held.y / held.z, std::tan(glm::radians(gunCam->fieldOfView / 2)));

    auto* motor = GameObject::Find("PlayerMain")->GetComponent<FPSMotor>();
    const glm::vec3 eye = gunCam->transform().Position();
    // The target is 6 up over a flat distance of about 10.4, so the forward vector's y comes to
    // about 0.5, well over the 0.3 asserted after the step.
    motor->AimFrom(eye, eye + glm::vec3(3, 6, 10));
    Step();
    ASSERT_GT(gunCam->transform().Forward().y, 0.3f);  // looking up
    EXPECT_TRUE(Near(InView(*gunCam, rifle->transform.Position()), held, 1e-3f));
}
