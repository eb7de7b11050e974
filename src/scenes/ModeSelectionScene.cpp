#include "scenes/ModeSelectionScene.h"

void BuildModeSelectionScene() {
    // Not built yet: an empty scene.
}
