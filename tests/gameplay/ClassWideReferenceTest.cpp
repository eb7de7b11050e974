#include <gtest/gtest.h>

#include "frontend/MainMenu.h"
#include "gameplay/AutoFire.h"
#include "gameplay/DamageManager.h"
#include "gameplay/FPSInputController.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/night_vission_shader_change.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"
#include "platform/services/Input.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Slider.h"
#include "state/Layers.h"
#include "state/PrefsKeys.h"
#include "support/WorldFixture.h"

namespace {

// The class-wide references of the gameplay scene keep the last HUD and aim
// registered after another scene has been loaded; what the game reads through
// them must then be nothing. A stale read is made visible by objects of the
// old HUD and aim that survive the load: its scope, footsteps and sensitivity
// slider, and the aim's Shootpoint (looking along +Z at an animal).
class ClassWideReference : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        SceneManager::SetBuildList({
            {0, "hunt", [this] { BuildHunt(); }},
            {1, "range", [this] { BuildRange(); }},
        });
    }

    // The scene that sees every reference: the player's input, an animal and a menu.
    void BuildCommon() {
        GameObject::Create("PlayerMain")->AddComponent<FPSInputController>();
        menu = GameObject::Create("MainMenu")->AddComponent<MainMenu>();

        animal = GameObject::Create("Deer");
        animal->layer = Layers::kAnimalLayer;
        animal->transform.localPosition = {0, 0, 10};
        animal->AddComponent<BoxCollider>()->size = glm::vec3(2);
        animal->AddComponent<DamageManager>()->hp = 100;
        skin = animal->AddComponent<Renderer>();
        skin->material = "skin";
        auto* look = animal->AddComponent<night_vission_shader_change>();
        look->shader_ = "skin";
        look->outline_ = "outline";
        look->object_to_change = skin;
        look->bar = GameObject::Create("bar", animal);
        look->bar->SetActive(false);
    }

    void BuildHunt() {
        BuildCommon();
        auto Survivor = [](const char* name) {
            GameObject* o = GameObject::Create(name);
            GameObject::DontDestroyOnLoad(o);
            return o;
        };
        scope = Survivor("scope");
        steps = Survivor("foot_step_sound");
        GameObject::Create("footsteps_jungle", steps)->SetActive(false);
        GameObject::Create("footsteps_snow", steps)->SetActive(false);
        sensitivity = Survivor("senstvit_slider")->AddComponent<Slider>();
        sensitivity->maxValue = 5;
        GameObject* shootpoint = Survivor("Shootpoint");

        auto* hud = GameObject::Create("Gameplay_Manager")->AddComponent<Gameplay_Manager>();
        hud->scope = scope;
        hud->foot_step_sound = steps;
        hud->senstvit_slider = sensitivity;
        GameObject::Create("AutoFire")->AddComponent<AutoFire>()->Shootpoint = shootpoint;
    }

    void BuildRange() { BuildCommon(); }

    // One frame of walking forward with the trigger held.
    void WalkAndFire() {
        Input::SetAxis("Vertical", 1);
        Input::SetButton("Fire1", true);
        Step();
        Input::SetAxis("Vertical", 0);
        Input::SetButton("Fire1", false);
    }

    MainMenu* menu = nullptr;
    GameObject* animal = nullptr;
    Renderer* skin = nullptr;
    GameObject* scope = nullptr;
    GameObject* steps = nullptr;
    Slider* sensitivity = nullptr;
};

TEST_F(ClassWideReference, AfterALoadTheOldScenesHudAndAimAreNotReached) {
    SceneManager::LoadScene("hunt");
    Step();
    Step();  // the animal's collider is in the world

    // While the HUD and the aim are in the scene, all three readers reach them.
    WalkAndFire();
    EXPECT_FALSE(scope->activeSelf());
    EXPECT_TRUE(steps->GetChild(0)->activeSelf());
    EXPECT_TRUE(animal->FindChild("bar")->activeSelf());
    EXPECT_EQ(skin->material, "outline");
    sensitivity->SetValue(4);
    menu->for_slider();
    EXPECT_EQ(PrefsStore::Current().Get(Keys::slider_value), 4.0f);

    scope->SetActive(true);
    steps->GetChild(0)->SetActive(false);
    SceneManager::LoadScene("range");
    Step();
    Step();
    // The references still hold the old scene's components, which are not present.
    ASSERT_TRUE(Gameplay_Manager::instance);
    ASSERT_TRUE(AutoFire::instance);
    EXPECT_EQ(Present(Gameplay_Manager::instance), nullptr);
    EXPECT_EQ(Present(AutoFire::instance), nullptr);

    WalkAndFire();
    EXPECT_TRUE(scope->activeSelf());
    EXPECT_FALSE(steps->GetChild(0)->activeSelf());
    EXPECT_FALSE(animal->FindChild("bar")->activeSelf());
    EXPECT_EQ(skin->material, "skin");
    sensitivity->SetValue(1);
    menu->for_slider();
    EXPECT_EQ(PrefsStore::Current().Get(Keys::slider_value), 4.0f);
}

}  // namespace
