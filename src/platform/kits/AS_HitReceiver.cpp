/*
 * Counts a bullet's hit, then plays the sound and spawns the effect, each only when one is set.
 */
#include "platform/kits/AS_HitReceiver.h"

#include "platform/audio/AudioSource.h"

void AS_HitReceiver::OnHit(const RaycastHit& hit, AS_BulletBase&) {
    KitHit(hit);
}

void AS_HitReceiver::KitHit(const RaycastHit& hit) {
    ++Hits;
    if (!HitSound.empty())
        if (auto* source = gameObject()->GetComponent<AudioSource>()) source->PlayOneShot(HitSound);
    if (GameObject* fx = HitFX.Get()) {
        GameObject* copy = GameObject::Instantiate(*fx);
        copy->transform.SetPosition(hit.point);
        // Only the copy is timed; the template stays for later hits.
        GameObject::Destroy(copy, 3.0f);
    }
}
