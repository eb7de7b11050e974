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
#include "platform/render/CameraFollow.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PoseFollow.h"
#include "platform/render/Renderer.h"
#include "scenes/AnimalBodies.h"
#include "scenes/CameraDepth.h"
#include "scenes/GameplayParts.h"
#include "scenes/Looks.h"
#include "scenes/SceneKit.h"
#include "state/Layers.h"
#include "world/for_jeep_pos.h"
#include "world/for_particls.h"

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

// Near enough for the rifle held in front of the eye.
constexpr float kRifleNearClip = 0.05f;

// An effect of the slow-motion shot: it plays on while game time is frozen.
void ShotEffect(GameObject* at, bool trail) {
    auto* effect = at->AddComponent<ParticleSystem>();
    if (trail) {
        effect->rateOverTime = 40.0f;
        effect->startSpeed = 0.3f;
        effect->startLifetime = 0.4f;
        effect->coneAngle = 180.0f;
    } else {
        effect->loop = false;
        effect->duration = 0.5f;
        effect->rateOverTime = 0.0f;
        effect->burst = 30;
        effect->startSpeed = 4.0f;
        effect->startLifetime = 0.8f;
        effect->coneAngle = 60.0f;
        effect->gravity = {0, -9.8f, 0};
    }
    at->AddComponent<for_particls>();
}

// The slow-motion bullet: its clip (on real time, the game is frozen) starts
// the flight; its parts fall away; it tests its path against the animals.
GameObject* BulletTemplate(GameObject* gunModel, GameObject* newCam) {
    GameObject* b = GameObject::CreateTemplate("Bullets");
    auto* parts = b->AddComponent<for_active_>();
    auto* flight = b->AddComponent<movingObj>();
    flight->SetEnabled(false);
    b->AddComponent<AS_Bullet>()->HitLayers = Layers::kAnimalMask;
    auto* clip = b->AddComponent<Animator>();
    clip->unscaledTime = true;
    clip->AddEvent(0.05f, [](GameObject& o) {
        if (auto* f = o.GetComponent<for_active_>()) f->go();
    });
    // Its camera rides behind and above it, near enough to see the bullet turn.
    parts->cam_to_off = Node("bullet_cam", b);
    parts->cam_to_off->transform.localPosition = {-0.09f, 0.05f, -0.3f};
    auto* view = parts->cam_to_off->AddComponent<Camera>();
    view->depth = CameraDepth::kBullet;
    view->nearClipPlane = 0.05f;
    // Drawn larger than life: it is what the slow-motion shot is about. The
    // parts lie along the flight (+Z); their shapes stand along Y, so turn them.
    const glm::quat alongFlight = Transform::Euler({90, 0, 0});
    parts->top_bullet = Node("top_bullet", b);
    parts->top_bullet->transform.localPosition = {0, 0, 0.04f};
    GameObject* tip = Node("tip", parts->top_bullet.Get());
    tip->transform.localPosition = {0, 0, 0.03f};
    tip->transform.localRotation = alongFlight;
    Looks::Dress(tip, MeshShape::Cone, {0.026f, 0.06f, 0.026f}, "brass");
    parts->midle = Node("midle", b);
    parts->midle->transform.localPosition = {0, 0, 0.02f};
    parts->midle->transform.localRotation = alongFlight;
    Looks::Dress(parts->midle.Get(), MeshShape::Cylinder, {0.028f, 0.04f, 0.028f}, "brass");
    parts->centr = Node("centr", b);
    parts->centr->transform.localPosition = {0, 0, -0.04f};
    parts->centr->transform.localRotation = alongFlight;
    Looks::Dress(parts->centr.Get(), MeshShape::Cylinder, {0.03f, 0.08f, 0.03f}, "brass");
    parts->particle_bullet = Node("particle_bullet", b);
    ShotEffect(parts->particle_bullet.Get(), true);
    parts->fly_sound = Sound("fly_sound", b, "bullet_fly", true, false);
    parts->hit_particles = Node("hit_particles", b, false);
    ShotEffect(parts->hit_particles.Get(), false);
    flight->particles_new = Node("particles_new", b, false);
    ShotEffect(flight->particles_new.Get(), false);
    parts->gun = gunModel;
    parts->new_cam = newCam;
    return b;
}

// The rifle in view: held at the lower right of the gun camera's view and
// turning with the head, while it stays under the rig that the finisher hides.
// Its body and its first child, the scope, wear the gun's material (set by the
// HUD controller from the shop's choice); the barrel is plain steel.
void BuildRifle(PlayerRig& r, GameObject* head) {
    r.myGun = Node("my_gun", r.visible);
    auto* hold = r.myGun->AddComponent<PoseFollow>();
    hold->target = head;
    hold->offset = {0.17f, -0.16f, 0.5f};
    r.myGun->AddComponent<Mesh>()->size = {0.045f, 0.065f, 0.45f};
    r.myGun->AddComponent<Renderer>();
    const glm::quat alongAim = Transform::Euler({90, 0, 0});  // shapes stand along Y
    GameObject* scope = Node("gun_scope", r.myGun);
    scope->transform.localPosition = {0, 0.058f, 0.04f};
    scope->transform.localRotation = alongAim;
    auto* scopeMesh = scope->AddComponent<Mesh>();
    scopeMesh->shape = MeshShape::Cylinder;
    scopeMesh->size = {0.03f, 0.2f, 0.03f};
    scope->AddComponent<Renderer>();
    GameObject* barrel = Node("barrel", r.myGun);
    barrel->transform.localPosition = {0, 0.012f, 0.42f};
    barrel->transform.localRotation = alongAim;
    Looks::Dress(barrel, MeshShape::Cylinder, {0.014f, 0.42f, 0.014f}, "gun_metal");
}

}  // namespace

PlayerRig BuildPlayer() {
    PlayerRig r;
    r.main = Node("PlayerMain");
    r.main->tag = "Player";  // what coins and triggers know the player by
    auto* body = r.main->AddComponent<CharacterController>();
    body->center = {0, -0.7f, 0};  // the object is at eye height
    body->height = 1.8f;
    body->radius = 0.4f;
    auto* motor = r.main->AddComponent<FPSMotor>();
    auto* handler = r.main->AddComponent<GunHanddle>();
    r.main->AddComponent<FPSInputController>();
    auto* health = r.main->AddComponent<DamageManager>();
    health->IsPlayer = true;
    health->hp = 100;
    r.main->AddComponent<for_jeep_pos>();  // rides the jeep in safari hunting

    GameObject* head = Node("head", r.main);
    motor->head = head;
    r.gunCam = Node("gun_cam", head);
    auto* camera = r.gunCam->AddComponent<Camera>();
    camera->depth = CameraDepth::kGun;
    camera->nearClipPlane = kRifleNearClip;
    // Night vision hides gun_cam: this view of the same eye, zoomed with it, takes
    // over with the green filter.
    GameObject* night = Node("night_cam", head);
    auto* nightView = night->AddComponent<Camera>();
    nightView->depth = CameraDepth::kNight;
    nightView->filter = Camera::Filter::NightVision;
    nightView->nearClipPlane = kRifleNearClip;
    night->AddComponent<CameraFollow>()->source = camera;
    GameObject* newCam = Node("new_cam", head);
    r.aim = Node("AutoFire", head);
    r.autoFire = r.aim->AddComponent<AutoFire>();
    r.autoFire->Shootpoint = Node("Shootpoint", r.aim);
    r.autoFire->player = r.main;

    r.visible = Node("player", r.main);
    BuildRifle(r, head);

    GameObject* guns = Node("guns", r.aim);
    r.autoFire->guns = guns;
    r.gun = guns->AddComponent<Gun>();
    r.gun->NormalCamera = camera;
    r.gun->FPSmotor = motor;
    r.gun->audiosource = guns->AddComponent<AudioSource>();
    r.gun->SoundGunFire = "rifle_shot";
    r.gun->SoundReload = "reload";
    r.gun->FireRate = 1.0f;
    r.gun->BoltTime = 0.8f;
    r.gun->KickPower = 2.0f;
    r.gun->Spread = 1;
    // Free hunting counts its bullets itself (bullets_remaining, refilled for
    // coins); a finite pack under it left the rifle dry after 56 rounds.
    r.gun->AmmoPack = -1;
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
    missFlight->HitLayers = Physics::AllLayers & ~Layers::kAnimalMask;
    GameObject* tracer = Node("tracer", miss);
    tracer->transform.localRotation = Transform::Euler({90, 0, 0});  // along the flight
    Looks::Dress(tracer, MeshShape::Capsule, {0.03f, 0.25f, 0.03f}, "brass");
    r.gun->miss_bullet = miss;
    r.gun->Bullets = BulletTemplate(r.myGun, newCam);
    handler->Guns.emplace_back(r.gun);
    return r;
}

}  // namespace GameplayParts
