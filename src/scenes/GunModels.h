#pragma once
#include <string>

#include "scenes/ModelContent.h"

class GameObject;
class Renderer;

namespace GunModels {

// The rifle on gun, its muzzle along +z: the content's "body" on gun itself,
// the other parts under it in order. The parts in "look" wear `look` and
// follow the body, so that dressing the body (and its first part, the scope)
// dresses the gun. The content's materials must be defined. Returns the body.
Renderer* BuildRifle(GameObject* gun, const ModelContent& models, const std::string& look);

}  // namespace GunModels
