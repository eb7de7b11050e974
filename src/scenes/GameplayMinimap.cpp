#include "gameplay/Gameplay_Manager.h"
#include "platform/kits/Minimap.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

using namespace SceneKit;

namespace GameplayParts {

void BuildMinimap(GameplayBuild& b) {
    if (!b.hud) return;
    // Bottom left, below the left column's buttons and beside the key strip:
    // in a window nothing else stands there (the touch stick is not shown).
    auto* map = Node("minimap", b.hud)->AddComponent<Minimap>();
    map->rect = {20, 490, 170, 170};
    map->view = b.rig.gunCam;
    map->range = 90.0f;
    map->groundName = "Ground";  // built before the map, but found only once shown
    if (b.hudManager && b.hudManager->envirment_) {
        const glm::vec4 trees{0.08f, 0.22f, 0.08f, 1.0f}, rocks{0.45f, 0.45f, 0.45f, 1.0f};
        for (const auto& place : b.hudManager->envirment_->children()) {
            if (GameObject* t = place->FindChild("trees")) map->landmarks.push_back({t, trees});
            if (GameObject* r = place->FindChild("rocks")) map->landmarks.push_back({r, rocks});
        }
    }
}

}  // namespace GameplayParts
