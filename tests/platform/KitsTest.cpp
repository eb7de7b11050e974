/*
 * Runs the gameplay kits (gun, player motor, health, bullets, NPC) and a few engine components in
 * a stepped World, and checks their state after a set number of frames or seconds. Each fixture
 * builds its objects after WorldFixture::SetUp. Tests then write public fields or call methods as
 * a game would, advance time with Step or RunFor, and read the fields back. Waits are mostly
 * paired, one ending just short of a time limit and one just past it, so changing a timing
 * constant means redoing the sums in its test. Small subclasses count or log the overridable
 * hooks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/AS_BulletBase.h"
#include "platform/kits/AS_Environment.h"
#include "platform/kits/AS_HitReceiver.h"
#include "platform/kits/AS_Manager.h"
#include "platform/kits/DamageManagerBase.h"
#include "platform/kits/FPSMotor.h"
#include "platform/kits/GunBase.h"
#include "platform/kits/NpcAI.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "support/WorldFixture.h"

namespace {

constexpr float kTol = 1e-3f;

// Each axis is compared on its own, so a failure names the axis that is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ------------------------------------------------------------------ gun

// Counts the frames the scope display is asked for.
class ScopeGun : public GunBase {
  public:
    int scopeFrames = 0;

  protected:
    // Tests compare this count before and after some frames to see whether the gun asked for its
    // scope in them.
    void ScopeDisplay() override { ++scopeFrames; }
};

// Puts a gun and its camera on one object with short, known timings. The tests also lean on the
// gun's defaults: one round in the chamber and five in the magazine. In gunState, 0 is ready, 1 is
// the bolt cycle and 3 is a reload.
class GunTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* o = GameObject::Create("gun");
        camera = o->AddComponent<Camera>();
        gun = o->AddComponent<ScopeGun>();
        gun->NormalCamera = camera;
        gun->FireRate = 0.1f;
        gun->BoltTime = 0.5f;
        gun->ReloadTime = 1.0f;
        // One frame runs before any test body, so the gun has already been through its first
        // update when a test changes it.
        Step();
    }
    ScopeGun* gun = nullptr;
    Camera* camera = nullptr;
};

TEST_F(GunTest, BoltCycleChambersFromTheMagazineAfterBoltTime) {
    gun->Shoot();
    EXPECT_EQ(gun->gunState, 1);
    // The shot spends the chambered round at once. The magazine keeps its five until the bolt
    // cycle ends.
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->Clip, 5);
    EXPECT_EQ(gun->ShotCount, 1);
    RunFor(0.2);
    gun->Shoot();  // still cycling: ignored
    EXPECT_EQ(gun->ShotCount, 1);
    // 0.4 s after the shot, still short of BoltTime at 0.5 s. The next 0.2 s crosses it and moves
    // one round from magazine to chamber, 5 to 4.
    RunFor(0.2);
    EXPECT_EQ(gun->gunState, 1);
    EXPECT_FALSE(gun->boltout);
    RunFor(0.2);
    EXPECT_EQ(gun->gunState, 0);
    EXPECT_TRUE(gun->boltout);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(gun->Clip, 4);

    // The last round: with the magazine empty the shot asks for a reload at once.
    gun->Clip = 0;
    // Fires the round the cycle has just chambered. With nothing to chamber next, the state goes
    // straight to 3 and skips the bolt cycle.
    gun->Shoot();
    EXPECT_EQ(gun->gunState, 3);
    EXPECT_EQ(gun->AmmoIn, 0);
}

TEST_F(GunTest, SemiAutoChambersAtOnceAndFireRateHoldsTheNextShot) {
    gun->SemiAuto = true;
    gun->Shoot();
    // No bolt cycle here: the same call fires and chambers the next round, so the state is back at
    // 0 with the magazine down from 5 to 4. FireRate alone holds back the next shot.
    EXPECT_EQ(gun->gunState, 0);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(gun->Clip, 4);
    gun->Shoot();  // the same instant: within FireRate
    EXPECT_EQ(gun->ShotCount, 1);
    RunFor(0.2);
    gun->Shoot();
    EXPECT_EQ(gun->ShotCount, 2);
    EXPECT_EQ(gun->Clip, 3);
}

// Each row gives magazine, chamber and pack before, then the same three and the state after. In
// "pack ample" the gun holds 1 round and can hold 5 + 1, so 5 leave the pack: 100 becomes 95. In
// "pack short" all 3 are used, 1 in the chamber and 2 in the magazine. A pack of -1 is endless and
// is not counted down.
TEST_F(GunTest, ReloadCycleFillsChamberThenMagazineFromThePack) {
    struct Case {
        const char* name;
        int clip, ammoIn, pack;
        int clipAfter, ammoInAfter, packAfter, stateAfter;
    } cases[] = {
        {"pack short", 0, 0, 3, 2, 1, 0, 0},
        {"pack ample", 1, 0, 100, 5, 1, 95, 0},
        {"endless pack", 0, 0, -1, 5, 1, -1, 0},
        {"chamber kept", 2, 1, 10, 5, 1, 7, 0},
        {"dry pack, rounds in the magazine", 2, 0, 0, 1, 1, 0, 0},
        {"dry pack, round in the chamber", 0, 1, 0, 0, 1, 0, 0},
        {"dry pack, empty gun", 0, 0, 0, 0, 0, 0, 3},
    };
    // The rows share one gun. The empty-gun row has to stay last, because the checks after the
    // loop start from the pending reload it leaves behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gun->Clip = c.clip;
        gun->AmmoIn = c.ammoIn;
        gun->AmmoPack = c.pack;
        gun->gunState = 3;
        // 0.9 s is short of ReloadTime at 1.0 s, so no round may have moved; the 0.2 s below
        // crosses it.
        RunFor(0.9);
        EXPECT_EQ(gun->Clip, c.clip);  // not yet
        RunFor(0.2);
        EXPECT_EQ(gun->Clip, c.clipAfter);
        EXPECT_EQ(gun->AmmoIn, c.ammoInAfter);
        EXPECT_EQ(gun->AmmoPack, c.packAfter);
        EXPECT_EQ(gun->gunState, c.stateAfter);
    }
    // The empty gun stays pending and cannot fire; rounds given later load at once.
    RunFor(3.0);
    EXPECT_EQ(gun->gunState, 3);
    gun->Shoot();
    EXPECT_EQ(gun->ShotCount, 0);
    gun->AmmoPack = 4;
    // A single frame is enough, as the reload time ran out long ago. The 4 rounds become 1 in the
    // chamber and 3 in the magazine.
    Step();
    EXPECT_EQ(gun->gunState, 0);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(gun->Clip, 3);
    EXPECT_EQ(gun->AmmoPack, 0);
}

TEST_F(GunTest, ReloadRequestOnlyWhenReadyAndOnlyTheGunInUseCycles) {
    gun->Reload();  // full magazine
    EXPECT_EQ(gun->gunState, 0);
    gun->Shoot();
    // Leaves room in the magazine, so the bolt cycle is the only reason for the next request to be
    // refused.
    gun->Clip = 2;
    gun->Reload();  // in its bolt cycle
    EXPECT_EQ(gun->gunState, 1);

    gun->Active = false;
    const int frames = gun->scopeFrames;
    // Twice BoltTime, yet the cycle must not finish while the gun is out of use.
    RunFor(1.0);
    EXPECT_EQ(gun->gunState, 1);
    gun->Shoot();
    EXPECT_EQ(gun->ShotCount, 1);
    EXPECT_EQ(gun->scopeFrames, frames);
    // Only the gun in use hands its sensitivity to the player's motor.
    auto* motor = GameObject::Create("player")->AddComponent<FPSMotor>();
    gun->FPSmotor = motor;
    gun->MouseSensitive = 2.5f;
    Step();
    EXPECT_FLOAT_EQ(motor->Sensitivity, 1.0f);
    gun->Active = true;
    // Long enough for the whole bolt cycle, whether or not time spent out of use counted. It
    // leaves 1 round in the magazine, so the reload request below is accepted.
    RunFor(0.6);
    EXPECT_FLOAT_EQ(motor->Sensitivity, 2.5f);
    EXPECT_EQ(gun->gunState, 0);
    gun->Reload();
    EXPECT_EQ(gun->gunState, 3);
}

TEST_F(GunTest, ZoomSetsTheFieldOfViewAndABadLevelWarnsOnce) {
    gun->ZoomToggle();
    gun->ZoomToggle();
    EXPECT_EQ(gun->IndexZoom, 2);
    EXPECT_TRUE(gun->Zooming);
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 10.0f);
    // ZoomToggle wraps from level 2 to 0, while ZoomDelta further down stops at both ends: -1 from
    // 0 stays 0, and four steps up end at 2.
    gun->ZoomToggle();  // past the last level: back to no zoom
    EXPECT_EQ(gun->IndexZoom, 0);
    EXPECT_FALSE(gun->Zooming);
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, gun->NormalFOV);

    gun->ZoomDelta(-1);
    EXPECT_EQ(gun->IndexZoom, 0);
    for (int i = 0; i < 4; ++i) gun->ZoomDelta(1);
    EXPECT_EQ(gun->IndexZoom, 2);

    gun->Zoom();
    gun->IndexZoom = 7;  // bad scene data
    // Five frames with the bad level but one warning, so the log isn't flooded. The view falls
    // back to NormalFOV.
    Step(5);
    EXPECT_FLOAT_EQ(camera->fieldOfView, gun->NormalFOV);
    EXPECT_EQ(Debug::Warnings().size(), 1u);

    // The scope display follows the camera's own enabled flag.
    const int frames = gun->scopeFrames;
    camera->SetEnabled(false);
    Step(3);
    EXPECT_EQ(gun->scopeFrames, frames);
    camera->SetEnabled(true);
    Step(3);
    // An exact count: one request for each frame with the camera enabled, and none made up for the
    // frames it was off.
    EXPECT_EQ(gun->scopeFrames, frames + 3);
}

// ------------------------------------------------------------------ motor

class MotorTest : public WorldFixture {
  protected:
    // Yaw turns the player object and pitch turns the head, so the head has to be a child to take
    // on both. Without a controller the motor has to cope with a missing CharacterController.
    FPSMotor* MakeMotor(bool withController, glm::vec3 at = {0, 1, 0}) {
        GameObject* o = GameObject::Create("player");
        o->transform.SetPosition(at);
        if (withController) {
            auto* body = o->AddComponent<CharacterController>();
            body->height = 2.0f;
            body->radius = 0.4f;
        }
        auto* motor = o->AddComponent<FPSMotor>();
        motor->head = GameObject::Create("head", o);
        return motor;
    }
    void Ground() {
        GameObject* g = GameObject::Create("ground");
        // Centred at -0.5 and 1 thick, so the top face is at y = 0. The default start height of 1
        // is half the controller's height of 2.
        g->transform.SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {200, 1, 200};
    }
    static glm::vec3 Aim(const FPSMotor& m) {
        // Forward is +Z. The world rotation is used so that the body's yaw and the head's pitch
        // both count.
        return m.head->transform.Rotation() * glm::vec3(0, 0, 1);
    }
};

TEST_F(MotorTest, LookTurnsBodyAndHeadAndClampsThePitch) {
    FPSMotor* m = MakeMotor(false);
    Step();
    // Positive pitch looks down, so a large negative y input ends at +PitchLimit. The sine of 80
    // degrees is about 0.985, which is why the aim's y is tested against -0.98.
    m->aimDirection = {90, -1000};  // right, and far too far down
    Step();
    m->aimDirection = {0, 0};
    EXPECT_FLOAT_EQ(m->pitch, m->PitchLimit);
    // The body stays level however far the head is pitched.
    ExpectNear(m->transform().Forward(), {1, 0, 0});
    EXPECT_LT(Aim(*m).y, -0.98f);  // 80 degrees down
    m->aimDirection = {0, 2000};
    Step();
    EXPECT_FLOAT_EQ(m->pitch, -m->PitchLimit);

    // Recoil kicks the view up and fades out.
    m->aimDirection = {0, 0};
    m->pitch = 0;
    m->stun = 2;
    Step();
    EXPECT_LT(m->pitch, 0.0f);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(m->stun, 0.0f);
    const float settled = m->pitch;
    // With the recoil used up, another frame must leave the pitch exactly where it settled.
    Step();
    EXPECT_FLOAT_EQ(m->pitch, settled);

    // The body still faces +X from the earlier turn, so AimFrom has to set the yaw as well as the
    // pitch. It takes effect without a frame in between.
    m->AimFrom(m->head->transform.Position(), m->head->transform.Position() + glm::vec3(0, 5, 5));
    ExpectNear(Aim(*m), glm::normalize(glm::vec3(0, 1, 1)));
}

TEST_F(MotorTest, WalksThroughTheControllerJumpsAndFallsBack) {
    Ground();
    FPSMotor* m = MakeMotor(true);
    m->MoveSpeed = 3;
    Step();
    m->aimDirection = {90, 0};
    Step();
    // The look input is applied again in each frame it stays set. Left at 90, it would keep the
    // player spinning.
    m->aimDirection = {0, 0};
    RunFor(0.5);  // settle on the ground
    auto* body = m->gameObject()->GetComponent<CharacterController>();
    ASSERT_TRUE(body->isGrounded());
    const glm::vec3 start = m->transform().Position();

    // The walk input stays in force until the next Move. At MoveSpeed 3 a full input covers 3
    // units in the second below; taken as 5 it would cover 15.
    m->Move({0, 0, 5});  // longer than 1: taken as 1
    RunFor(1.0);
    const glm::vec3 walked = m->transform().Position() - start;
    EXPECT_NEAR(walked.x, 3.0f, 0.1f);  // forward is +X after the turn
    EXPECT_NEAR(walked.z, 0.0f, kTol);
    EXPECT_NEAR(walked.y, 0.0f, 0.05f);

    m->Move({0, 0, 0});
    m->jumpInput = true;
    Step();
    m->jumpInput = false;
    RunFor(0.2);
    EXPECT_GT(m->transform().Position().y, start.y + 0.5f);
    RunFor(1.5);
    EXPECT_TRUE(body->isGrounded());
    EXPECT_NEAR(m->transform().Position().y, start.y, 0.05f);
}

TEST_F(MotorTest, NothingMovesAtTimeScaleZero) {
    for (bool withController : {true, false}) {
        SCOPED_TRACE(withController ? "controller" : "no controller");
        World::Reset();
        Debug::StartCapture();
        Ground();
        FPSMotor* m = MakeMotor(withController);
        Step();
        RunFor(0.5);
        const glm::vec3 at = m->transform().Position();
        // All inputs are set after time stops, so any change below would come from code that
        // ignores the time scale. That covers recoil and breath as well as walking and looking.
        Time::timeScale = 0;
        m->Move({0, 0, 1});
        m->aimDirection = {7, 3};
        m->stun = 1;
        m->breathTarget = 0;
        RunFor(1.0);
        ExpectNear(m->transform().Position(), at);
        EXPECT_FLOAT_EQ(m->yaw, 0.0f);
        EXPECT_FLOAT_EQ(m->pitch, 0.0f);
        EXPECT_FLOAT_EQ(m->stun, 1.0f);
        EXPECT_FLOAT_EQ(m->breath, 1.0f);
        Time::timeScale = 1;
        // Cleared before time runs again, so the player walks straight along +Z. The Move made
        // while frozen is still in force and supplies the walking.
        m->aimDirection = {0, 0};
        RunFor(1.0);
        EXPECT_GT(m->transform().Position().z, at.z + 1.0f);  // it does walk now
        EXPECT_FLOAT_EQ(m->breath, 0.0f);
    }
}

// ------------------------------------------------------------------ health

class CountingHealth : public DamageManagerBase {
  public:
    int deaths = 0;
    // Not owned, and left dangling once the body's lifetime ends. The pose test copies it into a
    // Ref before it waits that long.
    GameObject* body = nullptr;

  protected:
    void Dead() override {
        // Dead runs in every frame after death, so the body is spawned on the first call only.
        if (deaths++ == 0) body = SpawnDeadBody();
    }
};

using HealthTest = WorldFixture;

TEST_F(HealthTest, DamageStopsAtZeroAndTheDeathStepRunsEachFrame) {
    auto* h = GameObject::Create("deer")->AddComponent<CountingHealth>();
    GameObject* arrow = GameObject::Create("arrow");
    // Health starts at 100: 60 off leaves 40, and the second 60 leaves -20. It isn't clamped to
    // zero.
    h->ApplyDamage(60, {0, 0, 5}, arrow, 12.5f, "head");
    EXPECT_EQ(h->hp, 40);
    Step(3);
    EXPECT_EQ(h->deaths, 0);
    h->ApplyDamage(60, {0, 0, 7}, arrow, 20.0f, "leg");
    EXPECT_EQ(h->hp, -20);
    // A hit on the dead must not overwrite the details of the killing blow. The null attacker
    // would show up as a lost lastHit.
    h->ApplyDamage(50, {1, 0, 0}, nullptr, 99.0f, "late");  // already dead: nothing changes
    EXPECT_EQ(h->hp, -20);
    EXPECT_EQ(h->deadsuffix, "leg");
    EXPECT_FLOAT_EQ(h->distancedamage, 20.0f);
    ExpectNear(h->lastVelocity, {0, 0, 7});
    EXPECT_EQ(h->lastHit.Get(), arrow);
    Step(3);
    // One call for each of the 3 frames since the killing hit, and none from ApplyDamage itself.
    EXPECT_EQ(h->deaths, 3);
    EXPECT_EQ(h->body, nullptr);  // no dead-body templates
}

TEST_F(HealthTest, DeadBodyTakesThePoseAndSkipsGoneTemplates) {
    GameObject* deer = GameObject::Create("deer");
    deer->transform.SetPosition({3, 0, 4});
    deer->transform.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    GameObject* hip = GameObject::Create("Hip", GameObject::Create("Armature", deer));
    GameObject* leg = GameObject::Create("Leg", hip);
    hip->transform.localPosition = {0, 1, 0};
    leg->transform.localRotation = glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0));

    GameObject* gone = GameObject::CreateTemplate("old_body");
    GameObject* tmpl = GameObject::CreateTemplate("deer_dead");
    GameObject* tHip = GameObject::Create("Hip", GameObject::Create("Armature", tmpl));
    GameObject::Create("Leg", tHip);
    // The deer has no Tail, so this part has no pose to copy and must keep the template's own.
    GameObject::Create("Tail", tHip)->transform.localPosition = {0, 0, -1};
    // The Refs are taken while both templates exist. Destroying one then leaves an empty entry at
    // the front of the list, which the spawn must step over.
    std::vector<Ref<GameObject>> bodies{gone, tmpl};
    GameObject::Destroy(gone);
    Step();

    auto* h = deer->AddComponent<CountingHealth>();
    h->deadbody = bodies;
    h->DeadBodyLifeTime = 2.0f;
    // Death follows from the health value alone; no ApplyDamage call is needed.
    h->hp = 0;
    Step();
    ASSERT_NE(h->body, nullptr);
    Ref<GameObject> body = h->body;
    EXPECT_EQ(body->parent(), nullptr);
    ExpectNear(body->transform.Position(), {3, 0, 4});
    ExpectNear(body->transform.Forward(), deer->transform.Forward());
    GameObject* copyHip = body->FindChild("Armature/Hip");
    ExpectNear(copyHip->transform.localPosition, {0, 1, 0});
    // The dot product of two unit quaternions is 1 when they are the same rotation, so this
    // compares all four components at once.
    EXPECT_NEAR(glm::dot(body->FindChild("Armature/Hip/Leg")->transform.localRotation,
                         leg->transform.localRotation),
                1.0f, kTol);
    ExpectNear(body->FindChild("Armature/Hip/Tail")->transform.localPosition, {0, 0, -1});
    EXPECT_EQ(Debug::Warnings().size(), 1u);
    // The body lives for 2 s: still there at 1.9 and gone at 2.1.
    RunFor(1.9);
    EXPECT_TRUE(body);
    RunFor(0.2);
    EXPECT_FALSE(body);
}

// ------------------------------------------------------------------ bullet

std::vector<std::string> g_events;

// Logs the hit under its object's name. It can also destroy the bullet and itself in the middle of
// the hit, before the bullet's own hook has run.
class LoggingReceiver : public AS_HitReceiver {
  public:
    bool destroyBoth = false;
    void OnHit(const RaycastHit& hit, AS_BulletBase& bullet) override {
        g_events.push_back("hit " + gameObject()->name);
        KitHit(hit);
        if (destroyBoth) {
            GameObject::Destroy(bullet.gameObject());
            GameObject::Destroy(gameObject());
        }
    }
};

class HookedBullet : public AS_BulletBase {
  protected:
    void OnRayHit(const RaycastHit& hit) override {
        // Logs HitCount as the hook sees it. The tests expect 0 here and 1 afterwards, so the
        // count goes up only once the hook returns.
        g_events.push_back("hook " + hit.gameObject()->name + " " + std::to_string(HitCount));
    }
};

// Carries its object along +Z by a unit a frame, as the game's slow-motion flight does.
class Carrier : public Component {
  public:
    void Update() override { transform().Translate({0, 0, 1}); }
};

class BulletTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        g_events.clear();
    }
    GameObject* Target(const std::string& name, float z, bool receiver) {
        GameObject* o = GameObject::Create(name);
        o->transform.SetPosition({0, 0, z});
        // The default box is one unit wide, so a target at z = 10 is struck on its front face at
        // 9.5.
        o->AddComponent<BoxCollider>();
        if (receiver) o->AddComponent<LoggingReceiver>();
        return o;
    }
    // Starts at the origin and flies along +Z. With speed 0 it moves only if something else moves
    // it.
    HookedBullet* Bullet(float speed) {
        GameObject* o = GameObject::Create("bullet");
        auto* b = o->AddComponent<HookedBullet>();
        b->Speed = speed;
        return b;
    }
};

TEST_F(BulletTest, FlyingBulletHitsTheFirstColliderOnceReceiverBeforeHook) {
    GameObject* nearT = Target("near", 10, true);
    Target("far", 20, true);
    nearT->AddComponent<AudioSource>();
    auto* receiver = nearT->GetComponent<LoggingReceiver>();
    receiver->HitSound = "thud";
    GameObject* fx = GameObject::CreateTemplate("spark");
    receiver->HitFX = fx;

    HookedBullet* b = Bullet(60.0f);  // a unit a frame
    b->LifeTime = 1.0f;
    // Its own part just ahead of it is never a hit.
    GameObject* tip = GameObject::Create("tip", b->gameObject());
    tip->transform.localPosition = {0, 0, 0.5f};
    // Spans z = 0.3 to 0.7, inside the first unit of flight, so a bullet that tested its own
    // children would stop at once.
    tip->AddComponent<SphereCollider>()->radius = 0.2f;
    Ref<GameObject> bullet = b->gameObject();

    // Time for 30 units of flight, enough to pass both targets. Only the near one may be logged,
    // receiver first.
    RunFor(0.5);
    EXPECT_EQ(g_events, (std::vector<std::string>{"hit near", "hook near 0"}));
    EXPECT_EQ(b->HitCount, 1);
    EXPECT_TRUE(b->hasHit);
    EXPECT_EQ(b->lastHitName, "near");
    EXPECT_EQ(receiver->Hits, 1);
    EXPECT_LT(b->transform().Position().z, 10.5f);  // it stopped where it hit
    ASSERT_FALSE(AudioLog::Entries().empty());
    EXPECT_EQ(AudioLog::Entries().back().clip, "thud");
    GameObject* spark = GameObject::Find("spark");
    ASSERT_NE(spark, nullptr);
    // The copy shares its name with the template. Its position on the struck face shows that Find
    // returned the copy, since the template was never moved.
    EXPECT_NEAR(spark->transform.Position().z, 9.5f, kTol);

    RunFor(0.6);  // its life ends although it has hit
    EXPECT_FALSE(bullet);
    // The hit came about 0.17 s into the flight, so the effect is due to go at about 3.2 s. This
    // wait ends at 3.6 s.
    RunFor(2.5);  // the effect goes 3 s after the hit
    EXPECT_EQ(GameObject::Find("spark"), nullptr);
}

TEST_F(BulletTest, ScenerySpendsTheBulletWithoutReceiverOrHook) {
    Target("wall", 5, false);
    HookedBullet* b = Bullet(60.0f);
    RunFor(0.3);
    EXPECT_TRUE(b->hasHit);
    EXPECT_EQ(b->lastHitName, "wall");
    // HitCount counts hits on receivers only. Plain scenery still stops the bullet and gives its
    // name.
    EXPECT_EQ(b->HitCount, 0);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(BulletTest, BulletMovedByAnotherComponentTestsItsPathAndSurvivesItsReceiver) {
    GameObject* deer = Target("deer", 6, true);
    deer->GetComponent<LoggingReceiver>()->destroyBoth = true;
    // With no speed of its own, the bullet can only find the deer by testing the stretch between
    // its last position and the one the Carrier gave it.
    HookedBullet* b = Bullet(0.0f);
    b->gameObject()->AddComponent<Carrier>();
    Ref<GameObject> bullet = b->gameObject();
    Ref<GameObject> target = deer;
    RunFor(0.2);
    // Destroy waits for the end of the frame, so the hook still has a usable bullet and target
    // after the receiver has asked for both to go.
    EXPECT_EQ(g_events, (std::vector<std::string>{"hit deer", "hook deer 0"}));
    EXPECT_FALSE(bullet);
    EXPECT_FALSE(target);
}

TEST_F(BulletTest, WindComesFromTheRegisteredEnvironment) {
    HookedBullet* calm = Bullet(0.0f);
    // Wind is read when the component is added, with no frame run in between, and is zero while no
    // environment is registered.
    EXPECT_EQ(calm->Wind, glm::vec3(0.0f));

    GameObject* env = GameObject::Create("env");
    env->SetActive(false);  // found while hidden too
    env->AddComponent<AS_Environment>()->WindSpeed = {2, 0, 0};
    // Created after the environment, which it must find as soon as it is added: the next check
    // comes before any frame.
    GameObject::Create("manager")->AddComponent<AS_Manager>();
    ASSERT_NE(AS_Manager::Environment(), nullptr);
    HookedBullet* b = Bullet(60.0f);
    EXPECT_EQ(b->Wind, glm::vec3(2, 0, 0));
    RunFor(1.0);
    // A wind of 2 units per second carries the bullet 2 units sideways in one second.
    EXPECT_NEAR(b->transform().Position().x, 2.0f, 0.05f);

    GameObject::Destroy(env);
    // The object is gone at the end of this frame. After that the lookup must give null and not a
    // stale pointer.
    Step();
    EXPECT_EQ(AS_Manager::Environment(), nullptr);
}

// ------------------------------------------------------------------ NPC AI

class NpcTest : public WorldFixture {
  protected:
    // The animator and agent go on before NpcAI, which picks them up from its own object when it
    // is added. The player stands 3 units away, within attack range.
    void SetUp() override {
        WorldFixture::SetUp();
        player = GameObject::Create("player");
        player->transform.SetPosition({0, 0, 3});
        GameObject* o = GameObject::Create("bear");
        anim = o->AddComponent<Animator>();
        legs = o->AddComponent<NavMeshAgent>();
        ai = o->AddComponent<NpcAI>();
        ai->player = player;
        ai->ShootDelay = 0.5f;
    }
    GameObject* player = nullptr;
    Animator* anim = nullptr;
    NavMeshAgent* legs = nullptr;
    NpcAI* ai = nullptr;
};

TEST_F(NpcTest, AttacksOncePerFinishedAttack) {
    EXPECT_EQ(ai->agent.Get(), legs);
    EXPECT_EQ(ai->animator.Get(), anim);
    Step();
    EXPECT_EQ(ai->AttacksFired, 1);
    EXPECT_FALSE(ai->attackFinished);
    // ShootDelay is 0.5 s, so the attack has ended by now. The next comes 2 s after that end, at
    // about 2.5 s: not at 2.3 s, but by 2.6 s.
    RunFor(0.6);
    EXPECT_TRUE(ai->attackFinished);
    EXPECT_EQ(ai->AttacksFired, 1);
    RunFor(1.7);  // 2 s after the blow's end: not yet
    EXPECT_EQ(ai->AttacksFired, 1);
    RunFor(0.3);
    EXPECT_EQ(ai->AttacksFired, 2);

    // Out of range it only shows how it moves; switched off it does nothing.
    RunFor(1.0);
    player->transform.SetPosition({0, 0, 30});
    legs->speed = 1.0f;
    legs->SetDestination({0, 0, -50});
    RunFor(3.0);
    EXPECT_EQ(ai->AttacksFired, 2);
    EXPECT_EQ(anim->GetInteger("AnimState"), 1);
    legs->speed = 5.0f;
    // AnimState is 0 standing, 1 walking and 2 running, and follows the agent's movement. It is
    // given two frames to catch up after each change.
    Step(2);
    EXPECT_EQ(anim->GetInteger("AnimState"), 2);
    legs->isStopped = true;
    Step(2);
    EXPECT_EQ(anim->GetInteger("AnimState"), 0);
    // Back within range, so being switched off is the only thing that can prevent an attack.
    player->transform.SetPosition(ai->transform().Position());
    ai->SetEnabled(false);
    RunFor(3.0);
    EXPECT_EQ(ai->AttacksFired, 2);
}

TEST_F(NpcTest, ShouldRunAnimalFleesToNewPointInstead) {
    GameObject* refuge = GameObject::Create("refuge");
    refuge->transform.SetPosition({0, 0, -40});
    ai->new_point = refuge;
    ai->should_run = true;
    ai->speedAmount = 0.5f;
    Step();
    // The player is still 3 units away, so this shows that fleeing takes priority over attacking.
    EXPECT_EQ(ai->AttacksFired, 0);
    EXPECT_FLOAT_EQ(ai->speed, ai->runSpeed);
    // The agent gets the run speed scaled by speedAmount, while ai->speed keeps the unscaled
    // value.
    EXPECT_FLOAT_EQ(legs->speed, ai->runSpeed * 0.5f);
    EXPECT_EQ(legs->destination(), glm::vec3(0, 0, -40));
    EXPECT_EQ(anim->GetInteger("AnimState"), 2);
    RunFor(1.0);
    EXPECT_LT(ai->transform().Position().z, -2.0f);

    // Without its agent it stands and fights.
    legs->SetEnabled(false);
    // The animal has run off, so the player is put back beside it to be in range again.
    player->transform.SetPosition(ai->transform().Position() + glm::vec3(0, 0, 1));
    Step();
    EXPECT_EQ(ai->AttacksFired, 1);
}

TEST_F(NpcTest, HidingMidAttackDoesNotLeaveItUnableToAttack) {
    Step();
    EXPECT_FALSE(ai->attackFinished);
    ai->gameObject()->SetActive(false);
    // Longer than the attack delay and the pause after it together. If the attack were left
    // unfinished by the hiding, attackFinished would stay false and no second attack could start.
    RunFor(3.0);
    ai->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(ai->AttacksFired, 2);
}

// ------------------------------------------------------------------ engine parts

using EnginePartsTest = WorldFixture;

TEST_F(EnginePartsTest, AnimatorEventsFireOnceInTimeOrderAndMayEndTheirObject) {
    GameObject* o = GameObject::Create("clip");
    auto* a = o->AddComponent<Animator>();
    std::vector<std::string> fired;
    // Added out of order on purpose: the events must fire by time, not in the order they were
    // added.
    a->AddEvent(0.3f, [&](GameObject&) { fired.push_back("late"); });
    a->AddEvent(0.1f, [&](GameObject&) { fired.push_back("early"); });
    a->AddEvent(0.2f, [&](GameObject& self) {
        fired.push_back("hide");
        self.SetActive(false);
    });
    a->AddEvent(0.6f, [&](GameObject& self) {
        fired.push_back("end");
        GameObject::Destroy(&self);
    });
    Time::timeScale = 0;  // a scaled clock stands still
    world().Step(1.0);
    EXPECT_TRUE(fired.empty());
    Time::timeScale = 1;
    // One long frame makes the events at 0.1, 0.2 and 0.3 s due together. The one at 0.2 hides the
    // object, so the one at 0.3 has to wait although its time has come.
    world().Step(0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "hide"}));
    o->SetActive(true);
    // Delivers the held-back event first, then the one at 0.6 s that destroys the object. The
    // earlier two must not fire again.
    world().Step(0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "hide", "late", "end"}));
    Step(5);
    EXPECT_EQ(fired.size(), 4u);
    EXPECT_EQ(GameObject::Find("clip"), nullptr);

    // On real time the clip runs while the game is frozen.
    auto* real = GameObject::Create("real")->AddComponent<Animator>();
    real->unscaledTime = true;
    int count = 0;
    real->AddEvent(0.2f, [&](GameObject&) { ++count; });
    Time::timeScale = 0;
    // Game time stands still, so only an animator on unscaled time can reach the event at 0.2 s.
    RunFor(0.5);
    EXPECT_EQ(count, 1);
}

TEST_F(EnginePartsTest, ViewportPointsAndAgentWalking) {
    GameObject* c = GameObject::Create("cam");
    c->transform.SetPosition({1, 2, 3});
    c->transform.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Two zero factors would make a full transform matrix impossible to invert, so the view has to
    // come from position and rotation alone.
    c->transform.localScale = {0, 2, 0};  // a scale is no part of the view
    auto* cam = c->AddComponent<Camera>();
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 0}), {1, 2, 3});
    // The third component is the distance in front of the camera. Turned 90 degrees about Y it
    // looks along +X, so 10 units ahead of x = 1 is x = 11.
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 10}),
               glm::vec3(1, 2, 3) + glm::vec3(10, 0, 0));

    auto* agent = GameObject::Create("walker")->AddComponent<NavMeshAgent>();
    agent->speed = 2.0f;
    agent->stoppingDistance = 1.0f;
    // The target is 5 units up, but the agent keeps to its own height and is expected at y = 0 all
    // the way.
    agent->SetDestination({10, 5, 0});
    RunFor(1.0);
    ExpectNear(agent->transform().Position(), {2, 0, 0}, 0.05f);
    ExpectNear(agent->transform().Forward(), {1, 0, 0});
    agent->isStopped = true;
    RunFor(1.0);
    EXPECT_NEAR(agent->transform().Position().x, 2.0f, 0.05f);
    agent->isStopped = false;
    Time::timeScale = 0;
    // A zero time scale must hold the agent just as isStopped did, this time with the stop flag
    // cleared.
    RunFor(1.0);
    EXPECT_NEAR(agent->transform().Position().x, 2.0f, 0.05f);
    Time::timeScale = 1;
    RunFor(10.0);
    EXPECT_NEAR(agent->transform().Position().x, 9.0f, kTol);  // stops short by stoppingDistance
    // Only the ground distance counts, 10 - 9 = 1; with the 5 units of height it would be about
    // 5.1.
    EXPECT_NEAR(agent->remainingDistance(), 1.0f, kTol);
}

}  // namespace
