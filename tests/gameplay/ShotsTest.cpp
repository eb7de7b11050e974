/*
 * Fires the player's gun at animals, scenery and empty air and checks what a shot does to the gun,
 * the HUD, the animals and the level. A test places animals with AddAnimal, turns the gun with
 * AimAt, shoots with Fire and lets frames pass before it reads health, Objectives, HUD objects and
 * log lines. An ordinary hit lowers the health at once, and the death is handled and counted on
 * the next frame. The last animal of a numbered level is killed by a bullet that flies while game
 * time stands still. Other tests cover the magazine, spread, zoom, changing guns, damage by body
 * part and an animal's attack on the player.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/epsilon.hpp>
#include <set>

#include "gameplay/AutoFire.h"
#include "gameplay/GunHanddle.h"
#include "gameplay/Hit_Body.h"
#include "gameplay/night_vission_shader_change.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/Time.h"
#include "platform/kits/AS_BulletBase.h"
#include "platform/kits/MinimapItem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "support/HuntFixture.h"
#include "world/AnimalAI.h"
#include "world/animal_spawner.h"

namespace {

// Compares axis by axis, so each may be off by eps. Bullet directions are given a wider limit than
// the default because the gun's spread turns them a little.
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// Counts entries, so a sound that was started twice does not pass for one.
int Plays(const std::string& clip) {
    const auto& log = AudioLog::Entries();
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](auto& e) { return e.clip == clip; }));
}

class Shots : public HuntFixture {
  protected:
    // Reads the crosshair's own switch. It says nothing about a parent being hidden, which is why
    // the HUD object is checked separately.
    bool Crosshair() const { return hud->cross_img->gameObject()->activeSelf(); }
    // The text can be read while the tag is hidden, so tests check its active state as well.
    std::string KillTag() const { return hud->kill_tag->GetComponent<Text>()->text; }
};

TEST_F(Shots, ALevelOfThreeEndsWithTheSlowMotionFinisher) {
    Animal first = AddAnimal("Deer1", -6);
    Animal second = AddAnimal("Deer2", 0);
    Animal last = AddAnimal("Deer3", 6);
    auto* icon = first.root->AddComponent<MinimapItem>();
    auto* look = last.root->AddComponent<night_vission_shader_change>();
    look->shader_ = "deer";
    look->object_to_change = last.Part("Body")->AddComponent<Renderer>();
    // Begins with another material, so that the finisher's change to the one named in shader_ can
    // be seen.
    look->object_to_change->material = "outline";
    look->arrow = GameObject::Create("arrow", last.root);
    auto* ai = last.root->AddComponent<AnimalAI>();
    auto* agent = last.root->AddComponent<NavMeshAgent>();

    // Any part will do while more than one animal is left: the untagged antlers.
    AimAt(first.Part("Antlers"));
    // Hidden first, so that finding it active afterwards proves the shot brought it back.
    hud->cross_img->gameObject()->SetActive(false);
    Fire();
    EXPECT_EQ(Count("kill remaining animals"), 1);
    EXPECT_EQ(first.health->hp, 0);
    EXPECT_FALSE(icon->iconShown);
    EXPECT_TRUE(Crosshair());
    EXPECT_TRUE(hud->kill_tag->activeSelf());
    EXPECT_FALSE(hud->fire_pressed);
    Step();
    EXPECT_FALSE(first.root->activeSelf());  // died on the next frame
    EXPECT_EQ(level->Objectives, 2);

    AimAt(second.Part("Leg"));
    Fire();
    Step();
    EXPECT_FALSE(second.root->activeSelf());
    EXPECT_EQ(level->Objectives, 1);

    // The last one: an untagged part does nothing at all.
    AimAt(last.Part("Antlers"));
    Fire();
    EXPECT_EQ(last.health->hp, 100);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(Roots("Bullets").empty());
    // Still the two lines from the earlier kills; this shot added none.
    EXPECT_EQ(Count("kill remaining animals"), 2);

    AimAt(last.Part("Head"));
    gun->BulletNum = 2;  // one finisher, however many pellets hit
    Fire();
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_FALSE(hud->hud_->activeSelf());
    EXPECT_FALSE(Crosshair());
    EXPECT_FALSE(hud->slider_->gameObject()->activeSelf());
    EXPECT_FALSE(hud->player->activeSelf());
    EXPECT_FALSE(music->activeSelf());
    EXPECT_EQ(look->object_to_change->material, "deer");
    EXPECT_FALSE(look->arrow->activeSelf());
    EXPECT_FALSE(look->enabled());
    EXPECT_FALSE(ai->enabled());
    EXPECT_FALSE(agent->enabled());
    EXPECT_EQ(last.health->hp, 100);  // the bullet deals the kill
    // Exactly one is expected although BulletNum is 2, since two finishers would deal the last
    // kill twice.
    auto bullets = Roots("Bullets");
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_TRUE(Near(bullets[0]->transform.Position(), shootpoint->transform.Position()));
    // Along the camera, within the rifle's spread.
    EXPECT_TRUE(Near(bullets[0]->transform.Forward(), camera->transform().Forward(), 2e-3f));

    // Fire held on does not end the slow motion. The bullet flies on real
    // time while game time stands still, then kills.
    for (int i = 0; i < 5; ++i) {
        Step();
        gun->Shoot();
    }
    EXPECT_EQ(Time::timeScale, 0.0f);
    // The two kills, the antlers and the head make four. The five attempts during the slow motion
    // fired nothing and left time at 0.
    EXPECT_EQ(gun->ShotCount, 4);
    RunFor(1);
    EXPECT_EQ(Count("active bullet"), 1);
    EXPECT_FALSE(last.root->activeSelf());
    EXPECT_EQ(level->Objectives, 0);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(hud->kill_tag->activeSelf());
    EXPECT_EQ(KillTag(), "You Are A Good Hunter");
    EXPECT_FALSE(Crosshair());

    // Two seconds of game time after the impact the HUD is back.
    RunFor(1.5);
    // The second run above and this second and a half together cover the bullet's flight and the
    // two seconds after it.
    EXPECT_TRUE(Crosshair());
    EXPECT_TRUE(hud->hud_->activeSelf());
    EXPECT_TRUE(hud->player->activeSelf());
    EXPECT_FALSE(hud->kill_tag->activeSelf());
    EXPECT_FALSE(hud->fire_pressed);
}

// The visible bullet of a miss is only seen: one that strays into an animal
// (the camera and the aim point are apart) wounds nothing and praises nothing.
TEST_F(Shots, AStrayMissBulletPassesThroughAnAnimal) {
    auto deer = AddAnimal("Deer1", 0);
    Step();
    // Placed and aimed by hand, because the gun fires this bullet only when its shot finds
    // nothing, and here it has to meet an animal.
    GameObject* stray = GameObject::Instantiate(*gun->miss_bullet);
    stray->transform.SetPosition(kEye);
    stray->transform.LookAt(deer.Part("Body")->transform.Position());
    Debug::ClearCaptured();
    RunFor(1);
    EXPECT_EQ(deer.health->hp, 100);
    EXPECT_EQ(hud->kill_tag->GetComponent<Text>()->text, "");
    EXPECT_EQ(Count("You Are A Good Hunter"), 0);
    RunFor(3);
    EXPECT_FALSE(hud->great_job->activeSelf());  // no after-shot either
}

TEST_F(Shots, AMissFiresTheVisibleBulletAndASceneryHitOnlyResetsTheZoom) {
    AddAnimal("Deer1", 0);
    hud->slider_->SetValue(2);
    // Slider up and crosshair hidden is how a zoomed shot leaves the HUD, so both resets below are
    // real changes.
    hud->cross_img->gameObject()->SetActive(false);
    AimAt({-100, kEye.y, 0});  // nothing there
    Fire();
    EXPECT_EQ(hud->slider_->value(), 0.0f);
    EXPECT_TRUE(Crosshair());
    EXPECT_FALSE(hud->fire_pressed);
    auto miss = Roots("miss_bullet");
    ASSERT_EQ(miss.size(), 1u);
    EXPECT_TRUE(Near(miss[0]->transform.Position(), camera->transform().Position()));
    EXPECT_TRUE(Near(miss[0]->transform.Forward(), camera->transform().Forward(), 2e-3f));

    // Scenery: the shot leaves the crosshair as it was...
    hud->cross_img->gameObject()->SetActive(false);
    AimAt(rock->transform.Position());
    Fire();
    EXPECT_EQ(Count("hit untaged object"), 1);
    EXPECT_EQ(hud->slider_->value(), 0.0f);
    EXPECT_FALSE(Crosshair());
    // A miss clears fire_pressed, while a hit on scenery leaves it set.
    EXPECT_TRUE(hud->fire_pressed);
    EXPECT_EQ(Roots("miss_bullet").size(), 1u);  // only the miss's
    // ...but zoomed in, the zoom slider's reset ends the zoom, and the slider's
    // own action brings the crosshair back.
    hud->slider_->SetValue(2);
    // Raising the slider hides the crosshair by itself, so the crosshair seen after the shot can
    // only come from the zoom's end.
    ASSERT_FALSE(Crosshair());
    Fire();
    EXPECT_EQ(Count("hit untaged object"), 2);
    EXPECT_EQ(hud->slider_->value(), 0.0f);
    EXPECT_FALSE(gun->Zooming);
    EXPECT_TRUE(Crosshair());
    EXPECT_TRUE(Roots("miss_bullet").empty());  // its 2 s are over; scenery fires none
    EXPECT_EQ(Count("kill remaining animals"), 0);
}

TEST_F(Shots, AnUncountedDeathTurnsTheMusicBackOnAndAShotClearsTheFlag) {
    Animal a = AddAnimal("Deer1", -6);
    Animal b = AddAnimal("Deer2", 6);
    // While this is set, a death leaves Objectives alone.
    hud->uncounted_animal = true;
    music->SetActive(false);
    // Killed by setting the health, because a shot at an animal would clear the flag before the
    // death was handled.
    a.health->hp = 0;
    Step();
    EXPECT_FALSE(a.root->activeSelf());
    EXPECT_EQ(level->Objectives, 3);
    EXPECT_TRUE(music->activeSelf());

    AimAt(b.Part("Body"));
    Fire();
    EXPECT_FALSE(hud->uncounted_animal);
    Step();
    // With the flag cleared by the shot, this death counts again and takes 3 down to 2.
    EXPECT_EQ(level->Objectives, 2);
}

TEST_F(Shots, ThePlayersDeathFailsTheLevelOnceAndLaterKillsCountNothing) {
    Animal deer = AddAnimal("Deer1", 0);
    playerHealth->hp = 0;
    // The health stays at 0 for two seconds, long enough for a second failure to show in the log
    // or the sounds.
    RunFor(2);
    EXPECT_EQ(Count("level fail"), 1);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_TRUE(failedPanel->activeSelf());
    EXPECT_EQ(Plays("level_failed"), 1);
    EXPECT_FALSE(hud->player->activeSelf());

    deer.health->hp = 0;
    Step();
    EXPECT_FALSE(deer.root->activeSelf());
    // The animal still dies and disappears, but a lost level no longer counts it.
    EXPECT_EQ(level->Objectives, 3);
}

// With BulletNum at 3 a shot costs three bullets whatever it hits, so 10 falls to 7, 4 and 1.
TEST_F(Shots, FreeHuntingSpendsEveryPelletAndReplacesEveryDeadAnimal) {
    ModeSelection::Current().mode_index = 3;
    ModeSelection::Current().free_mode_index = 0;
    level->Objectives = 0;
    level->bullets_remaining = 10;
    gun->BulletNum = 3;
    GameObject* spawner = GameObject::Create("spawner_");
    // Kept inactive until its lists are filled, so that it begins with all five animals and places
    // at hand.
    spawner->SetActive(false);
    auto* spawn = spawner->AddComponent<animal_spawner>();
    for (int k = 0; k < 5; ++k) {
        spawn->animals.emplace_back(GameObject::CreateTemplate("FreeDeer"));
        GameObject* point = GameObject::Create("point", spawner);
        point->transform.SetPosition({10.0f * k, 0, -200});
        spawn->positions.emplace_back(point);
    }
    spawner->SetActive(true);
    // One animal for each of the five positions as soon as the spawner becomes active.
    ASSERT_EQ(Roots("FreeDeer").size(), 5u);
    Animal a = AddAnimal("Deer1", -6);
    Animal b = AddAnimal("Deer2", 6);

    AimAt({-100, kEye.y, 0});
    Fire();
    EXPECT_EQ(level->bullets_remaining, 7);  // misses count too
    AimAt(a.Part("Head"));
    Fire();
    EXPECT_EQ(level->bullets_remaining, 4);
    EXPECT_EQ(Time::timeScale, 1.0f);  // never the finisher
    EXPECT_TRUE(Roots("Bullets").empty());
    Step();
    EXPECT_FALSE(a.root->activeSelf());
    // Antlers kill here, though they do nothing to the last animal of a numbered level, because
    // free hunting has no finisher.
    AimAt(b.Part("Antlers"));
    Fire();
    Step();
    EXPECT_FALSE(b.root->activeSelf());
    EXPECT_EQ(level->bullets_remaining, 1);
    EXPECT_EQ(Count("deer free mode jungle"), 2);
    // The five from the start and one for each of the two deaths, although the dead animals did
    // not come from the spawner.
    EXPECT_EQ(Roots("FreeDeer").size(), 7u);
}

// One shot, with the gun before and after it. clip is the magazine and ammoIn the round in the
// chamber; in state, 0 is ready, 1 the bolt cycle and 3 the reload.
struct CycleCase {
    bool semiAuto;
    int clip, ammoIn;
    // after the shot
    bool fired;
    int clipAfter, ammoAfter, state;
};

// A semi-automatic with 5 in the magazine fires the chambered round and loads the next, leaving 4
// and 1. A bolt action leaves 5 and 0, since its chamber is filled by the bolt cycle and not by
// the shot.
TEST_F(Shots, TheShotCyclesChamberAndMagazine) {
    const CycleCase cases[] = {
        {true, 5, 1, true, 4, 1, 0},    // the next round is chambered at once
        {true, 1, 1, true, 0, 1, 3},    // the last round: reload pending
        {true, 0, 1, true, 0, 1, 3},    // nothing left to chamber
        {false, 5, 1, true, 5, 0, 1},   // bolt action: the bolt cycle follows
        {false, 0, 1, true, 0, 0, 3},   // and with an empty magazine, the reload
        {false, 0, 0, false, 0, 0, 3},  // an empty chamber only checks the magazine
        {true, 3, 0, false, 3, 0, 0},
    };
    AimAt({-100, kEye.y, 0});
    gun->BoltTime = gun->ReloadTime = 1000;  // the kit's cycles stay out of the way
    int shots = 0;
    for (const CycleCase& c : cases) {
        // Set back for each case, because a gun still in the bolt or reload state would ignore the
        // shot.
        gun->gunState = 0;
        gun->SemiAuto = c.semiAuto;
        gun->Clip = c.clip;
        gun->AmmoIn = c.ammoIn;
        Fire();
        // ShotCount is never set back between cases, so it is compared with a running total.
        shots += c.fired ? 1 : 0;
        EXPECT_EQ(gun->ShotCount, shots) << c.semiAuto << c.clip << c.ammoIn;
        EXPECT_EQ(gun->Clip, c.clipAfter) << c.semiAuto << c.clip << c.ammoIn;
        EXPECT_EQ(gun->AmmoIn, c.ammoAfter) << c.semiAuto << c.clip << c.ammoIn;
        EXPECT_EQ(gun->gunState, c.state) << c.semiAuto << c.clip << c.ammoIn;
    }

    // Not ready, or too soon after the last shot: ignored; a reload request
    // during the bolt cycle changes nothing.
    gun->SemiAuto = false;
    gun->Clip = 5;
    gun->AmmoIn = 1;
    gun->gunState = 1;
    Fire();
    gun->Reload();
    EXPECT_EQ(gun->ShotCount, shots);
    EXPECT_EQ(gun->gunState, 1);
    EXPECT_EQ(gun->Clip, 5);
    EXPECT_EQ(gun->AmmoIn, 1);
    gun->gunState = 0;
    gun->Shoot();
    EXPECT_EQ(gun->ShotCount, ++shots);
    gun->gunState = 0;
    gun->AmmoIn = 1;
    // State and chamber are made ready again, so only the firing rate can refuse this shot, which
    // comes a tenth of a second early.
    RunFor(gun->FireRate - 0.1);
    gun->Shoot();
    EXPECT_EQ(gun->ShotCount, shots);  // too soon

    // A ready gun reloads on request.
    gun->gunState = 0;
    gun->Clip = 4;
    gun->AmmoIn = 1;
    gun->Reload();
    // A requested reload gives up the four rounds in the magazine and the one in the chamber at
    // once, before its cycle has run.
    EXPECT_EQ(gun->Clip, 0);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->gunState, 3);
    // The reload is heard once, as its cycle begins.
    Step(3);
    const auto& played = AudioLog::Entries();
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [](const AudioLog::Entry& e) { return e.clip == "reload"; }),
              1);

    // An inactive gun ignores the trigger, but the attempt still unfreezes time.
    gun->gunState = 0;
    gun->Clip = 5;
    gun->AmmoIn = 1;
    // The gun is loaded and ready, so it is this switch that holds the shot back.
    gun->Active = false;
    Time::timeScale = 0;
    RunFor(1);
    gun->Shoot();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(gun->ShotCount, shots);
}

// Flashes and shells have separate lifetimes, so the waits are chosen to stop just before and just
// after each one ends.
TEST_F(Shots, EachShotFlashesAndASemiAutomaticEjectsAShell) {
    AimAt({-100, kEye.y, 0});
    GameObject* muzzle = gun->MuzzlePoint.Get();
    ASSERT_NE(muzzle, nullptr);
    Fire();
    ASSERT_EQ(muzzle->childCount(), 1u);
    // A Ref reads as empty once its object is destroyed, which is how the end of the flash is
    // noticed below.
    Ref<GameObject> first = muzzle->GetChild(0);
    EXPECT_TRUE(Roots("shell").empty());  // the rifle is a bolt action

    GameObject* shell = GameObject::CreateTemplate("shell");
    shell->AddComponent<BoxCollider>()->size = glm::vec3(0.02f);
    gun->Shell = shell;
    gun->ShellSpawn = GameObject::Create("ShellSpawn", gun->gameObject());
    gun->SemiAuto = true;
    gun->BulletNum = 2;
    Fire();                               // 1.1 s after the first
    // One flash from the first shot and two from this one, whose two pellets still eject a single
    // shell.
    EXPECT_EQ(muzzle->childCount(), 3u);  // one flash per pellet
    auto shells = Roots("shell");
    ASSERT_EQ(shells.size(), 1u);
    Ref<GameObject> flying = shells[0];
    const glm::vec3 start = flying->transform.Position();
    // The template was given only a collider, so the body that lets the shell fly was added when
    // it was ejected.
    EXPECT_NE(flying->GetComponent<Rigidbody>(), nullptr);
    RunFor(0.5);
    EXPECT_NE(flying->transform.Position(), start);
    RunFor(1.35);
    // The first flash is 1.1 + 0.5 + 1.35 = 2.95 s old here and 3.05 s after the next wait.
    EXPECT_TRUE(first);
    RunFor(0.1);
    EXPECT_FALSE(first);  // a flash goes after 3 s
    EXPECT_EQ(muzzle->childCount(), 2u);
    RunFor(1.1);
    // The second shot's flashes are now 0.5 + 1.35 + 0.1 + 1.1 = 3.05 s old, so they are gone too.
    EXPECT_EQ(muzzle->childCount(), 0u);
    RunFor(1.9);
    // The shell came with the second shot, so it is 3.05 + 1.9 = 4.95 s old here and passes 5 s in
    // the next wait.
    EXPECT_TRUE(flying);
    RunFor(0.1);
    EXPECT_FALSE(flying);  // the shell after 5 s
}

TEST_F(Shots, SpreadStaysWithinItsRangeAroundTheOffset) {
    gun->Offset = {2, -3};
    gun->Spread = 0;
    // Offset is in thousandths: with no spread, 2 and -3 become 0.002 and -0.003, and the third
    // axis stays at 0.
    EXPECT_TRUE(Near(gun->SpreadVector(), glm::vec3(0.002f, -0.003f, 0), 1e-6f));
    gun->Spread = 2;
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        // Scaling by 1000 and taking the offset away leaves just the random part, which has to be
        // a whole number on each axis.
        glm::vec3 v = gun->SpreadVector() * 1000.0f - glm::vec3(2, -3, 0);
        for (int k = 0; k < 3; ++k) {
            int n = static_cast<int>(std::lround(v[k]));
            EXPECT_NEAR(v[k], n, 1e-3);
            seen.insert(n);
        }
    }
    // A spread of 2 reaches from -2 up to but not including 2. With 900 draws over four values, it
    // is all but certain that each turns up.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
}

TEST_F(Shots, ZoomToggleStepsThroughTheLevelsAndBack) {
    ASSERT_EQ(gun->ZoomFOVLists.size(), 3u);
    // Three zoom levels, where 0 means not zoomed: the toggle goes up to 2 and then wraps round to
    // 0.
    const int expected[] = {1, 2, 0};
    for (int level_ : expected) {
        gun->ZoomToggle();
        EXPECT_EQ(gun->IndexZoom, level_);
        EXPECT_EQ(gun->Zooming, level_ != 0);
        EXPECT_EQ(hud->zoom_pressed, level_ != 0);
        EXPECT_EQ(Crosshair(), level_ == 0);
    }
    // Four lines for three toggles, because the return to level 0 adds "no zoom" at the end.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"zoom", "zoom", "zoom", "no zoom"}));

    // The wheel stops at both ends, and only on the gun in use.
    struct Case {
        // Unlike the toggle, the wheel does not wrap: up from 2 stays at 2 and down from 0 stays
        // at 0. A step of 0 goes down, so 1 becomes 0.
        int start, step, expected;
    } cases[] = {{0, 1, 1}, {2, 1, 2}, {2, -1, 1}, {0, -1, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        gun->IndexZoom = c.start;
        gun->ZoomDelta(c.step);
        EXPECT_EQ(gun->IndexZoom, c.expected) << c.start << " " << c.step;
    }
    gun->Active = false;
    gun->ZoomDelta(1);
    // The last case left the index at 0, so a step taken by the inactive gun would show as 1.
    EXPECT_EQ(gun->IndexZoom, 0);
    gun->Active = true;

    gun->Zoom();
    EXPECT_TRUE(gun->Zooming);
    gun->Zoom();
    EXPECT_FALSE(gun->Zooming);
}

TEST_F(Shots, TheScopeFollowsTheZoom) {
    gun->Zooming = true;
    Step();
    EXPECT_TRUE(hud->scope->activeSelf());
    gun->Zooming = false;
    Step();
    EXPECT_FALSE(hud->scope->activeSelf());
    // Without the camera the scope is left alone.
    camera->SetEnabled(false);
    gun->Zooming = true;
    Step();
    // The scope was hidden by the step before, and zooming would normally show it. Staying hidden
    // means the gun did not touch it.
    EXPECT_FALSE(hud->scope->activeSelf());
}

TEST_F(Shots, TheGunHandlerEquipsSwitchesAndReloads) {
    GunHanddle* handler = guns;  // the player's, holding the rifle
    ASSERT_EQ(handler->CurrentGun(), gun);
    auto* spare = GameObject::Create("spare", playerMain)->AddComponent<Gun>();
    handler->Guns.emplace_back(spare);
    // Moves to the next gun in the list, switching the old one off and the new one on. With two
    // guns, a second call comes back to the first.
    handler->SwitchGun();
    EXPECT_FALSE(gun->Active);
    EXPECT_TRUE(spare->Active);
    // Aim offset and zoom reach the gun in hand only.
    handler->OffsetAdjust({1, 2});
    handler->Zoom();
    EXPECT_EQ(spare->Offset, glm::vec2(1, 2));
    EXPECT_EQ(spare->IndexZoom, 1);
    EXPECT_EQ(gun->Offset, glm::vec2(0, 0));
    EXPECT_EQ(gun->IndexZoom, 0);
    handler->SwitchGun();  // round to the first again
    EXPECT_EQ(handler->CurrentGun(), gun);
    EXPECT_TRUE(gun->Active);
    EXPECT_FALSE(spare->Active);
    handler->Zoom();
    handler->ZoomAdjust(1);
    handler->ZoomAdjust(-1);
    // The rifle went from 0 to 1 with Zoom, then up to 2 and back to 1. The spare keeps the 1 it
    // was given while it was in hand.
    EXPECT_EQ(gun->IndexZoom, 1);
    EXPECT_EQ(spare->IndexZoom, 1);

    hud->fire_pressed = true;
    handler->Reload();
    EXPECT_EQ(Count("reloading"), 1);
    EXPECT_FALSE(hud->fire_pressed);
    EXPECT_EQ(gun->gunState, 3);

    // A handler takes up the gun its index names when it starts.
    GameObject* holder = GameObject::Create("GunHanddle");
    // Inactive while the list and index are set, so that the handler starts with both in place.
    holder->SetActive(false);
    auto* second = holder->AddComponent<GunHanddle>();
    second->Guns = {gun, spare};
    second->GunIndex = 1;
    holder->SetActive(true);
    Step();
    // Starting with index 1 takes up the spare and also switches off the rifle, which was active
    // until then.
    EXPECT_FALSE(gun->Active);
    EXPECT_TRUE(spare->Active);

    // A bad index is reported, and every action is then ignored.
    handler->GunIndex = 7;
    EXPECT_EQ(handler->CurrentGun(), nullptr);
    handler->Shoot();
    handler->Reload();
    // Still the one line from the good reload: with no gun to act on, the request is not even
    // logged.
    EXPECT_EQ(Count("reloading"), 1);
    GameObject* other = GameObject::Create("GunHanddle2");
    other->SetActive(false);
    // Its list is empty, so index 2 names no gun and the handler has to warn when it starts.
    other->AddComponent<GunHanddle>()->GunIndex = 2;
    other->SetActive(true);
    Step();
    EXPECT_FALSE(Debug::Warnings().empty());
}

struct PartCase {
    const char* tag;
    const char* text;  // "" when nothing is shown
    int damage;
};

// Calls OnHit directly with a hit found by a ray, so the gun and its finisher play no part and
// each tag's damage and text can be seen alone.
TEST_F(Shots, BodyPartsDealDamageAndPraiseByTheirTag) {
    const PartCase cases[] = {
        {"Body", "Good Shoot", 50},
        {"Leg", "", 50},
        {"Head", "Nice  Shoot", 100},
        {"Lung", "Owesome shoot", 100},
        {"Heart", "Very Good Shoot", 100},
        {"PIGEON", "You Are A Good Hunter", 100},
        {"Untagged", "", 0},
        {"brain", "", 0},
    };
    GameObject* shooter = GameObject::Create("kit_bullet");
    auto* bullet = shooter->AddComponent<AS_BulletBase>();
    GameObject* effects = GameObject::Create("slow_motion_bullet");
    auto* look = effects->AddComponent<for_active_>();
    look->hit_particles = GameObject::Create("hit_particles", effects);
    float x = 0;
    for (const PartCase& c : cases) {
        x += 5;
        // 200 hp is twice the largest damage in the table, so the animal survives and its
        // remaining health can be read.
        Animal animal = AddAnimal(std::string("Deer_") + c.tag, x, 0, 200);
        GameObject* part = animal.Part("Body");
        part->tag = c.tag;
        part->GetComponent<Hit_Body>()->Suffix = "_suffix";
        Step();  // its receiver finds the animal's health
        hud->kill_tag->SetActive(false);
        // Emptied for each case, or a tag that shows nothing would appear to show the praise of
        // the one before.
        hud->kill_tag->GetComponent<Text>()->text = "";
        look->hit_particles->SetActive(false);
        bullet->shootingPoint = {x, 1, -5};
        Debug::ClearCaptured();

        RaycastHit hit;
        // The ray starts at the shooting point and runs along z at the animal's own x. The hit
        // must be the retagged part, or the case would test another one.
        ASSERT_TRUE(Physics::Raycast({x, 1, -5}, {0, 0, 1}, 100, Physics::AllLayers, hit));
        ASSERT_EQ(hit.gameObject(), part);
        part->GetComponent<Hit_Body>()->OnHit(hit, *bullet);
        EXPECT_EQ(animal.health->hp, 200 - c.damage) << c.tag;
        EXPECT_EQ(KillTag(), c.text) << c.tag;
        EXPECT_EQ(hud->kill_tag->activeSelf(), *c.text != '\0') << c.tag;
        EXPECT_EQ(Count("body123"), std::string(c.tag) == "Body" ? 1 : 0);
        // The animal's name is logged and the hit particles are shown for each tag in the table,
        // even for those that do no damage.
        EXPECT_EQ(Count(animal.root->name), 1) << c.tag;
        EXPECT_TRUE(look->hit_particles->activeSelf());
        if (c.damage > 0) {
            EXPECT_FLOAT_EQ(animal.health->distancedamage, 4.0f)
                << c.tag;  // z -5 to the face at -1
            EXPECT_EQ(animal.health->deadsuffix, "_suffix");
        }
        // Removed, with a frame for that to take effect, before the next animal is built.
        GameObject::Destroy(animal.root);
        Step();
    }
}

TEST_F(Shots, AnimalAttacksWoundThePlayerUntilTheLevelFails) {
    GameObject* bear = GameObject::Create("Bear");
    // Inactive until the agent, animator and player are assigned, so that the animal does not
    // start without them.
    bear->SetActive(false);
    bear->transform.SetPosition({2, 0, 2});
    auto* ai = bear->AddComponent<AnimalAI>();
    auto* agent = bear->AddComponent<NavMeshAgent>();
    auto* animator = bear->AddComponent<Animator>();
    ai->agent = agent;
    ai->animator = animator;
    ai->player = playerMain;  // as the scene's animals have it
    bear->SetActive(true);

    // The 600 frames are a limit: a bear that never reaches its attack fails the check below
    // instead of running the test forever.
    for (int i = 0; i < 600 && Count("doing attack") == 0; ++i) Step();
    ASSERT_EQ(Count("doing attack"), 1);
    EXPECT_EQ(playerHealth->hp, 70);  // the player's rig carries the health
    EXPECT_EQ(animator->GetInteger("AnimState"), 3);
    EXPECT_EQ(animator->TriggerCount("Attack"), 1);
    EXPECT_TRUE(agent->isStopped);
    EXPECT_FALSE(ai->attackFinished);
    // The wound comes as the attack begins, but the effect on the screen appears only after
    // ShootDelay.
    EXPECT_FALSE(hud->hit_effect->activeSelf());
    RunFor(ai->ShootDelay + 0.05);
    EXPECT_TRUE(hud->hit_effect->activeSelf());
    EXPECT_EQ(Count("attack"), 1);
    EXPECT_EQ(ai->AttacksFired, 1);
    RunFor(ai->ShootDelay + ai->shotDuration + 0.8);
    // Once the attack is over the animator is back in state 0, and the bear is free to attack
    // again.
    EXPECT_TRUE(ai->attackFinished);
    EXPECT_EQ(animator->GetInteger("AnimState"), 0);

    RunFor(30);
    // Compared with 1 and not with 0, since the last attack may take more health than is left.
    EXPECT_LT(playerHealth->hp, 1);
    // Further attacks could fall within the 30 s, yet the level has to fail just once.
    EXPECT_EQ(Count("level fail"), 1);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
}

}  // namespace
