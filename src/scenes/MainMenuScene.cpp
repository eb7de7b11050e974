#include "scenes/MainMenuScene.h"

void BuildMainMenuScene() {
    // Not built yet: an empty scene.
}
