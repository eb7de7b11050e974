#pragma once
#include <glm/vec3.hpp>

#include "scenes/ShopContent.h"

class GameObject;
class PlayerSelection;

// The vehicle showroom: the jeeps, bought and chosen, with a camera gliding
// between them. The vehicles stand in a row from `at` under `parent`; `camera`
// gets the camera and the showroom's component, `canvas` its controls.
PlayerSelection* BuildShowroom(GameObject* camera, GameObject* parent, GameObject* canvas,
                               glm::vec3 at, const ShopContent& shop);

// "Vehicle selection": the showroom as a scene of its own.
void BuildVehicleScene();
