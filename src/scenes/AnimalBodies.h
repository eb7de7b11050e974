#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "scenes/LevelContent.h"
#include "state/Layers.h"

// Animals as simple bodies: a root with the health, aim-outline, minimap and
// AI components, and body-part colliders on the animals' layer tagged by part,
// each a hit receiver. Templates, copied by the level and free-hunting spawners.
namespace AnimalBodies {

using Layers::kAnimalLayer;  // the animals' layer, under the name fixtures know

// A template named name, built for its species; player is who it attacks.
GameObject* Template(const std::string& name, const LevelContent::Species& species,
                     GameObject* player);

}  // namespace AnimalBodies
