/*
 * Checks two cameras: one that orbits a focus under mouse drags, with limits and damping, and one
 * that circles its target at a steady rate. In the orbit tests, pointer positions go through Input
 * to CameraMouseInput, which changes the yaw and pitch of the OrbitCamera; the camera's transform
 * then turns towards them over the following frames. Yaw() and Pitch() therefore show at once
 * where the orbit stands, while the transform lags behind, and tests that need the settled pose
 * wait with RunFor. Angles are compared on the circle and rotations by the angle between them, so
 * the same turn written in two ways counts as equal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "gameplay/CameraMouseInput.h"
#include "gameplay/FocusPoint.h"
#include "gameplay/OrbitCamera.h"
#include "gameplay/cam_rotate_arround.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/services/Input.h"
#include "platform/services/Screen.h"
#include "support/WorldFixture.h"

namespace {

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Shortest angle between two rotations, in degrees.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, so the absolute value picks the shorter
    // angle. Rounding can lift the product of two unit quaternions just above 1, where acos
    // returns NaN, and min prevents that. The result is doubled because the product gives half the
    // angle: about 0.707 is 45 degrees, which means 90 between the rotations.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same angle on a circle, so 359.9 and 0 compare equal.
void ExpectDegrees(float actual, float expected, float tolerance = 1e-2f) {
    // Values a full turn or more apart are first brought below 360, so -30 and 330 differ by 0.
    // Then the shorter way round is taken: 350 and 10 differ by 340, which counts as 20.
    float d = std::fmod(std::abs(actual - expected), 360.0f);
    EXPECT_LT(std::min(d, 360.0f - d), tolerance) << actual << " vs " << expected;
}

// ------------------------------------------------------------------ orbit camera

// A focus at the origin and a camera with mouse input orbiting it.
class OrbitCameraTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        focusObject = GameObject::Create("focus");
        focus = focusObject->AddComponent<FocusPoint>();
        camera = GameObject::Create("camera");
        cam = camera->AddComponent<OrbitCamera>();
        cam->Target(focus);
        mouse = camera->AddComponent<CameraMouseInput>();
        mouse->_cam = cam;
        // Placed before the first frame, so that the input component and the fixture's pointer
        // agree on the position from which the first drag starts.
        Input::SetMousePosition(pointer);
        Step();
    }

    // Drags the pointer by this many pixels, spread over a few frames.
    void Drag(glm::vec2 pixels, int frames = 4) {
        // The press gets a frame of its own before the pointer moves, and the release comes after
        // the last move, so the whole path is covered with the button held. The pointer field
        // keeps its value between calls, and each drag starts where the last one ended.
        Input::SetMouseButton(0, true);
        Step();
        for (int i = 0; i < frames; ++i) {
            pointer += pixels / static_cast<float>(frames);
            Input::SetMousePosition(pointer);
            Step();
        }
        Input::SetMouseButton(0, false);
        Step();
    }
    // A drag as long as the screen is high makes 360 degrees, so at a height of 720 a turn of 90
    // takes 180 pixels. The height is read at each call and follows a change made by a test.
    static float Pixels(float degrees) { return degrees * Screen::height / 360.0f; }

    GameObject* focusObject = nullptr;
    FocusPoint* focus = nullptr;
    GameObject* camera = nullptr;
    OrbitCamera* cam = nullptr;
    CameraMouseInput* mouse = nullptr;
    glm::vec2 pointer{400.0f, 300.0f};
};

TEST_F(OrbitCameraTest, DragsStopOnTheLimitsAroundTheTargetsHeadingAndPitch) {
    // In targetEuler x is the pitch and y the heading, and each limit is the distance allowed to
    // either side of them. The drags are relative turns, while the last two values are absolute
    // angles.
    struct Case {
        const char* name;
        glm::vec3 targetEuler;
        float yawLimit, pitchLimit;
        float yawDrag, pitchDrag;  // degrees
        float yaw, pitch;          // where the orbit ends
    };
    // From heading 350 a limit of 45 allows a yaw up to 395, so a drag of 90 stops at 35. From
    // pitch 20 the same limit reaches down to -25, so a drag of -90 ends there, written as 335.
    const Case cases[] = {
        {"yaw 90 past a 45 limit", {0, 0, 0}, 45, 45, 90, 0, 45, 0},
        {"yaw 135 the other way", {0, 0, 0}, 45, 45, -135, 0, 315, 0},
        {"yaw inside the limit is kept", {0, 0, 0}, 45, 45, 30, 0, 30, 0},
        {"yaw across north from heading 350", {0, 350, 0}, 45, 45, 90, 0, 35, 0},
        {"yaw around a turned target", {0, 120, 0}, 45, 45, 200, 0, 165, 0},
        {"pitch 90 past a 45 limit", {0, 0, 0}, 45, 45, 0, 90, 0, 45},
        {"pitch down past a tilted target", {20, 0, 0}, 45, 45, 0, -90, 0, 335},
        {"both at once, narrow limits", {0, 0, 0}, 10, 20, 60, -60, 10, 340},
        {"zero limit pins to the target", {10, 30, 0}, 0, 0, 25, 25, 30, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One rig serves all cases, so the target, the limits and the orbit are set again before
        // each drag; otherwise a case would start from the end of the one before.
        focusObject->transform.SetEulerAngles(c.targetEuler);
        focus->_yawLimit = c.yawLimit;
        focus->_pitchLimit = c.pitchLimit;
        // Start on the target's heading; the orbit pitches up when the pointer moves down.
        cam->Yaw(c.targetEuler.y);
        cam->Pitch(c.targetEuler.x);
        Drag({Pixels(c.yawDrag), -Pixels(c.pitchDrag)});
        ExpectDegrees(cam->Yaw(), c.yaw);
        ExpectDegrees(cam->Pitch(), c.pitch);
    }
}

TEST_F(OrbitCameraTest, FullScreenHeightDragTurnsAFullCircleAndTheCameraKeepsUp) {
    Screen::height = 1000;  // the turn follows the screen, not a fixed pixel count
    // 180 degrees to either side cover the whole circle, so the limit stops none of the turns
    // below.
    focus->_yawLimit = 180;
    Input::SetMouseButton(0, true);
    Step();
    // Each move of 250 pixels on a height of 1000 is a quarter turn, and the fourth one comes back
    // to 0.
    const float expected[] = {90, 180, 270, 0};
    for (float yaw : expected) {
        pointer.x += 250.0f;
        Input::SetMousePosition(pointer);
        Step();
        ExpectDegrees(cam->Yaw(), yaw);
        // A turn past 360 flips the quaternion's sign; the follow must not break on it.
        glm::vec3 p = camera->transform.Position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        // The focus is at the origin, so the length of the position is the orbit distance. It must
        // be 5 in each frame, even while the rotation is still catching up.
        EXPECT_NEAR(glm::length(p), 5.0f, 1e-3f);
    }
    Input::SetMouseButton(0, false);
    // Ten seconds let the damping run out. The orbit ended at yaw 0, so the settled rotation is
    // the identity, written with w first.
    RunFor(10);
    EXPECT_LT(DegreesBetween(camera->transform.Rotation(), glm::quat(1, 0, 0, 0)), 0.1f);
}

TEST_F(OrbitCameraTest, TurnsTheShortWayRound) {
    focus->_yawLimit = 180;
    // Pairs where the two rotations sit in opposite quaternion hemispheres, too.
    const float turns[][2] = {{0, 330}, {0, 200}, {300, 20}, {170, 190}};
    for (auto [from, to] : turns) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        cam->Yaw(from);
        // The camera has to settle on the first angle before the second is set, or its path would
        // not begin at rotation a.
        RunFor(10);
        cam->Yaw(to);
        const glm::quat a = Transform::Euler({0, from, 0}), b = Transform::Euler({0, to, 0});
        for (int i = 0; i < 20; ++i) {
            Step();
            // The long way from 0 to 330 would fail here: at 90 degrees the angles to the two ends
            // are 90 and 120, which add up to 210 and not to 30.
            glm::quat now = camera->transform.Rotation();
            // On the short arc, the angles to both ends add up to the angle between them.
            EXPECT_NEAR(DegreesBetween(now, a) + DegreesBetween(now, b), DegreesBetween(a, b),
                        0.05f);
        }
    }
}

TEST_F(OrbitCameraTest, PointerMovesWithoutTheButtonDoNotTurnNorJumpTheNextDrag) {
    // These frames run with the button up, so the jump from x 400 to 900 must be passed over. Kept
    // as movement, it would turn the camera now or be added to the 20 degrees of the drag below.
    Input::SetMousePosition({900.0f, 50.0f});  // far from where the input was created
    Step(2);
    ExpectDegrees(cam->Yaw(), 0);
    // The mouse was moved without Drag, so the field has to be brought into line. Otherwise the
    // drag would begin with a jump back to the old position.
    pointer = {900.0f, 50.0f};
    Drag({Pixels(20), 0});
    ExpectDegrees(cam->Yaw(), 20);
    ExpectDegrees(cam->Pitch(), 0);
}

TEST_F(OrbitCameraTest, SettlesAtDistanceBehindTheOrbitWithDampingAndFollowsTheTarget) {
    focusObject->transform.SetPosition({1, 2, 3});
    camera->transform.SetPosition({7, 7, 7});
    cam->Yaw(40);
    cam->Pitch(10);
    const glm::quat wanted = Transform::Euler({10, 40, 0});
    const float start = DegreesBetween(camera->transform.Rotation(), wanted);

    Step();
    // One frame turns by about frame time x damping of the way, not all of it.
    float left = DegreesBetween(camera->transform.Rotation(), wanted);
    // Between 90 and 99 percent of the turn must be left, which means that one frame covers
    // between 1 and 10 percent of it.
    EXPECT_GT(left, start * 0.9f);
    EXPECT_LT(left, start * 0.99f);
    // Only the angle is damped. The camera started at (7, 7, 7), yet after one frame it is already
    // 5 units from the target.
    EXPECT_NEAR(glm::distance(camera->transform.Position(), glm::vec3(1, 2, 3)), 5.0f, 1e-3f);

    RunFor(5);
    // At rest the camera is 5 units back along its own view axis: the local offset (0, 0, -5),
    // turned by the wanted rotation and added to the target's position.
    glm::vec3 behind = glm::vec3(1, 2, 3) + wanted * glm::vec3(0, 0, -5);
    EXPECT_LT(DegreesBetween(camera->transform.Rotation(), wanted), 0.05f);
    ExpectNear(camera->transform.Position(), behind, 5e-3f);
    ExpectNear(cam->_targetPosition, behind);

    focusObject->transform.SetPosition({1, 2, 13});  // the camera follows in the same frame
    Step();
    ExpectNear(camera->transform.Position(), behind + glm::vec3(0, 0, 10), 5e-3f);

    // Damping runs on game time: frozen, the camera holds its angle.
    Time::timeScale = 0;
    glm::quat before = camera->transform.Rotation();
    cam->Yaw(-30);
    Step(30);
    EXPECT_LT(DegreesBetween(camera->transform.Rotation(), before), 1e-3f);
}

TEST_F(OrbitCameraTest, StartsFromTheCamerasOwnAnglesAndReadsTrueAxisAngles) {
    GameObject* placed = GameObject::Create("placed");
    placed->transform.SetEulerAngles({20, 70, 0});
    auto* orbit = placed->AddComponent<OrbitCamera>();
    // No frame has run since the component was added, so the angles must come from the transform
    // without waiting for an update.
    ExpectDegrees(orbit->Yaw(), 70);
    ExpectDegrees(orbit->Pitch(), 20);

    // Past 90 degrees an Euler read-back would fold the pitch (120 reads as 60).
    orbit->Pitch(120);
    ExpectDegrees(orbit->Pitch(), 120);
    orbit->Yaw(-30);
    ExpectDegrees(orbit->Yaw(), 330);
}

TEST_F(OrbitCameraTest, MissingOrDestroyedReferencesLeaveTheCameraAlone) {
    camera->transform.SetPosition({3, 0, 0});
    cam->Target(nullptr);
    Drag({Pixels(90), Pixels(90)});
    ExpectNear(camera->transform.Position(), {3, 0, 0});
    ExpectDegrees(cam->Yaw(), 90);  // nothing to limit against, but the orbit is kept

    cam->Target(focus);
    GameObject::Destroy(focusObject);
    Step();  // destroyed at the end of this frame
    EXPECT_EQ(cam->Target(), nullptr);
    // Recorded after the frame in which the focus was destroyed, because the camera could still
    // follow it during that frame.
    glm::vec3 left = camera->transform.Position();
    Drag({Pixels(10), 0});
    ExpectNear(camera->transform.Position(), left);

    // This input component sits on an object of its own, so it outlives the camera it refers to
    // and still receives the drag.
    GameObject* other = GameObject::Create("other");
    auto* lonely = other->AddComponent<CameraMouseInput>();
    lonely->_cam = cam;
    GameObject::Destroy(camera);
    Step();
    Drag({Pixels(10), 0});  // its camera is gone: no crash
}

TEST_F(OrbitCameraTest, ACopiedRigOrbitsItsOwnFocus) {
    GameObject* rig = GameObject::CreateTemplate("rig");
    GameObject* f = GameObject::Create("focus", rig);
    GameObject* c = GameObject::Create("camera", rig);
    auto* orbit = c->AddComponent<OrbitCamera>();
    orbit->Target(f->AddComponent<FocusPoint>());
    c->AddComponent<CameraMouseInput>()->_cam = orbit;

    // References between parts of the rig must point to the matching parts of the copy. If they
    // kept pointing into the template, the copied camera would orbit the template's focus and the
    // copied input would turn the template's camera.
    GameObject* copy = GameObject::Instantiate(*rig);
    auto* copiedOrbit = copy->FindChild("camera")->GetComponent<OrbitCamera>();
    EXPECT_EQ(copiedOrbit->Target(), copy->FindChild("focus")->GetComponent<FocusPoint>());
    EXPECT_EQ(copy->FindChild("camera")->GetComponent<CameraMouseInput>()->_cam, copiedOrbit);
}

// ------------------------------------------------------------------ circling camera

class CircleCameraTest : public WorldFixture {};

TEST_F(CircleCameraTest, TurnsValueDegreesPerRealSecondEvenWhilePaused) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        Time::timeScale = scale;
        GameObject* animal = GameObject::Create("animal");
        animal->transform.SetPosition({2, 0, 1});
        GameObject* view = GameObject::Create("view");
        const glm::vec3 offset{0, 1, -5};
        view->transform.SetPosition(animal->transform.Position() + offset);
        view->transform.LookAt(animal->transform);
        const glm::quat facing = view->transform.Rotation();
        auto* circle = view->AddComponent<cam_rotate_arround>();
        circle->value = 30;
        circle->target = animal;

        RunFor(1.0);
        // 30 degrees per second for one second make a turn of 30 about the vertical axis through
        // the target. The same turn is applied to the starting offset and to the starting
        // rotation, so the camera keeps its height and distance and still faces the target.
        glm::quat turn = glm::angleAxis(glm::radians(30.0f), kUp);
        ExpectNear(view->transform.Position(), animal->transform.Position() + turn * offset);
        EXPECT_NEAR(glm::distance(view->transform.Position(), animal->transform.Position()),
                    glm::length(offset), 1e-3f);
        EXPECT_LT(DegreesBetween(view->transform.Rotation(), turn * facing), 0.05f);

        // Both objects go before the next pass, which then starts without a circling camera from
        // this one.
        GameObject::Destroy(animal);
        GameObject::Destroy(view);
        Step();
    }
}

TEST_F(CircleCameraTest, StandsStillWithoutATarget) {
    GameObject* animal = GameObject::Create("animal");
    GameObject* view = GameObject::Create("view");
    view->transform.SetPosition({0, 0, -5});
    auto* circle = view->AddComponent<cam_rotate_arround>();
    circle->value = 30;
    // With value at 30 the camera would turn if it could, so the missing target is what holds it
    // still.
    Step(10);
    ExpectNear(view->transform.Position(), {0, 0, -5});

    circle->target = animal;
    GameObject::Destroy(animal);
    Step();  // destroyed at the end of this frame
    // Read after the frame in which the target was destroyed, since the camera could still turn
    // during that frame.
    glm::vec3 left = view->transform.Position();
    Step(10);
    ExpectNear(view->transform.Position(), left);
}

}  // namespace
