#include "gameplay/Gun.h"

void Gun::Shoot() {}
void Gun::Zoom() {}
void Gun::ZoomDelta(int) {}
void Gun::ZoomToggle() {}
void Gun::Reload() {}
glm::vec3 Gun::SpreadVector() const {
    return {};
}
void Gun::ScopeDisplay() {}
void Gun::Pellet() {}
