#include "platform/render/Renderer.h"

const std::string& Renderer::DrawnMaterial() const {
    // One step only: a chain of follows is a scene mistake, not a reason to loop.
    const Renderer* leader = follow.Get();
    return leader ? leader->material : material;
}
