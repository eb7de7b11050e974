#include "scenes/StartScene.h"

void BuildStartScene() {
    // Not built yet: an empty scene.
}
