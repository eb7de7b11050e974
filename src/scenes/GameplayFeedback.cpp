#include "gameplay/AmmoText.h"
#include "gameplay/GunHanddle.h"
#include "gameplay/HealthBar.h"
#include "gameplay/HitMarker.h"
#include "platform/ui/Image.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

using namespace SceneKit;

namespace GameplayParts {

namespace {

constexpr glm::vec4 kBiteRed{1.0f, 0.3f, 0.1f, 1.0f};  // apart from the hit overlay's red
constexpr float kEdge = 96;  // how far a bite's flash reaches in from its edge

Image* HudImage(const std::string& name, GameObject* parent, Widget::Rect rect, glm::vec4 color,
                bool shown = true) {
    auto* image = Node(name, parent, shown)->AddComponent<Image>();
    image->rect = rect;
    image->color = color;
    return image;
}

}  // namespace

void BuildFeedback(GameplayBuild& b) {
    GameObject* hud = b.hud;
    GameObject* player = b.rig.main;
    auto* guns = player ? player->GetComponent<GunHanddle>() : nullptr;
    if (!hud || !guns) return;
    // What watches the hunt stays outside the HUD, which the slow-motion shot
    // hides: the last kill still plays its cue.
    GameObject* watch = Node("Feedback");

    // At the crosshair (cross_img, 620,340 40x40): a white frame for a hit, a
    // larger red mark, held longer, for a kill.
    auto* marks = watch->AddComponent<HitMarker>();
    marks->handler = guns;
    marks->marker = HudImage("hit_marker", hud, {612, 332, 56, 56}, glm::vec4(1.0f), false);
    marks->hitLook = {"frame", {1.0f, 1.0f, 1.0f, 0.95f}, {612, 332, 56, 56}, 0.45f};
    marks->killLook = {"highlight", {1.0f, 0.22f, 0.12f, 1.0f}, {598, 318, 84, 84}, 1.1f};
    marks->kill_cue = Sound("kill_cue", b.sounds, "kill_cue", false, false);

    // Under the reload button.
    Text* ammo = Label("ammo_text", hud, "", {1080, 584, 180, 40});
    ammo->alignment = Text::Alignment::Right;
    auto* counter = ammo->gameObject()->AddComponent<AmmoText>();
    counter->handler = guns;
    counter->text = ammo;

    // Under the objective lines, on a dark track.
    auto* health = watch->AddComponent<HealthBar>();
    health->player = player;
    health->view = b.rig.gunCam;
    HudImage("health_track", hud, {20, 120, 244, 26}, {0.0f, 0.0f, 0.0f, 0.55f});
    Image* bar = HudImage("health_bar", hud, {22, 122, 240, 22}, health->fullColor);
    bar->filled = true;
    health->health_bar = bar;
    Text* label = Label("health_text", hud, "Health", {30, 122, 120, 22});
    label->fontSize = 16;
    label->alignment = Text::Alignment::Left;
    label->color = {0.05f, 0.1f, 0.05f, 1.0f};
    // A bite's flash, by the side it came from: in front is the top edge,
    // behind the bottom one.
    GameObject* flashes = Node("bite_flash", hud);
    const Widget::Rect edges[HealthBar::kSides] = {{0, 0, 1280, kEdge},
                                                   {0, 720 - kEdge, 1280, kEdge},
                                                   {0, 0, kEdge, 720},
                                                   {1280 - kEdge, 0, kEdge, 720}};
    const char* const names[HealthBar::kSides] = {"bite_front", "bite_behind", "bite_left",
                                                  "bite_right"};
    for (int k = 0; k < HealthBar::kSides; ++k)
        health->flashes[static_cast<size_t>(k)] =
            HudImage(names[k], flashes, edges[k], kBiteRed, false);
}

}  // namespace GameplayParts
