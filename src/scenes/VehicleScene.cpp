/*
 * Builds the vehicle showroom out of the shop's content: a row of box-and-cylinder vehicles, a
 * camera that carries the selection component, and the canvas controls bound to that component.
 * BuildShowroom fills the component's lists and references as it creates the objects, so it can be
 * placed inside another scene at any position. BuildVehicleScene wraps it as a scene of its own,
 * after loading the content and defining the materials.
 */
#include "scenes/VehicleScene.h"

#include <functional>
#include <string>
#include <vector>

#include "frontend/PlayerSelection.h"
#include "frontend/PriceWarning.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "scenes/Ground.h"
#include "scenes/LevelContent.h"
#include "scenes/Looks.h"
#include "scenes/SceneKit.h"
#include "state/Preferences.h"

using namespace SceneKit;

namespace {

constexpr float kSpacing = 12.0f;  // between two vehicles along x

// A vehicle on show, its length along +z, its wheels on the ground: the body
// in the vehicle's own colour on its object, the cabin in the same colour.
void DressVehicle(GameObject* vehicle, const std::string& material) {
    // The body spans y 0.5 to 1.3, and the cabin starts at 1.295, a slight overlap that leaves no
    // gap between them.
    Renderer* body =
        Looks::Dress(vehicle, MeshShape::Box, {2.0f, 0.8f, 4.2f}, material, {0, 0.9f, 0});
    Looks::Shape("cabin", vehicle, MeshShape::Box, {1.8f, 0.75f, 2.0f}, material, {0, 1.67f, -0.5f})
        ->follow = body;
    // The cabin's front face is at z 0.5 (centre -0.5, half length 1.0). The glass spans 0.50 to
    // 0.54, so it lies on that face instead of inside the cabin.
    Looks::Shape("windscreen", vehicle, MeshShape::Box, {1.7f, 0.6f, 0.04f}, "glass",
                 {0, 1.67f, 0.52f});
    int n = 0;
    for (float z : {-1.35f, 1.35f})
        for (float x : {-1.05f, 1.05f}) {
            // Height 0.4 is half the 0.8 diameter, which puts the tyre's lowest point at y 0.
            // Numbering runs along x first, so wheels 1 and 2 are at the back and 3 and 4 at the
            // front.
            Renderer* wheel =
                Looks::Shape("wheel_" + std::to_string(++n), vehicle, MeshShape::Cylinder,
                             {0.8f, 0.35f, 0.8f}, "tyre", {x, 0.4f, z});
            wheel->transform().localRotation = Transform::Euler({0, 0, 90});  // axle along x
        }
}

}  // namespace

PlayerSelection* BuildShowroom(GameObject* camera, GameObject* parent, GameObject* canvas,
                               glm::vec3 at, const ShopContent& shop) {
    const std::vector<ShopContent::Vehicle>& vehicles = shop.vehicles;
    GameObject* ground = MakeGround(200, "ground");
    if (parent) ground->SetParent(parent);
    // Added to the position rather than assigned, so an offset set by MakeGround is kept.
    ground->transform.localPosition += at;

    // The camera glides behind the vehicle on show; the vehicles face away from it.
    camera->AddComponent<Camera>();
    auto* showroom = camera->AddComponent<PlayerSelection>();
    showroom->cameraOffset = {0, 3, 0};
    // The offset must be set before this line, which reads it. With `at` at the origin the camera
    // starts at (0, 3, -15), right behind vehicle 0.
    camera->transform.localPosition = at + glm::vec3(0, 0, -15) + showroom->cameraOffset;

    GameObject* players = Node("Players", parent);
    GameObject* specs = Node("specs", canvas);
    for (size_t k = 0; k < vehicles.size(); ++k) {
        GameObject* vehicle = Node(vehicles[k].name, players);
        // Vehicle 0 stands on `at` itself, and vehicle 2 is 24 units further along x.
        vehicle->transform.localPosition = at + glm::vec3(kSpacing * static_cast<float>(k), 0, 0);
        // The name doubles as the material's name, so a new vehicle in the content also needs a
        // material defined under that name.
        DressVehicle(vehicle, vehicles[k].name);
        // Players, prices and specs are parallel lists: index k must mean the same vehicle in all
        // three, so each pass adds exactly one entry to each.
        showroom->Players.push_back(vehicle);
        showroom->prices.push_back(vehicles[k].price);
        GameObject* panel =
            Panel("specs_" + std::to_string(k), specs, {860, 100, 380, 110}, k == 0);
        Label("specs_text", panel, vehicles[k].specification, {875, 110, 350, 90});
        showroom->specs.push_back(panel);
    }

    // The price beside the balance it is paid from: the vehicle shop's own
    // credit, which only this screen changes, named so it is not taken for coins.
    Panel("price_badge", canvas, {640, 20, 200, 50}, true);
    showroom->price = Label("price", canvas, "", {640, 20, 200, 50});
    Label("balance_caption", canvas, shop.showroom.balanceCaption, {850, 20, 200, 50})->alignment =
        Text::Alignment::Right;
    showroom->totalEarning = Label("totalEarning", canvas, "0", {1060, 20, 200, 50});
    showroom->totalEarning->alignment = Text::Alignment::Left;
    auto* warning = camera->AddComponent<PriceWarning>();
    // Needs the price label made above; moved before it, the list would receive an unset
    // reference.
    warning->prices.push_back(showroom->price);
    // Reads the credit on each call, so a purchase made on this screen is taken into account.
    warning->balance = [] { return Preferences::Instance().Coins(); };

    GameObject* lock = Panel("lockImage", canvas, {610, 440, 60, 60}, false);
    lock->GetComponent<Image>()->sprite = "lock";
    showroom->lockImage = lock;
    showroom->leftButton = ButtonFor("LeftFun", canvas, "<", {40, 320, 100, 80},
                                     Bind(showroom, &PlayerSelection::LeftFun))
                               ->gameObject();
    showroom->RightButton = ButtonFor("RightFun", canvas, ">", {1140, 320, 100, 80},
                                      Bind(showroom, &PlayerSelection::RightFun))
                                ->gameObject();
    showroom->buyButton = ButtonFor("BuyButton", canvas, "Buy", {440, 600, 180, 64},
                                    Bind(showroom, &PlayerSelection::BuyButton))
                              ->gameObject();
    // The buy button and the lock both start hidden, which fits vehicle 0, the first one on show
    // and owned from the start.
    showroom->buyButton->SetActive(false);
    ButtonFor("SelectVehicle", canvas, "Select", {660, 600, 180, 64},
              Bind(showroom, &PlayerSelection::SelectVehicle));
    ButtonFor("BackButton", canvas, "Back", {20, 20, 160, 56},
              Bind(showroom, &PlayerSelection::BackButton));
    return showroom;
}

void BuildVehicleScene() {
    // Loaded before anything is built, so a bad file throws without leaving half a scene behind.
    const ShopContent shop = ShopContent::Load(AssetPath("shop.json"));
    Looks::DefineMaterials();
    Looks::SetShowroomLook();
    GameObject* view = Node("Main Camera");
    view->AddComponent<AudioListener>();
    BuildShowroom(view, nullptr, Node("Canvas"), {0, 0, 0}, shop);
}
