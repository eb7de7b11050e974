#include "gameplay/Gun.h"
#include "gameplay/HuntEnvironment.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"
#include "world/for_particls.h"

using namespace SceneKit;

namespace GameplayParts {

namespace {

ParticleSystem* Burst(GameObject* at, int count, float speed, float lifetime, float cone) {
    auto* effect = at->AddComponent<ParticleSystem>();
    effect->loop = false;
    effect->duration = lifetime;
    effect->rateOverTime = 0.0f;
    effect->burst = count;
    effect->maxParticles = count;
    effect->startSpeed = speed;
    effect->startLifetime = lifetime;
    effect->coneAngle = cone;
    return effect;
}

// The flash at the muzzle: a bright core and a few sparks forward, gone in a
// few frames; it also plays when the shot starts the frozen slow motion.
void DressMuzzleFlash(GameObject* flash) {
    GameObject* forward = Node("flash", flash);
    forward->transform.localRotation = Transform::Euler({90, 0, 0});  // bursts rise along Y
    constexpr glm::vec4 kFire{1.0f, 0.78f, 0.38f, 1.0f};
    ParticleSystem* core = Burst(forward, 1, 0.0f, 0.06f, 0.0f);
    core->color = kFire;
    core->startSize = 0.3f;
    core->endSize = 0.2f;
    core->additive = true;
    ParticleSystem* sparks = Burst(Node("sparks", forward), 6, 2.5f, 0.07f, 12.0f);
    sparks->color = kFire;
    sparks->startSize = 0.07f;
    sparks->endSize = 0.03f;
    sparks->additive = true;
    sparks->seed = 7;
    forward->AddComponent<for_particls>();
}

// Dust (or snow) thrown up where a shot lands, rising off the surface.
void DressPuff(ParticleSystem* puff, bool snow, float from, float to) {
    puff->color =
        snow ? glm::vec4(0.92f, 0.94f, 0.97f, 0.85f) : glm::vec4(0.6f, 0.53f, 0.42f, 0.8f);
    puff->startSize = from;
    puff->endSize = to;
}

}  // namespace

void BuildShotEffects(GameplayBuild& b) {
    Gun* gun = b.rig.gun;
    if (!gun) return;
    const bool snow = HuntEnvironment::IsSnow();
    if (b.rig.visible)
        for (Renderer* held : b.rig.visible->GetComponentsInChildren<Renderer>(true))
            held->castShadows = false;
    if (GameObject* flash = gun->MuzzleFX.Get()) DressMuzzleFlash(flash);

    GameObject* impact = GameObject::CreateTemplate("ImpactFX");
    DressPuff(Burst(impact, 14, 1.2f, 0.9f, 45.0f), snow, 0.5f, 2.0f);
    gun->ImpactFX = impact;

    // The slow-motion bullet's own puff, seen from its camera close by.
    if (GameObject* bullet = gun->Bullets.Get())
        if (GameObject* hit = bullet->FindChild("hit_particles"))
            if (auto* puff = hit->GetComponent<ParticleSystem>())
                DressPuff(puff, snow, 0.05f, 0.3f);
}

}  // namespace GameplayParts
