/*
 * Assembles a rifle from its content parts, the first dressed on the gun node and the rest built
 * as its children.
 */
#include "scenes/GunModels.h"

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "scenes/Looks.h"
#include "scenes/VehicleModels.h"

namespace GunModels {

Renderer* BuildRifle(GameObject* gun, const ModelContent& models, const std::string& look) {
    const auto& parts = models.rifle.parts;
    const ModelContent::Part& b = parts.front();  // the body, checked when read
    Renderer* body = Looks::Dress(gun, b.shape, b.size, look, b.at);
    // Starts at 1 because part 0 is already the body; content order decides which child comes
    // first.
    for (size_t i = 1; i < parts.size(); ++i) {
        Renderer* r = VehicleModels::BuildPart(gun, parts[i], look);
        // Parts with a material of their own don't follow, so they keep it when the body is
        // dressed anew.
        if (parts[i].material == ModelContent::kLook) r->follow = body;
    }
    return body;
}

}  // namespace GunModels
