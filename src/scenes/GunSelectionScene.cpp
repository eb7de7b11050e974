#include "scenes/GunSelectionScene.h"

void BuildGunSelectionScene() {
    // Not built yet: an empty scene.
}
