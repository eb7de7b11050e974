#include "scenes/GunSelectionScene.h"

#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>
#include <string>
#include <utility>

#include "frontend/PriceWarning.h"
#include "frontend/gun_new_selection.h"
#include "gameplay/Gun.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/NumberText.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/store/PrefsStore.h"
#include "scenes/LevelContent.h"
#include "scenes/LinksContent.h"
#include "scenes/LoadingOverlay.h"
#include "scenes/Looks.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopContent.h"
#include "scenes/VehicleScene.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "world/jeep_positon_handler.h"

using namespace SceneKit;

namespace {

std::string GunMaterial(size_t k) {
    return "gun_" + std::to_string(k);
}

// A rifle in profile to the camera, muzzle to the right. Its body and its first
// child, the barrel, wear the gun's material; the scope is plain steel.
void DressGun(GameObject* gun, const std::string& material) {
    // The body is the receiver and fore-end; turned a little towards the camera.
    Renderer* body =
        Looks::Dress(gun, MeshShape::Box, {0.9f, 0.13f, 0.09f}, material, {0.15f, 0, 0});
    gun->transform.localRotation = Transform::Euler({0, -25, 4});
    const glm::quat alongX = Transform::Euler({0, 0, 90});  // the shapes stand along Y
    Renderer* barrel = Looks::Shape("barrel", gun, MeshShape::Cylinder, {0.04f, 0.7f, 0.04f},
                                    material, {0.95f, 0.03f, 0});
    barrel->transform().localRotation = alongX;
    Renderer* scope = Looks::Shape("scope", gun, MeshShape::Cylinder, {0.07f, 0.45f, 0.07f},
                                   "gun_metal", {0.1f, 0.14f, 0});
    scope->transform().localRotation = alongX;
    Looks::Shape("stock", gun, MeshShape::Box, {0.5f, 0.2f, 0.08f}, material, {-0.5f, -0.04f, 0})
        ->follow = body;
    Looks::Shape("grip", gun, MeshShape::Box, {0.08f, 0.2f, 0.07f}, material, {-0.18f, -0.14f, 0})
        ->follow = body;
}

// What every gun has alike, from the gun the hunt is given: the shop's text
// with its {placeholders} filled in.
std::string GunFacts(std::string text) {
    const Gun rifle;  // the hunt's rifle leaves these as the kit has them
    std::string zoom;
    const float view = std::tan(glm::radians(rifle.NormalFOV) / 2);
    for (float fov : rifle.ZoomFOVLists) {
        char power[16];
        std::snprintf(power, sizeof power, "%.1fx", view / std::tan(glm::radians(fov) / 2));
        zoom += (zoom.empty() ? "" : ", ") + std::string(power);
    }
    const std::pair<std::string, std::string> facts[] = {
        {"{rounds}", std::to_string(rifle.ClipSize + 1)},  // one more in the chamber
        {"{reload}", ShortestText(rifle.ReloadTime)},
        {"{zoom}", zoom},
    };
    for (const auto& [name, value] : facts)
        for (size_t at = text.find(name); at != std::string::npos;
             at = text.find(name, at + value.size()))
            text.replace(at, name.size(), value);
    return text;
}

// The showroom's door: open in safari hunting, where the jeep is used, while the
// gun on show is one to play with, since the showroom's Select plays it.
class ShowroomDoor : public Component {
  public:
    Ref<GameObject> door, playable;
    bool safari = false;

    void Update() override {
        if (door) door->SetActive(safari && playable && playable->activeSelf());
    }
    void References(RefVisitor& v) override {
        v(door);
        v(playable);
    }
};

// The carousel, in the order of the gameplay scene's gun materials ("gun_" + k).
gun_new_selection* BuildCarousel(GameObject* canvas, const ShopContent& content) {
    const ShopContent::Guns& guns = content.guns;
    auto* shop = Node("gun_new_selection")->AddComponent<gun_new_selection>();
    shop->link_ = LinksContent::Load(AssetPath("links.json")).more_games;

    // The carousel opens on the gun chosen last, so what is on show is what plays.
    int shown = gun_new_selection::counter;
    if (shown < 0 || shown >= static_cast<int>(guns.size())) {
        Debug::Warn("gun shop: chosen gun " + std::to_string(shown) + " is not one of the " +
                    std::to_string(guns.size()) + " guns; showing gun 0");
        shown = 0;
    }

    GameObject* models = Node("rikssha_modles");
    models->transform.localPosition = {0, 1, 0};
    shop->rikssha_modles = models;
    GameObject* specs = Node("specification", canvas);
    shop->specification = specs;
    // The price on show sits beside the balance it is paid from.
    GameObject* badge = Panel("price_parent", canvas, {770, 20, 260, 50}, shown > 0);
    shop->price_parent = badge;
    Label("price_caption", badge, content.gunShop.priceCaption, {780, 20, 90, 50});
    const std::string shared = GunFacts(content.gunShop.shared);
    for (size_t k = 0; k < guns.size(); ++k) {
        const bool on = static_cast<int>(k) == shown;
        DressGun(Node(GunMaterial(k), models, on), GunMaterial(k));
        GameObject* panel =
            Panel("specification_" + std::to_string(k), specs, {860, 100, 380, 160}, on);
        Text* name = Label("specification_text", panel, guns[k].specification, {875, 106, 350, 40});
        name->fontSize = 28;
        Text* facts = Label("specification_shared", panel, shared, {875, 146, 350, 104});
        facts->fontSize = 20;
        // buy reads the price back from this label.
        Text* label = CoinBalance("price_" + std::to_string(k), badge, {870, 25, 150, 40});
        label->text = std::to_string(guns[k].price);
        label->gameObject()->SetActive(on);
        shop->price.push_back(label);
    }
    shop->owned = Label("owned", canvas, "Owned", {770, 20, 260, 50})->gameObject();
    shop->owned->SetActive(shown <= 0);
    shop->coins = CoinBalance("coins", canvas, {1050, 20, 210, 50});
    shop->coins->text = " " + std::to_string(PrefsStore::Current().Get(Keys::mycoins));
    auto* warning = shop->gameObject()->AddComponent<PriceWarning>();
    warning->normal = shop->coins->color;
    warning->prices = shop->price;
    warning->balance = [] { return PrefsStore::Current().Get(Keys::mycoins); };

    shop->leftbtn =
        ButtonFor("left", canvas, "<", {40, 320, 100, 80}, Bind(shop, &gun_new_selection::left))
            ->gameObject();
    shop->rightbtn =
        ButtonFor("right", canvas, ">", {1140, 320, 100, 80}, Bind(shop, &gun_new_selection::right))
            ->gameObject();
    const bool ownedShown =
        shown > 0 && PrefsStore::Current().GetInt(Keys::GunOwned(shown), Keys::kGunOwnedAbsent) > 0;
    shop->buy_btn =
        ButtonFor("buy", canvas, "Buy", {440, 600, 180, 64}, Bind(shop, &gun_new_selection::buy))
            ->gameObject();
    shop->buy_btn->SetActive(shown > 0 && !ownedShown);
    shop->sel_btn = ButtonFor("select_btn", canvas, "Play", {660, 600, 180, 64},
                              Bind(shop, &gun_new_selection::select_btn))
                        ->gameObject();
    shop->sel_btn->SetActive(shown <= 0 || ownedShown);
    ButtonFor("back_btn", canvas, "Back", {20, 20, 160, 56},
              Bind(shop, &gun_new_selection::back_btn));
    const Ref<gun_new_selection> linkShop(shop);
    ButtonFor("open_link", canvas, "More games", {20, 640, 200, 56}, [linkShop] {
        if (linkShop) linkShop->open_link(linkShop->link_);
    });
    return shop;
}

// The vehicle showroom, a screen of the gun shop: its Back and Select load the
// scenes below and above this one, the level list and the hunt, as the shop's
// own do. "Guns" comes back to the carousel.
void BuildShowroomScreen(gun_new_selection* shop, GameObject* shopCanvas, GameObject* shopView,
                         const ShopContent& content) {
    GameObject* room = Node("showroom", nullptr, false);
    GameObject* canvas = Node("Canvas", room);
    GameObject* camera = Node("showroom_cam", room);
    camera->AddComponent<AudioListener>();  // the shop's own goes with its camera
    BuildShowroom(camera, room, canvas, {500, 0, 0}, content);

    const Ref<GameObject> roomRef(room), shopRef(shopCanvas), viewRef(shopView);
    auto show = [roomRef, shopRef, viewRef](bool showroom) {
        if (!roomRef || !shopRef || !viewRef) return;
        shopRef->SetActive(!showroom);
        viewRef->SetActive(!showroom);
        roomRef->SetActive(showroom);
    };
    ButtonFor("close_showroom", canvas, "Guns", {20, 640, 200, 56}, [show] { show(false); });
    Button* open = ButtonFor("open_showroom", shopCanvas, "Vehicles", {1060, 640, 200, 56},
                             [show] { show(true); });
    auto* door = shop->gameObject()->AddComponent<ShowroomDoor>();
    door->door = open->gameObject();
    door->playable = shop->sel_btn;
    door->safari = jeep_positon_handler::SafariHunting();
    open->gameObject()->SetActive(door->safari && shop->sel_btn->activeSelf());
}

}  // namespace

void BuildGunSelectionScene() {
    const ShopContent content = ShopContent::Load(AssetPath("shop.json"));
    Looks::DefineMaterials();
    Looks::SetShowroomLook();
    Looks::Shape("floor", nullptr, MeshShape::Plane, {30, 1, 30}, "ground");
    GameObject* view = Node("Main Camera");
    view->transform.localPosition = {0.3f, 1.05f, -2.6f};  // close on the gun on show
    view->AddComponent<Camera>();
    view->AddComponent<AudioListener>();

    GameObject* canvas = Node("Canvas");
    // The carousel is the whole shop: what it shows is what plays, and only an
    // owned gun shows its Play. The look preview (GunSelection) is left out:
    // its own Play started the hunt with any gun, bought or not, and its look
    // was never the one played.
    gun_new_selection* shop = BuildCarousel(canvas, content);
    BuildShowroomScreen(shop, canvas, view, content);

    // Last, so it covers the whole screen.
    LoadingOverlayConfig loading;
    loading.name = "loading";
    loading.time_to_load = 2.0f;
    loading.scene_index = Scenes::kGameplay;
    shop->loading = BuildLoadingOverlay(canvas, loading);
}
