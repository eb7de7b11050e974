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

// A template named name, of a kind of animal ("Raptor": its skin), built for its
// species; player is who it attacks. Every body part is drawn as the shape it is
// hit by, in the skin the aim outline switches.
GameObject* Template(const std::string& name, const std::string& kind,
                     const LevelContent::Species& species, GameObject* player);

// The same body drawn only, no colliders and no behaviour, standing under
// parent in the kind's skin and scale: the cut-scene's showcase.
GameObject* Figure(const std::string& name, GameObject* parent, const std::string& kind,
                   const LevelContent::Species& species);

}  // namespace AnimalBodies
