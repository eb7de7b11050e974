// The jeep and the rifle as models: the safari jeep's wheels roll with the
// ground it covers and stand with it, its front wheels steer into the turns;
// the showroom shows each vehicle as the jeep in its own colour; the gun shop
// shows each gun in its look; assets/models.json is checked entry by entry.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "frontend/PlayerSelection.h"
#include "frontend/gun_new_selection.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "scenes/LevelContent.h"
#include "scenes/ModelContent.h"
#include "scenes/ShopContent.h"
#include "state/SceneNames.h"
#include "state/Selection.h"
#include "support/ContentFiles.h"
#include "support/SceneFixture.h"
#include "world/WheelSpin.h"

namespace {

// Colour and Shipped give one colour from two sides: the material the running game has registered
// under a name, and the entry of that name in the loaded models.json. The tests compare the two,
// so a colour the game did not take from the file shows up as a difference.
class VehicleModels : public SceneFixture {
  protected:
    static glm::vec3 Colour(const std::string& material) {
        return glm::vec3(Materials::Find(material).color);
    }
    static glm::vec3 Shipped(const ModelContent& models, const std::string& name) {
        for (const auto& m : models.materials)
            if (m.name == name) return glm::vec3(m.material.color);
        // ADD_FAILURE marks the test as failed but does not leave the function, and FAIL or ASSERT
        // cannot be used where a value is returned, so a colour still has to follow.
        ADD_FAILURE() << "no material " << name;
        return {};
    }
};

TEST_F(VehicleModels, TheJeepsWheelsRollWhileItDrivesSteerInTurnsAndStandWithIt) {
    Play(Selection::kSafari, Selection::kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    GameObject* jeep = GameObject::Find("jeep");
    ASSERT_NE(jeep, nullptr);
    auto* spin = jeep->GetComponent<WheelSpin>();
    ASSERT_NE(spin, nullptr);
    ASSERT_EQ(spin->wheels.size(), 4u);

    // Frame by frame: the roll is the way covered over the radius.
    float mostSteer = 0;
    // 1200 steps, which must be enough for the jeep to reach a bend: the steering check after the
    // loop depends on it.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        // Place and roll are both read before the step, so that the two differences below cover
        // the same frame.
        const glm::vec3 from = jeep->transform.Position();
        const float rolled = spin->rolled;
        Step();
        // The signed way along the heading the jeep has after the step: sideways drift counts for
        // nothing, and reversing gives a negative roll.
        const float along = glm::dot(jeep->transform.Position() - from, jeep->transform.Forward());
        // The remainder folds the difference into -180 to 180, so an angle that starts again at a
        // full turn does not matter: from 355 to 5 the difference is -350 and the remainder 10.
        // This holds only while a wheel rolls less than half a turn in a frame.
        const float turned = std::remainder(spin->rolled - rolled, 360.0f);
        // Way over radius is an angle in radians: 0.1 covered on a radius of 0.4 is 0.25, about
        // 14.3 degrees.
        EXPECT_NEAR(turned, glm::degrees(along / spin->radius), 0.05f) << frame;
        mostSteer = std::max(mostSteer, std::abs(spin->steer));
    }
    // A jeep that stood still would pass each check in the loop with zero against zero, so some
    // roll is asked for here.
    EXPECT_GT(std::abs(spin->rolled), 0.0f);
    EXPECT_GT(mostSteer, 3.0f);  // the trail bends
    EXPECT_LE(mostSteer, spin->mostSteer);
    // A wheel has one node for the steering and another for the roll, so each rotation can be
    // checked alone. The roll angle is shared by all the wheels; those that do not steer keep the
    // identity, which glm::quat takes with w first.
    for (const WheelSpin::Wheel& w : spin->wheels) {
        EXPECT_EQ(w.spin->transform.localRotation, Transform::Euler({spin->rolled, 0, 0}));
        if (!w.steers) {
            EXPECT_EQ(w.steer->transform.localRotation, glm::quat(1, 0, 0, 0));
        }
    }

    // Paused, the jeep and its wheels stand.
    ASSERT_EQ(Run("click PauseGame\n"), "");
    // Compared exactly below: the roll of even one frame during the pause would show.
    const float rolled = spin->rolled;
    RunFor(2);
    EXPECT_EQ(spin->rolled, rolled);
}

TEST_F(VehicleModels, TheShowroomShowsEachVehicleAsTheJeepInItsOwnColourStanding) {
    const ShopContent shop = ShopContent::Load(AssetPath("shop.json"));
    const ModelContent models = ModelContent::Load(AssetPath("models.json"));
    SceneManager::LoadScene("Vehicle selection");
    ASSERT_EQ(Run("frames 2\n"), "");
    auto* room = GameObject::FindObjectOfType<PlayerSelection>();
    ASSERT_NE(room, nullptr);
    // Stops the test on a mismatch, because k indexes both lists in the loop.
    ASSERT_EQ(room->Players.size(), shop.vehicles.size());
    for (size_t k = 0; k < shop.vehicles.size(); ++k) {
        GameObject* vehicle = room->Players[k].Get();
        const std::string& name = shop.vehicles[k].name;
        SCOPED_TRACE(name);
        for (const char* part : {"body", "bonnet", "windscreen", "roll_bar_top", "spare_wheel",
                                 "seat_left", "wheel_1/spin/tyre", "wheel_4/spin/hub"})
            EXPECT_NE(vehicle->FindChild(part), nullptr) << part;
        // A vehicle's name in shop.json is also the name of its material, so one string leads to
        // the drawn material and to its colour in models.json.
        EXPECT_EQ(vehicle->FindChild("body")->GetComponent<Renderer>()->DrawnMaterial(), name);
        EXPECT_EQ(Colour(name), Shipped(models, name));
    }
    RunFor(1);
    for (const auto& vehicle : room->Players)
        EXPECT_EQ(vehicle->GetComponent<WheelSpin>()->rolled, 0);
}

TEST_F(VehicleModels, TheGunShopShowsEachGunInItsLook) {
    const ModelContent models = ModelContent::Load(AssetPath("models.json"));
    world().LoadNow(Scenes::kGunSelection);
    Step();
    auto* shop = GameObject::FindObjectOfType<gun_new_selection>();
    ASSERT_NE(shop, nullptr);
    // GetChild(k) below relies on this count, so a wrong one ends the test.
    ASSERT_EQ(shop->rikssha_modles->childCount(), ShopContent::kGuns);
    for (size_t k = 0; k < ShopContent::kGuns; ++k) {
        const std::string look = "gun_" + std::to_string(k);
        SCOPED_TRACE(look);
        GameObject* gun = shop->rikssha_modles->GetChild(k);
        // The rifle's body is drawn by the gun object itself and not by a child, which is why the
        // loop over the parts skips it.
        EXPECT_EQ(gun->GetComponent<Renderer>()->DrawnMaterial(), look);
        EXPECT_EQ(Colour(look), Shipped(models, look));
        for (const ModelContent::Part& part : models.rifle.parts) {
            if (part.name == "body") continue;
            GameObject* o = gun->FindChild(part.name);
            ASSERT_NE(o, nullptr) << part.name;
            // A part marked kLook changes with the gun, so on gun 2 it is drawn in gun_2; any
            // other part keeps the material the file names, the same on every gun.
            EXPECT_EQ(o->GetComponent<Renderer>()->DrawnMaterial(),
                      part.material == ModelContent::kLook ? look : part.material)
                << part.name;
        }
    }
    // The loop above accepts whatever parts the file lists, even a shorter list; these are the
    // ones the rifle may not lose.
    for (const char* part : {"stock", "grip", "trigger_guard", "barrel", "scope", "lens_front"})
        EXPECT_NE(shop->rikssha_modles->GetChild(0)->FindChild(part), nullptr) << part;
}

using nlohmann::json;

TEST_F(ContentFiles, TheModelsFileRefusesEachBadEntryOnItsOwnLine) {
    // The first case does no damage and expects no message, which shows that the later messages
    // come from the damage. Indices follow the order of models.json: erase(15) must hit gun_2, so
    // moving materials or parts in the file means changing the cases too.
    const std::vector<std::pair<Damage, std::string>> cases = {
        {[](json&) {}, ""},
        {[](json& j) { j["materials"].erase(15); }, "materials: has no \"gun_2\""},
        {[](json& j) { j["materials"][1]["name"] = "jeep_body"; },
         "materials[1].name: \"jeep_body\" is used twice"},
        {[](json& j) { j["materials"][0]["name"] = "paint"; },
         "materials[0].name: must be a name other than \"paint\" and \"look\""},
        {[](json& j) { j["jeep"]["parts"][0]["material"] = "chrom"; },
         "jeep.parts[0].material: \"chrom\" is neither \"paint\" nor one of the file's materials"},
        {[](json& j) { j["rifle"]["parts"][3]["material"] = "paint"; },
         "rifle.parts[3].material: \"paint\" is neither \"look\" nor one of the file's materials"},
        {[](json& j) { j["jeep"]["parts"][2]["shape"] = "pyramid"; },
         "jeep.parts[2].shape: \"pyramid\" is none of box, sphere, capsule, cylinder, cone"},
        {[](json& j) { j["jeep"]["parts"][3]["name"] = "body"; },
         "jeep.parts[3].name: \"body\" is used twice"},
        {[](json& j) {
             auto& parts = j["jeep"]["parts"];
             // Found by name, so the case survives a new order of the parts. The part is renamed
             // rather than erased, and the missing name is reported against the whole list, as no
             // single entry is at fault.
             for (auto& p : parts)
                 if (p["name"] == "windscreen") p["name"] = "glass_front";
         },
         "jeep.parts: has no \"windscreen\""},
        {[](json& j) { std::swap(j["rifle"]["parts"][0], j["rifle"]["parts"][2]); },
         "rifle.parts[0]: must be the \"body\", in the \"look\""},
        {[](json& j) { j["rifle"]["parts"][1]["material"] = "gun_metal"; },
         "rifle.parts[1]: must be in the \"look\": the game dresses it with the body"},
    };
    for (const auto& [damage, expected] : cases)
        EXPECT_EQ(ErrorOf<ModelContent>("models.json", damage), expected);

    // Numbers out of their range are refused at their entry.
    const std::vector<std::pair<Damage, std::string>> ranges = {
        {[](json& j) { j["materials"][0]["colour"][1] = 1.5; }, "materials[0].colour[1]: "},
        {[](json& j) { j["jeep"]["parts"][0]["size"][2] = -1; }, "jeep.parts[0].size[2]: "},
        {[](json& j) {
             // A position of two numbers is refused at the list itself, with no index, unlike a
             // single number out of range.
             j["jeep"]["parts"][0]["at"] = json::array({0, 1});
         },
         "jeep.parts[0].at: "},
        {[](json& j) { j["jeep"]["wheels"]["diameter"] = 0; }, "jeep.wheels.diameter: "},
        {[](json& j) { j["jeep"]["wheels"]["at"] = json::array(); }, "jeep.wheels.at: "},
        {[](json& j) { j["rifle"].erase("shop_scale"); }, "rifle.shop_scale: "},
    };
    for (const auto& [damage, prefix] : ranges) {
        const std::string message = ErrorOf<ModelContent>("models.json", damage);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the prefix. The wording after it is left open.
        EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
    }
}

}  // namespace
