#include "scenes/LevelSelectScene.h"

void BuildLevelSelectScene() {
    // Not built yet: an empty scene.
}
