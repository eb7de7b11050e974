/*
 * Advances the particle system by hand with unscaled frame time, but only while the time scale is
 * below 0.01.
 */
#include "world/for_particls.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

void for_particls::Update() {
    if (Time::timeScale >= 0.01f) return;
    if (auto* effect = gameObject()->GetComponent<ParticleSystem>())
        effect->Simulate(static_cast<float>(Time::unscaledDeltaTime()), true, false);
}
