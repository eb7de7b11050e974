/*
 * Builds the player: a body with motor, input, health and gun handler, a head carrying camera and
 * rifle, and a separate visible rig. BuildPlayer wires these parts to one another and returns the
 * pointers later builders need in a PlayerRig. The rifle gets two bullet templates, a plain one
 * for misses and the slow-motion one from BulletTemplate, which refers back to the gun model and
 * second camera, so those must exist first. Sound is a helper shared with the level sounds.
 */
#include "gameplay/AS_Bullet.h"
#include "gameplay/AutoFire.h"
#include "gameplay/DamageManager.h"
#include "gameplay/FPSInputController.h"
#include "gameplay/Gun.h"
#include "gameplay/GunHanddle.h"
#include "gameplay/for_active_.h"
#include "gameplay/movingObj.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/AS_BulletBase.h"
#include "platform/kits/FPSMotor.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "scenes/AnimalBodies.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"
#include "state/Layers.h"

using namespace SceneKit;

namespace GameplayParts {

GameObject* Sound(const std::string& name, GameObject* parent, const std::string& clip, bool loop,
                  bool shown) {
    GameObject* o = Node(name, parent, shown);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = loop;
    // Only a source with a clip is marked to play on awake. An empty clip gives a source that
    // waits for code to feed it, as FXAudioSource does.
    source->playOnAwake = !clip.empty();
    return o;
}

namespace {

// The slow-motion bullet: its clip (on real time, the game is frozen) starts
// the flight; its parts fall away; it tests its path against the animals.
GameObject* BulletTemplate(GameObject* gunModel, GameObject* newCam) {
    GameObject* b = GameObject::CreateTemplate("Bullets");
    auto* parts = b->AddComponent<for_active_>();
    auto* flight = b->AddComponent<movingObj>();
    // Movement stays off at first, so a new bullet holds still until the clip's event at 0.05 s
    // calls go().
    flight->SetEnabled(false);
    b->AddComponent<AS_Bullet>()->HitLayers = Layers::kAnimalMask;
    auto* clip = b->AddComponent<Animator>();
    clip->unscaledTime = true;
    clip->AddEvent(0.05f, [](GameObject& o) {
        // The component is looked up on the object passed in. Capturing parts instead would act on
        // the template, not on the bullet playing the clip.
        if (auto* f = o.GetComponent<for_active_>()) f->go();
    });
    parts->cam_to_off = Node("bullet_cam", b);
    parts->cam_to_off->AddComponent<Camera>();
    parts->top_bullet = Node("top_bullet", b);
    Node("tip", parts->top_bullet.Get())->AddComponent<Renderer>()->material = "brass";
    parts->midle = Node("midle", b);
    parts->midle->AddComponent<Renderer>()->material = "brass";
    parts->centr = Node("centr", b);
    parts->centr->AddComponent<Renderer>()->material = "brass";
    parts->particle_bullet = Node("particle_bullet", b);
    // Looped but created hidden, so it is not heard before the flight.
    parts->fly_sound = Sound("fly_sound", b, "bullet_fly", true, false);
    parts->hit_particles = Node("hit_particles", b, false);
    flight->particles_new = Node("particles_new", b, false);
    // These two belong to the live player rig, not to the template, so the bullet refers to them
    // and does not own them.
    parts->gun = gunModel;
    parts->new_cam = newCam;
    return b;
}

}  // namespace

PlayerRig BuildPlayer() {
    PlayerRig r;
    r.main = Node("PlayerMain");
    r.main->tag = "Player";  // what coins and triggers know the player by
    auto* body = r.main->AddComponent<CharacterController>();
    // The capsule reaches from -0.7 - 0.9 = -1.6 to -0.7 + 0.9 = 0.2 around the object. With the
    // ground's top at 0 the feet touch it when the object is at 1.6, the height of the spawn
    // points; change these numbers together.
    body->center = {0, -0.7f, 0};  // the object is at eye height
    body->height = 1.8f;
    body->radius = 0.4f;
    auto* motor = r.main->AddComponent<FPSMotor>();
    auto* handler = r.main->AddComponent<GunHanddle>();
    r.main->AddComponent<FPSInputController>();
    auto* health = r.main->AddComponent<DamageManager>();
    health->IsPlayer = true;
    health->hp = 100;

    // Camera, aim and gun hang from the head the motor is given, while the visible rig hangs from
    // the body. Hiding the visible rig therefore leaves the camera and AutoFire active.
    GameObject* head = Node("head", r.main);
    motor->head = head;
    r.gunCam = Node("gun_cam", head);
    auto* camera = r.gunCam->AddComponent<Camera>();
    GameObject* newCam = Node("new_cam", head);
    r.aim = Node("AutoFire", head);
    r.autoFire = r.aim->AddComponent<AutoFire>();
    r.autoFire->Shootpoint = Node("Shootpoint", r.aim);
    r.autoFire->player = r.main;

    r.visible = Node("player", r.main);
    r.myGun = Node("my_gun", r.visible);
    r.myGun->AddComponent<Renderer>();
    Node("gun_scope", r.myGun)->AddComponent<Renderer>();

    GameObject* guns = Node("guns", r.aim);
    r.autoFire->guns = guns;
    r.gun = guns->AddComponent<Gun>();
    r.gun->NormalCamera = camera;
    r.gun->FPSmotor = motor;
    r.gun->audiosource = guns->AddComponent<AudioSource>();
    r.gun->SoundGunFire = "rifle_shot";
    r.gun->FireRate = 1.0f;
    r.gun->BoltTime = 0.8f;
    r.gun->KickPower = 2.0f;
    r.gun->Spread = 1;
    r.gun->CrosshairImg = "crosshair";
    r.gun->CrosshairZoom = "scope";
    r.gun->MuzzlePoint = Node("MuzzlePoint", guns);
    r.gun->MuzzlePoint->transform.localPosition = {0.2f, -0.2f, 1.0f};
    r.gun->MuzzleFX = GameObject::CreateTemplate("MuzzleFX");
    // The miss's bullet is only seen: a plain kit bullet that animals do not
    // stop, so a stray one wounds nothing and brings no praise or after-shot.
    GameObject* miss = GameObject::CreateTemplate("miss_bullet");
    auto* missFlight = miss->AddComponent<AS_BulletBase>();
    missFlight->Speed = 400.0f;
    missFlight->LifeTime = 2.0f;
    // This mask is the exact complement of the slow-motion bullet's, which tests the animal layers
    // alone.
    missFlight->HitLayers = Physics::AllLayers & ~Layers::kAnimalMask;
    r.gun->miss_bullet = miss;
    // Needs r.myGun and newCam, so it cannot move above their creation.
    r.gun->Bullets = BulletTemplate(r.myGun, newCam);
    handler->Guns.emplace_back(r.gun);
    return r;
}

}  // namespace GameplayParts
