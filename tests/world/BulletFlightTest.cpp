/*
 * Checks the slow-motion bullet from its opening clip to its removal, inside the hunt scene. Three
 * tests launch a bare bullet towards a wide block, two of them in frames so short that log lines
 * and damage can be counted frame by frame. The last one uses the scene's own bullet template. The
 * flight runs on real time while game time is stopped, so the tests follow Time::timeScale along
 * with the position.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "gameplay/AS_Bullet.h"
#include "gameplay/Hit_Body.h"
#include "gameplay/night_vission_shader_change.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "state/Layers.h"
#include "support/HuntFixture.h"

namespace {

bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    // Each component is compared on its own, so this is not a distance.
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// The slow-motion bullet on its own: fired along +Z from just in front of the
// eye at a big block on layer 9 whose face is 10 units ahead, at 0.1 units a
// frame, so the frames it spends near the face can be counted.
class BulletFlight : public HuntFixture {
  protected:
    void SetUp() override {
        HuntFixture::SetUp();
        world().fixedStep = 1.0 / 750.0;  // speed 5 x 15 = 75 units/s
        block = GameObject::Create("Block");
        block->layer = Layers::kAnimalLayer;
        // The centre is 11 ahead and the box 2 deep, which puts the near face at 10.
        block->transform.SetPosition(kEye + glm::vec3(0, 0, 11));
        block->tag = "Body";
        block->AddComponent<BoxCollider>()->size = {4, 4, 2};
        block->AddComponent<Hit_Body>();
        health = block->AddComponent<DamageManager>();
        // Enough to survive twenty wounds of 100, so the number of hits can be read from what is
        // left.
        health->hp = 5000;
        look = block->AddComponent<night_vission_shader_change>();
        look->camera_ = GameObject::Create("animal_cam", block);
        look->camera_->SetActive(false);
        AimAt(kEye + glm::vec3(0, 0, 1));
    }

    // A bullet in flight; withKit adds the bullet kit's hit test.
    GameObject* Launch(bool perspective, bool withKit = false) {
        GameObject* tmpl = GameObject::CreateTemplate("FlightBullet");
        auto* parts = tmpl->AddComponent<for_active_>();
        parts->cam_to_off = GameObject::Create("bullet_cam", tmpl);
        auto* flight = tmpl->AddComponent<movingObj>();
        // Stays disabled on the template and is enabled on the copy, so the flight begins there
        // with its view and target already set.
        flight->SetEnabled(false);
        flight->perspective_view = perspective;
        flight->animal = block;
        if (withKit) tmpl->AddComponent<AS_Bullet>();
        // The 0.05 offset puts the frames at 9.05, 9.15 and so on, so none lands exactly on the
        // one-unit edge around the face, where rounding would decide the count.
        tmpl->transform.SetPosition(kEye + glm::vec3(0, 0, 0.05f));
        GameObject* bullet = GameObject::Instantiate(*tmpl);
        bullet->GetComponent<movingObj>()->SetEnabled(true);
        return bullet;
    }
    const glm::vec3 face = kEye + glm::vec3(0, 0, 10);

    GameObject* block = nullptr;
    DamageManager* health = nullptr;
    night_vission_shader_change* look = nullptr;
};

TEST_F(BulletFlight, PerspectiveViewKillsOnceAndTurnsTheCameraToTheTarget) {
    // Hidden beforehand, so the later check shows that the bullet brings it back.
    hud->hud_->SetActive(false);
    // The Ref turns false once the object is destroyed, which lets the test ask about a bullet
    // that is gone.
    Ref<GameObject> bullet = Launch(true, true);
    GameObject* cam = bullet->FindChild("bullet_cam");
    EXPECT_EQ(Time::timeScale, 0.0f);
    int near = 0;
    // 150 frames of 0.1 units make 15 units, enough to reach the face and pass it.
    for (int i = 0; i < 150; ++i) {
        Step();
        if (glm::distance(bullet->transform.Position(), face) < 5) ++near;
    }
    ASSERT_GT(near, 1);
    EXPECT_EQ(Count("should be un parent "), near);
    EXPECT_EQ(health->hp, 5000 - 100 - 50);  // the kill once, and the kit's body hit
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(hud->hud_->activeSelf());
    // The camera has left the bullet, so it does not go away with it.
    EXPECT_EQ(cam->parent(), nullptr);
    EXPECT_TRUE(Near(cam->transform.Forward(), glm::normalize(face - cam->transform.Position())));
    EXPECT_EQ(hud->kill_tag->GetComponent<Text>()->text, "You Are A Good Hunter");
    EXPECT_EQ(Count("top view"), 0);
    // The loop took 0.2 s, so this ends 2.7 s after launch, before any kill can be 3 s old. The
    // next 0.6 s end at 3.3 s, when every moment of the loop is.
    RunFor(2.5);
    EXPECT_TRUE(bullet);
    RunFor(0.6);
    EXPECT_FALSE(bullet);  // 3 s after the kill
}

TEST_F(BulletFlight, TopViewWoundsEveryFrameWithinOneUnitUntilItIsGone) {
    Ref<GameObject> bullet = Launch(false);
    GameObject* cam = bullet->FindChild("bullet_cam");
    RunFor(0.2);  // 15 units: past the face
    // From 9.05 to 10.95: twenty frames within one unit of the face.
    EXPECT_EQ(Count("do somthing"), 20);
    EXPECT_EQ(health->hp, 5000 - 20 * 100);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_EQ(cam->parent(), nullptr);
    EXPECT_TRUE(look->camera_->activeSelf());  // the animal's own view takes over
    EXPECT_EQ(look->camera_->parent(), nullptr);
    EXPECT_GT(Count("top view"), 20);
    // The first wound comes 9 units into the flight, after 0.12 s, so the bullet goes at about
    // 2.12 s. This wait ends at 2.05 s and the next at 2.15 s.
    RunFor(1.85);
    EXPECT_TRUE(bullet);
    RunFor(0.1);
    EXPECT_FALSE(bullet);  // 2 s after the first wound
    // No wounds were added after the bullet left the one-unit range.
    EXPECT_EQ(health->hp, 3000);
}

TEST_F(BulletFlight, WithoutAnAnimalInTheAimItFliesOnWithTimeFrozen) {
    // Looking sideways takes the block out of the aim. It is still set as the bullet's animal, so
    // the test shows that the aim decides.
    AimAt(kEye + glm::vec3(-1, 0, 0));
    Ref<GameObject> bullet = Launch(false);
    // Nothing is counted per frame here, so ordinary frames will do: 180 of them for 3 s, in which
    // the bullet covers 225 units.
    world().fixedStep = 1.0 / 60.0;
    RunFor(3);
    ASSERT_TRUE(bullet);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_GT(bullet->transform.Position().z, 200.0f);  // 75 units a second, real time
    EXPECT_EQ(Count("top view"), 0);
    EXPECT_EQ(health->hp, 5000);
}

TEST_F(BulletFlight, ItsClipStartsTheFlightAndItsPartsFallAwayOnRealTime) {
    block->SetActive(false);
    // Made before the bullet, which has to find it without being handed it.
    GameObject* bear = GameObject::Create("BEAR");
    Ref<GameObject> bullet = GameObject::Instantiate(*bulletTemplate);
    auto* parts = bullet->GetComponent<for_active_>();
    EXPECT_EQ(for_active_::instance.get(), parts);
    EXPECT_EQ(parts->animal, bear);
    EXPECT_FALSE(parts->new_cam->activeSelf());
    GameObject* midle = parts->midle.Get();
    GameObject* centr = parts->centr.Get();
    GameObject* cam = parts->cam_to_off.Get();
    // With game time stopped, whatever happens below has to run on real time.
    Time::timeScale = 0;

    world().fixedStep = 1.0 / 60.0;
    RunFor(0.1);
    EXPECT_EQ(Count("active bullet"), 1);
    EXPECT_FALSE(parts->gun->activeSelf());
    EXPECT_EQ(cam->parent(), parts->top_bullet.Get());
    EXPECT_TRUE(parts->fly_sound->activeSelf());
    EXPECT_FALSE(bullet->GetComponent<Animator>()->enabled());
    EXPECT_TRUE(bullet->GetComponent<movingObj>()->enabled());
    EXPECT_EQ(movingObj::instance.get(), bullet->GetComponent<movingObj>());

    // The parts fall one after the other: at 1.1 s midle is loose while centr still hangs on the
    // bullet, and by 1.95 s centr is loose too.
    RunFor(1);
    EXPECT_EQ(midle->parent(), nullptr);
    EXPECT_NE(midle->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(midle->GetComponent<Collider>(), nullptr);
    EXPECT_EQ(centr->parent(), bullet.Get());
    RunFor(0.85);
    EXPECT_EQ(centr->parent(), nullptr);
    EXPECT_NE(centr->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(Time::timeScale, 0.0f);  // all of it while game time stood still

    // Called by hand, since this bullet has hit nothing.
    parts->after_hit();
    EXPECT_FALSE(parts->particle_bullet->activeSelf());
    EXPECT_FALSE(parts->top_bullet->GetChild(0)->GetComponent<Renderer>()->enabled());
}

}  // namespace
