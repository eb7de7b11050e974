/*
 * Plays from a paused hunt into the animal showcase and back, first in process and then through
 * the built executable. The fixture adds mouse drags measured in degrees of orbit, and the helpers
 * compare angles on a circle and test whether a point is in the camera's view. The tests take the
 * list of animals from levels.json, so a kind added there is checked without changes here. The
 * in-process tests must start a level before the pause panel can be clicked, and the fixture's
 * pointer must match the mouse before the first drag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/CameraMouseInput.h"
#include "gameplay/DamageManager.h"
#include "gameplay/FocusPoint.h"
#include "gameplay/LevelManager.h"
#include "gameplay/OrbitCamera.h"
#include "gameplay/cam_rotate_arround.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/Input.h"
#include "platform/services/Screen.h"
#include "scenes/LevelContent.h"
#include "state/SceneNames.h"
#include "support/Process.h"
#include "support/SceneFixture.h"

namespace {

// Same angle on a circle, so 359.9 and 0 compare equal.
void ExpectDegrees(float actual, float expected, float tolerance = 1e-2f) {
    // Whole turns drop out and the shorter way round is measured: 20 against 350 + 30 = 380 gives
    // 0, and 359.995 against 0 gives 0.005.
    float d = std::fmod(std::abs(actual - expected), 360.0f);
    EXPECT_LT(std::min(d, 360.0f - d), tolerance) << actual << " vs " << expected;
}

// Whether a world point is inside the camera's view on the reference screen.
bool InView(const Camera& camera, const glm::vec3& point) {
    const Transform& t = camera.transform();
    // Undoing the camera's rotation puts the offset on its own axes, with z as the depth in front
    // of it.
    const glm::vec3 local = glm::inverse(t.Rotation()) * (point - t.Position());
    // This must come before the ratios below: they use absolute values, so a point behind the
    // camera would otherwise pass as one in front.
    if (local.z <= camera.nearClipPlane) return false;
    // The field of view is vertical, so the width follows from the aspect ratio: 60 degrees gives
    // 0.577 up and, on a 16:9 screen, 1.026 to the side.
    const float up = std::tan(glm::radians(camera.fieldOfView) / 2.0f);
    const float side = up * static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
    return std::abs(local.y / local.z) < up && std::abs(local.x / local.z) < side;
}

class AnimalsScene : public SceneFixture {
  protected:
    // Drags with the primary button, spread over a few frames.
    void Drag(glm::vec2 pixels) {
        // The button goes down in a frame of its own, before the pointer moves, so the press and
        // the motion are separate input.
        Input::SetMouseButton(0, true);
        Step();
        for (int i = 0; i < 4; ++i) {
            // The position is kept between drags, so a second drag goes on from where the first
            // ended instead of jumping back.
            pointer += pixels / 4.0f;
            Input::SetMousePosition(pointer);
            Step();
        }
        Input::SetMouseButton(0, false);
        Step();
    }
    static float Pixels(float degrees) {
        // A drag as long as the screen is high counts as a full turn; at a height of 720, 30
        // degrees is 60 pixels.
        return degrees * static_cast<float>(Screen::height) / 360.0f;
    }

    glm::vec2 pointer{640.0f, 360.0f};
};

TEST_F(AnimalsScene, PausePanelOpensTheShowcaseWhoseCamerasWorkAndBackReturnsToTheHunt) {
    // Puts the mouse where the fixture believes it is, or the first drag would include a jump.
    Input::SetMousePosition(pointer);
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    ASSERT_EQ(Run("click PauseGame\nclick animasl_demo_scene\n"), "");
    ASSERT_EQ(SceneManager::GetActiveScene().name, Scenes::Animals);
    EXPECT_EQ(GameObject::FindObjectOfType<LevelManager>(true), nullptr);
    // The pause froze game time; the showcase runs it again, or the orbit could not move.
    EXPECT_EQ(Time::timeScale, 1.0f);

    GameObject* focusObject = GameObject::Find("_target");
    GameObject* view = GameObject::Find("_cam");
    ASSERT_NE(focusObject, nullptr);
    ASSERT_NE(view, nullptr);
    auto* focus = focusObject->GetComponent<FocusPoint>();
    auto* orbit = view->GetComponent<OrbitCamera>();
    auto* mouse = view->GetComponent<CameraMouseInput>();
    auto* circle = GameObject::Find("cam_rotate_arround")->GetComponent<cam_rotate_arround>();
    ASSERT_TRUE(focus && orbit && mouse && circle);
    EXPECT_EQ(orbit->Target(), focus);
    EXPECT_EQ(mouse->_cam.Get(), orbit);
    EXPECT_EQ(circle->target.Get(), focusObject);

    // Every showcase kind stands there as a body, in the player's view.
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));
    const Camera& camera = *view->GetComponent<Camera>();
    for (const auto& kind : content.showcaseAnimals) {
        SCOPED_TRACE(kind);
        GameObject* animal = GameObject::Find("animals/" + kind);
        ASSERT_NE(animal, nullptr);
        EXPECT_NE(animal->GetComponent<DamageManager>(), nullptr);
        GameObject* head = animal->FindChild("Head");
        ASSERT_NE(head, nullptr);
        // Layer 9 is the one the model tests cast their rays against, so a head elsewhere would
        // not be hit by them.
        EXPECT_EQ(head->layer, 9);
        EXPECT_TRUE(InView(camera, animal->transform.Position()));
        EXPECT_TRUE(InView(camera, head->transform.Position()));
    }

    // A drag turns the orbit and the camera follows round the focus; a drag
    // past the limit stops on it.
    const float yaw = orbit->Yaw();
    const glm::vec3 before = view->transform.Position();
    Drag({Pixels(30), 0});
    ExpectDegrees(orbit->Yaw(), yaw + 30);
    // The yaw is checked straight after the drag, but the camera gets three seconds to come round
    // before its position is.
    RunFor(3);
    EXPECT_GT(glm::distance(view->transform.Position(), before), 1.0f);
    EXPECT_NEAR(glm::distance(view->transform.Position(), focusObject->transform.Position()),
                orbit->_distance, 1e-2f);
    // Together the drags ask for 120 degrees, so this holds only while the limit is no more than
    // that and is counted from the starting yaw.
    Drag({Pixels(90), 0});
    ExpectDegrees(orbit->Yaw(), yaw + focus->YawLimit());

    // The circling view keeps turning around the focus.
    ASSERT_GT(circle->value, 0.0f);
    GameObject* circling = circle->gameObject();
    const glm::vec3 pivot = focusObject->transform.Position();
    const glm::vec3 from = circling->transform.Position() - pivot;
    // One second of running makes the angle turned equal to the value, which is thus in degrees
    // per second.
    RunFor(1);
    const glm::vec3 to = circling->transform.Position() - pivot;
    EXPECT_NEAR(glm::length(to), glm::length(from), 1e-3f);
    // Only the ground plane counts here. The arc cosine gives 0 to 180 without a sign, so either
    // direction passes and the value must stay below 180.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(glm::normalize(glm::vec2(from.x, from.z)),
                                                glm::normalize(glm::vec2(to.x, to.z))))),
                circle->value, 0.1f);

    ASSERT_EQ(Run("click back_btn\nframes 1\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kGameplay);
    // The showcase's camera being gone shows that its scene was replaced, not merely covered by
    // the level.
    EXPECT_EQ(GameObject::Find("_cam"), nullptr);
    EXPECT_TRUE(Shown("Instruction_Panel"));  // the level starts again
}

TEST_F(AnimalsScene, TheLineUpStandsWhereTheScenePutsIt) {
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel + std::string("click PauseGame\nclick animasl_demo_scene\n")), "");
    ASSERT_EQ(SceneManager::GetActiveScene().name, Scenes::Animals);
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));
    std::vector<std::pair<glm::vec3, glm::quat>> placed;
    for (const auto& kind : content.showcaseAnimals) {
        GameObject* animal = GameObject::Find("animals/" + kind);
        ASSERT_NE(animal, nullptr) << kind;
        placed.emplace_back(animal->transform.Position(), animal->transform.Rotation());
    }
    // Ten seconds give physics and animation time to shift an animal. The comparison after it is
    // exact, so even a tiny drift of the root fails.
    RunFor(10);
    for (size_t k = 0; k < placed.size(); ++k) {
        const Transform& now = GameObject::Find("animals/" + content.showcaseAnimals[k])->transform;
        EXPECT_EQ(now.Position(), placed[k].first) << content.showcaseAnimals[k];
        EXPECT_EQ(now.Rotation(), placed[k].second) << content.showcaseAnimals[k];
    }
}

// The line of out that begins with prefix, or "".
std::string LineOf(const std::string& out, const std::string& prefix) {
    // Only a match at the very start of a line counts, and the first such line wins.
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) return line;
    return "";
}

// The same road through the real executable, as QA would run it.
TEST_F(AnimalsScene, ScriptWalksFromThePausePanelToTheShowcaseAndBack) {
    const std::filesystem::path dir = MakeTempDir("hunt-animals");
    auto r = RunHuntBinary(
        {"--headless", "--play", "dino", "jungle", "1", "--data-dir", dir.string(), "--script",
         std::string(HUNT_SOURCE_DIR) + "/tests/scenarios/animals_showcase.hunt"});
    // Removed before the assertions, so a failing one leaves no directory behind.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));
    // The component list has to begin with DamageManager. A missing line comes back empty, in
    // which the search finds nothing, so an absent or inactive animal fails as well.
    for (const auto& kind : content.showcaseAnimals)
        EXPECT_NE(
            LineOf(r.out, "@ animals/" + kind + " active=1 ").find("components=DamageManager"),
            std::string::npos)
            << kind << "\n"
            << r.out;
    // The four components are matched as one string, so their order on the camera matters too.
    EXPECT_NE(LineOf(r.out, "@ _cam active=1 ")
                  .find("components=Camera,AudioListener,OrbitCamera,CameraMouseInput"),
              std::string::npos)
        << r.out;
    EXPECT_NE(LineOf(r.out, "@ Canvas/Instruction_Panel active=1"), "") << r.out;
}

}  // namespace
