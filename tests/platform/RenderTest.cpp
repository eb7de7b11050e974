/*
 * Exercises the platform's render components through small worlds built by hand: which camera is
 * active, named materials and their fallback, height field sampling, and the follow components
 * that copy a material, a zoom or a pose from another object. The tests set plain fields on
 * components, run frames with Step() where a result depends on one, then read the outcome back.
 * Cameras and materials are looked up through static calls, so these checks depend on world-wide
 * state and not just on the objects a test holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraFollow.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/PoseFollow.h"
#include "platform/render/Renderer.h"
#include "support/WorldFixture.h"

class RenderTest : public WorldFixture {};

namespace {

Camera* AddCamera(const std::string& name, int depth, GameObject* parent = nullptr) {
    auto* camera = GameObject::Create(name, parent)->AddComponent<Camera>();
    camera->depth = depth;
    return camera;
}

// Turns a missing active camera into "none", so a failed check prints a name and a null camera is
// not dereferenced.
std::string ActiveName() {
    Camera* active = Camera::Active();
    return active ? active->gameObject()->name : "none";
}

}  // namespace

TEST_F(RenderTest, ActiveCameraIsTheDeepestShownEnabledOneLaterWinningTies) {
    EXPECT_EQ(ActiveName(), "none");

    GameObject* head = GameObject::Create("head");
    Camera* gun = AddCamera("gun_cam", 1, head);
    Camera* night = AddCamera("night_cam", 0, head);
    Camera* bullet = AddCamera("bullet_cam", 5);
    bullet->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(ActiveName(), "gun_cam");

    // No Step() runs from here to the end of the test, so Active() has to reflect changes to
    // visibility, enabling and depth at once.
    gun->gameObject()->SetActive(false);  // night vision on
    EXPECT_EQ(ActiveName(), "night_cam");

    bullet->gameObject()->SetActive(true);
    EXPECT_EQ(ActiveName(), "bullet_cam");

    bullet->SetEnabled(false);
    EXPECT_EQ(ActiveName(), "night_cam");

    head->SetActive(false);  // a hidden parent hides its cameras
    EXPECT_EQ(ActiveName(), "none");

    // Showing the parent does not undo the gun's own SetActive(false), so it needs its own call.
    // The bullet camera stays out despite depth 5, because its component is still disabled.
    head->SetActive(true);
    gun->gameObject()->SetActive(true);
    night->depth = 1;  // a tie: the later one in the scene
    EXPECT_EQ(ActiveName(), "night_cam");
}

TEST_F(RenderTest, MaterialsFallBackToPlainGreyAndResetWithTheWorld) {
    EXPECT_FALSE(Materials::Has("gold"));
    // Looking up an undefined name gives a default Material's colour instead of failing.
    EXPECT_EQ(Materials::Find("gold").color, Material{}.color);

    Materials::Define("gold", Material{{1, 0.8f, 0.2f, 1}, false, false, 0.8f});
    ASSERT_TRUE(Materials::Has("gold"));
    EXPECT_FLOAT_EQ(Materials::Find("gold").shininess, 0.8f);

    World::Reset();
    EXPECT_FALSE(Materials::Has("gold"));
}

TEST_F(RenderTest, HeightFieldInterpolatesClampsAndRefusesBadGrids) {
    HeightField field;
    field.samples = 3;
    field.extent = 20;         // samples at -10, 0, 10
    field.heights = {0, 0, 0,  //
                     0, 4, 0,  //
                     0, 0, 8};
    struct Case {
        float x, z, height;
    };
    // Samples lie 20 / (3 - 1) = 10 apart. At (5, 5) the four corners are 4, 0, 0 and 8, each
    // weighted a quarter, which gives 3; at (10, 5) the value is halfway between 0 and 8.
    const Case cases[] = {
        {0, 0, 4},    // on a sample
        {5, 0, 2},    // halfway between two
        {5, 5, 3},    // bilinear in a cell
        {10, 10, 8},  // the far corner
        {50, 50, 8},  // beyond the edge: clamped
        {-50, 0, 0},  // beyond the other edge
        {10, 5, 4},   // along the last column
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(field.HeightAt(c.x, c.z), c.height) << c.x << "," << c.z;

    HeightField shortField = field;
    shortField.heights.pop_back();  // fewer heights than samples: flat, not a bad read
    EXPECT_EQ(shortField.HeightAt(0, 0), 0.0f);
    HeightField oneSample = field;
    // All nine heights are still there, so the sample count alone makes this grid flat: one sample
    // leaves no cell to interpolate in.
    oneSample.samples = 1;
    EXPECT_EQ(oneSample.HeightAt(0, 0), 0.0f);
}

TEST_F(RenderTest, APartDrawsWithTheMaterialOfTheRendererItFollowsInItsOwnCopy) {
    GameObject* animal = GameObject::CreateTemplate("animal");
    auto* skin = GameObject::Create("mesh", animal)->AddComponent<Renderer>();
    skin->material = "deer_skin";
    auto* leg = GameObject::Create("Leg", animal)->AddComponent<Renderer>();
    // Differs from the skin's material so that the checks can tell following from falling back.
    leg->material = "unused";
    leg->follow = skin;

    GameObject* copy = GameObject::Instantiate(*animal);
    auto* copySkin = copy->FindChild("mesh")->GetComponent<Renderer>();
    auto* copyLeg = copy->FindChild("Leg")->GetComponent<Renderer>();
    ASSERT_EQ(copyLeg->follow.Get(), copySkin);  // not the template's skin
    copySkin->material = "outline";
    EXPECT_EQ(copyLeg->DrawnMaterial(), "outline");
    EXPECT_EQ(leg->DrawnMaterial(), "deer_skin");

    // The Step() lets the frame end, which is when a destroyed object goes; after it, the follow
    // reference no longer yields a leader.
    GameObject::Destroy(copySkin->gameObject());
    Step();
    EXPECT_EQ(copyLeg->DrawnMaterial(), "unused");  // its own once the leader is gone
}

TEST_F(RenderTest, AFollowingCameraTakesTheSourcesZoomInTheSameFrame) {
    GameObject* head = GameObject::Create("head");
    Camera* gun = AddCamera("gun_cam", 1, head);
    Camera* night = AddCamera("night_cam", 0, head);
    night->gameObject()->AddComponent<CameraFollow>()->source = gun;
    gun->fieldOfView = 20;
    gun->nearClipPlane = 0.1f;
    Step();
    EXPECT_EQ(night->fieldOfView, 20);
    EXPECT_EQ(night->nearClipPlane, 0.1f);

    // With the gun hidden the night camera becomes the active one, so it must keep receiving the
    // zoom from a source that is not shown.
    gun->gameObject()->SetActive(false);  // hidden, it still zooms
    gun->fieldOfView = 35;
    Step();
    EXPECT_EQ(night->fieldOfView, 35);
}

TEST_F(RenderTest, APoseFollowerKeepsItsPlaceInTheTargetsSpaceWhateverItsParent) {
    GameObject* body = GameObject::Create("PlayerMain");
    GameObject* head = GameObject::Create("head", body);
    head->transform.localPosition = {0, 0.5f, 0};
    // The rifle's parent is a sibling of the head, so it inherits the body's movement but none of
    // the head's; only the follower can supply that.
    GameObject* rifle = GameObject::Create("my_gun", GameObject::Create("player", body));
    auto* follow = rifle->AddComponent<PoseFollow>();
    follow->target = head;
    follow->offset = {0.2f, -0.2f, 0.5f};
    Step();
    auto near = [](const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; };
    // Nothing is rotated yet, so the offset simply adds to the head's position: 0.5 - 0.2 = 0.3 in
    // height.
    EXPECT_TRUE(near(rifle->transform.Position(), {0.2f, 0.3f, 0.5f}));

    body->transform.localPosition = {10, 0, 0};
    head->transform.localRotation = Transform::Euler({-90, 0, 0});  // looking straight up
    Step();
    // The offset turns with the head: (0.2, -0.2, 0.5) becomes (0.2, 0.5, 0.2), which puts the
    // rifle at about (10.2, 1, 0.2).
    const glm::vec3 expected =
        head->transform.Position() + head->transform.Rotation() * follow->offset;
    EXPECT_TRUE(near(rifle->transform.Position(), expected));
    EXPECT_TRUE(near(rifle->transform.Forward(), head->transform.Forward()));
}
