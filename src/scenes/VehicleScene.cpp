#include "scenes/VehicleScene.h"

void BuildVehicleScene() {
    // Not built yet: an empty scene.
}
