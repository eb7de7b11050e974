/*
 * Chooses between two materials once, at start, so a later change of scenery leaves the renderer
 * as it is.
 */
#include "world/for_reflection_prob.h"

#include "platform/core/Debug.h"
#include "platform/render/Renderer.h"

void for_reflection_prob::Start() {
    auto* renderer = gameObject()->GetComponent<Renderer>();
    if (!renderer) {
        Debug::Warn("for_reflection_prob on " + gameObject()->name + ": no Renderer");
        return;
    }
    GameObject* jungleScenery = env ? env->GetChild(0) : nullptr;
    if (!jungleScenery)
        Debug::Warn("for_reflection_prob on " + gameObject()->name +
                    ": env has no jungle scenery, taking the snow material");
    // Snow is the answer both for scenery that is switched off and for scenery that is absent.
    renderer->material = jungleScenery && jungleScenery->activeSelf() ? jungle : snow;
}
