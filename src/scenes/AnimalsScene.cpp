#include "scenes/AnimalsScene.h"

#include <algorithm>
#include <vector>

#include "gameplay/CameraMouseInput.h"
#include "gameplay/FocusPoint.h"
#include "gameplay/OrbitCamera.h"
#include "gameplay/cam_rotate_arround.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/Screen.h"
#include "scenes/AnimalBodies.h"
#include "scenes/Ground.h"
#include "scenes/LevelContent.h"
#include "scenes/Looks.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneryContent.h"
#include "state/SceneNames.h"

using namespace SceneKit;

namespace {

// A body stands from its tail 0.9 behind its root to its snout 1.45 ahead,
// in body units (the parts of AnimalBodies), scaled with the kind.
constexpr float kTail = 0.9f;
constexpr float kSnout = 1.45f;

// The animals side by side along x, in profile to a camera looking along +z,
// the row centred on the display's origin. Returns the display root.
GameObject* BuildDisplay(const LevelContent& content, const SceneryContent::Showcase& lineUp) {
    GameObject* display = Node("animals");
    const size_t kinds = std::min(content.showcaseAnimals.size(), content.species.size());
    std::vector<GameObject*> bodies;
    float cursor = 0.0f;
    for (size_t k = 0; k < kinds; ++k) {
        const auto& species = content.species[k];
        // A line-up: the animals stand where they are put and never attack.
        GameObject* t =
            AnimalBodies::Template(content.showcaseAnimals[k], content.showcaseAnimals[k], species,
                                   nullptr, AnimalBodies::Behaviour::Stand);
        GameObject* body = GameObject::Instantiate(*t, display);
        const float scale = species.scale;
        cursor += kTail * scale;
        body->transform.localPosition = {cursor, 0.0f, 0.0f};
        body->transform.localRotation = Transform::Euler({0.0f, 90.0f, 0.0f});  // facing +x
        cursor += kSnout * scale + lineUp.gap;
        bodies.push_back(body);
    }
    const float middle = (cursor - lineUp.gap) / 2.0f;
    for (GameObject* body : bodies) body->transform.localPosition.x -= middle;
    return display;
}

}  // namespace

void BuildAnimalsScene() {
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));
    const SceneryContent::Showcase lineUp =
        SceneryContent::Load(AssetPath("scenery.json")).showcase;

    // Reached from the pause panel, which froze game time and the sound and
    // locked the pointer for aiming; here the pointer drags the camera.
    Time::timeScale = 1.0f;
    AudioListener::pause = false;
    Cursor::lockState = CursorLockMode::None;

    Looks::DefineMaterials();
    Looks::SetShowroomLook();
    MakeGround(200, "ground");
    BuildDisplay(content, lineUp);

    // The orbit's centre: the middle of the row at chest height, looking along
    // +z and a little down, so the camera swings in front of the row and never
    // below the ground.
    GameObject* centre = Node("_target");
    centre->transform.localPosition = {0, 1.5f, 0};
    centre->transform.SetEulerAngles({20, 0, 0});
    auto* focus = centre->AddComponent<FocusPoint>();
    focus->_yawLimit = 45.0f;
    focus->_pitchLimit = 20.0f;

    // The player's view: turned like the focus before the orbit reads its angles.
    GameObject* view = Node("_cam");
    view->transform.SetEulerAngles({20, 0, 0});
    // The one the pointer drags is the view; the circling one stands by.
    view->AddComponent<Camera>()->depth = 1;
    view->AddComponent<AudioListener>();
    auto* orbit = view->AddComponent<OrbitCamera>();
    orbit->_distance = lineUp.orbitDistance;
    orbit->Target(focus);
    view->transform.SetPosition(centre->transform.Position() +
                                view->transform.Rotation() * glm::vec3(0, 0, -orbit->_distance));
    view->AddComponent<CameraMouseInput>()->_cam = orbit;

    // A second view slowly circling the whole display, on real time.
    GameObject* circling = Node("cam_rotate_arround");
    circling->transform.SetPosition(centre->transform.Position() + glm::vec3(0, 6, -20));
    circling->transform.LookAt(centre->transform);
    circling->AddComponent<Camera>();
    auto* circle = circling->AddComponent<cam_rotate_arround>();
    circle->value = lineUp.circlingSpeed;
    circle->target = centre;

    GameObject* canvas = Node("Canvas");
    ButtonFor("back_btn", canvas, "Back", {20, 20, 160, 56},
              [] { SceneManager::LoadScene(Scenes::kGameplay); });
}
