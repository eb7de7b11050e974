/*
 * Builds small scenes in a fresh world and checks what the physics calls report: ray hits, trigger
 * hooks, character controller moves and rigidbody motion. Most scenes go through Box and Ground,
 * then Step or RunFor lets frames pass, and a cast, a log component or a transform is compared
 * with worked-out numbers. The order matters: collider fields and placements written after
 * AddComponent count only from the next Simulate, while adding, enabling or deactivating a
 * collider shows in the very next ray. Small components defined between the tests act inside a
 * frame, from Update or from OnTriggerEnter. The suites named by alias share one fixture class,
 * and the walking tests derive their own from it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/WorldFixture.h"

namespace {

// Slack for computed distances and normals. It also absorbs the rounding of expected values typed
// with three or four decimals, such as 0.866 for cos 30 degrees.
constexpr float kTol = 1e-3f;
// A mask, not a layer number: objects join with layer = 9, and rays select them with bit 9.
constexpr int kAnimals = 1 << 9;
const glm::vec3 kForward{0, 0, 1};

class PhysicsFixture : public WorldFixture {
  protected:
    // Position and layer are set before AddComponent, so the collider enters the world with them
    // and can be hit at once. The size is written afterwards: until the next Simulate the box
    // still counts as the default 1 m cube, so a test that passes another size has to Step before
    // it casts. The position is in world space, even under a parent.
    BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1),
                     int layer = 0, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->layer = layer;
        o->transform.SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    // A 100 x 1 x 100 box whose top is at y = 0.
    BoxCollider* Ground() { return Box("ground", {0, -0.5f, 0}, {100, 1, 100}); }

    // Name of the object a ray along +Z hits, "" for none.
    static std::string HitName(int mask = Physics::DefaultRaycastLayers, float maxDistance = 100,
                               glm::vec3 origin = glm::vec3(0)) {
        // Triggers are left out here, since Raycast skips them unless its last argument asks for
        // them.
        RaycastHit hit;
        if (!Physics::Raycast(origin, kForward, maxDistance, mask, hit)) return "";
        return hit.gameObject()->name;
    }
};

using PhysicsRaycast = PhysicsFixture;
using PhysicsTrigger = PhysicsFixture;
using PhysicsController = PhysicsFixture;
using PhysicsRigidbody = PhysicsFixture;
using PhysicsWorldState = PhysicsFixture;

// "near" is 2 m deep around z = 10, so its front face is at z = 9; without the Step it would still
// be 1 m deep and be hit at 9.5. "far" is created first, so the order of RaycastAll below cannot
// come from the order of creation.
TEST_F(PhysicsRaycast, HitsTheNearestBoxWithPointNormalAndDistance) {
    Box("far", {0, 0, 20});
    Box("near", {0, 0, 10}, {2, 2, 2});
    Step();  // the size set after AddComponent is read by the next Simulate
    RaycastHit hit;
    // Off centre, so that a hit on the box edge's rounding would show.
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.5f, 0}, kForward, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "near");
    EXPECT_EQ(hit.transform, &hit.gameObject()->transform);
    EXPECT_NEAR(hit.distance, 9.0f, kTol);
    EXPECT_NEAR(glm::length(hit.point - glm::vec3(0.5f, 0.5f, 9)), 0.0f, kTol);
    EXPECT_NEAR(glm::length(hit.normal - glm::vec3(0, 0, -1)), 0.0f, kTol);

    // Results come nearest first. The ray goes on through "near" and meets "far" at 20 - 0.5 =
    // 19.5.
    auto all = Physics::RaycastAll({0, 0, 0}, kForward);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject()->name, "near");
    EXPECT_EQ(all[1].gameObject()->name, "far");
    EXPECT_NEAR(all[1].distance, 19.5f, kTol);
}

TEST_F(PhysicsRaycast, LayerMasksChooseWhatIsHit) {
    // A box counts when the bit of its layer is set in the mask. In the first case the near box
    // has bit 0 and the mask only bit 9, so the ray goes on to the far box on layer 9.
    struct Case {
        int nearLayer, farLayer, mask;
        const char* expected;
    } cases[] = {
        {0, 9, kAnimals, "far"},                       // animals only: through the wall
        {9, 0, kAnimals, "near"},                      //
        {0, 3, kAnimals, ""},                          // no animal on the ray
        {2, 0, Physics::DefaultRaycastLayers, "far"},  // "Ignore Raycast" skipped
        {2, 0, Physics::AllLayers, "near"},            //
        {31, 0, Physics::AllLayers, "near"},           // the top layer bit
        {0, 0, 0, ""},                                 // empty mask
    };
    // Boxes of earlier cases stay in the world, so each case gets its own x, 10 m from the last.
    // The first lane is at x = 10, which leaves x = 0 free for "late".
    float x = 0;  // a lane per case
    for (const Case& c : cases) {
        x += 10;
        Box("near", {x, 0, 5}, glm::vec3(1), c.nearLayer);
        Box("far", {x, 0, 10}, glm::vec3(1), c.farLayer);
        EXPECT_EQ(HitName(c.mask, 100, {x, 0, 0}), c.expected)
            << "near " << c.nearLayer << ", far " << c.farLayer << ", mask " << c.mask;
    }
    // A layer set after the collider was added counts from the next frame.
    BoxCollider* late = Box("late", {0, 0, 5});
    // Box added the collider on layer 0, so this write is a later change and needs the Step before
    // the mask can find it.
    late->gameObject()->layer = 9;
    Step();
    EXPECT_EQ(HitName(kAnimals), "late");
}

TEST_F(PhysicsRaycast, MaxDistanceAndBadRaysAreRespected) {
    Box("box", {0, 0, 5.5f});  // front face at 5
    // The limits lie 1 cm to either side of the face at 5; a limit of exactly 5 would leave the
    // result to rounding.
    EXPECT_EQ(HitName(Physics::AllLayers, 4.99f), "");
    EXPECT_EQ(HitName(Physics::AllLayers, 5.01f), "box");
    EXPECT_EQ(HitName(Physics::AllLayers, Physics::Infinity), "box");
    // Lengths of zero or less, and directions with no length or with a NaN, give a plain miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 0.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, -1.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, glm::vec3(0), 100.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, NAN}, 100.0f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, 100.0f));     // direction need not be unit
    EXPECT_FALSE(Physics::Raycast({0, 0, 5.5f}, kForward, 100.0f));  // starts inside
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, kForward, 100.0f));    // points away
}

// The scaled parent doubles both the size and the centre offset of the box. Size (1, 1, 4) becomes
// 2 x 2 x 8 m, and the quarter turn lays the 8 m along X. The centre offset of 1 along local Z
// becomes 2 m along X, so the box spans x from -2 to 6 and z from 9 to 11.
TEST_F(PhysicsRaycast, ColliderFollowsRotationScaleCentreAndParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform.localScale = {2, 2, 2};
    parent->transform.SetPosition({0, 0, 10});
    BoxCollider* box = Box("box", {0, 0, 0}, {1, 1, 4}, 0, parent);
    // Puts the box exactly on its parent's origin in world space, so the parent's scale acts on
    // its size and centre offset but does not shift its position.
    box->transform().SetPosition({0, 0, 10});
    box->transform().SetEulerAngles({0, 90, 0});  // its long local Z now lies along world X
    box->center = {0, 0, 1};                      // local: 2 m along world X after scaling
    Step();
    // World box: centre (2, 0, 10), 8 m along X, 2 m along Y and Z.
    BoundingBox b = box->Bounds();
    EXPECT_NEAR(glm::length(b.center - glm::vec3(2, 0, 10)), 0.0f, kTol);
    EXPECT_NEAR(glm::length(b.extents - glm::vec3(4, 1, 1)), 0.0f, kTol);
    RaycastHit hit;
    // The box ends at x = 6, so the ray at 5.5 meets its face at z = 9 and the one at 6.5 passes
    // by.
    ASSERT_TRUE(Physics::Raycast({5.5f, 0, 0}, kForward, 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 9.0f, kTol);
    EXPECT_FALSE(Physics::Raycast({6.5f, 0, 0}, kForward, 100.0f));

    // Spheres take the largest scale axis; capsules keep their radius across X/Z.
    GameObject* o = GameObject::Create("o");
    // Only Y is stretched, which tells the rules apart: the sphere's radius of 0.5 grows to 0.5 *
    // 3 = 1.5 on all axes, while the capsule's height of 2 becomes 6, half of it 3, and its radius
    // stays 0.5.
    o->transform.localScale = {1, 3, 1};
    auto* sphere = o->AddComponent<SphereCollider>();
    EXPECT_NEAR(glm::length(sphere->Bounds().extents - glm::vec3(1.5f)), 0.0f, kTol);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    EXPECT_NEAR(glm::length(capsule->Bounds().extents - glm::vec3(0.5f, 3, 0.5f)), 0.0f, kTol);
}

TEST_F(PhysicsRaycast, EachShapeIsHitOnItsSurface) {
    enum Shape { kBox, kSphere, kCapsule };
    // The distances follow from the shapes. The turned box is met on its long side, 0.5 m from the
    // centre and at 60 degrees to the ray: 10 - 0.5 / 0.5 = 9. The sphere is met 0.3 off its
    // centre: 10 - sqrt(0.25 - 0.09) = 9.6. The capsule of height 3 has its cap centres 1 m from
    // the middle, so a ray at y = 1.2 is 0.2 off one: 10 - sqrt(0.25 - 0.04) = 9.5417. Along its
    // axis the capsule reaches 1.5 m, which gives 8.5.
    struct Case {
        const char* what;
        Shape shape;
        glm::vec3 euler;  // of the object, centred at z = 10
        glm::vec3 origin, direction;
        float distance;
        glm::vec3 normal;
    } cases[] = {
        {"long box turned 30 deg", kBox, {0, 30, 0}, {0, 0, 0}, kForward, 9.0f, {0.866f, 0, -0.5f}},
        {"sphere off centre", kSphere, {}, {0, 0.3f, 0}, kForward, 9.6f, {0, 0.6f, -0.8f}},
        {"capsule side", kCapsule, {}, {0, 0, 0}, kForward, 9.5f, {0, 0, -1}},
        {"capsule top cap", kCapsule, {}, {0, 1.2f, 0}, kForward, 9.5417f, {0, 0.4f, -0.9165f}},
        {"capsule from above", kCapsule, {}, {0, 10, 10}, {0, -1, 0}, 8.5f, {0, 1, 0}},
        {"capsule lying along the ray",
         kCapsule,
         {90, 0, 0},
         {0, 0, 0},
         kForward,
         8.5f,
         {0, 0, -1}},
    };
    float x = 0;  // a lane per case
    for (const Case& c : cases) {
        x += 10;
        GameObject* o = GameObject::Create(c.what);
        o->transform.SetPosition({x, 0, 10});
        o->transform.SetEulerAngles(c.euler);
        if (c.shape == kBox) o->AddComponent<BoxCollider>()->size = {1, 1, 3};
        if (c.shape == kSphere) o->AddComponent<SphereCollider>();
        if (c.shape == kCapsule) o->AddComponent<CapsuleCollider>()->height = 3;
        // The box size and the capsule height were written after AddComponent, so the ray would
        // meet the default shapes without this frame.
        Step();
        RaycastHit hit;
        glm::vec3 origin = c.origin + glm::vec3(x, 0, 0);
        ASSERT_TRUE(Physics::Raycast(origin, c.direction, 100, Physics::AllLayers, hit)) << c.what;
        EXPECT_EQ(hit.gameObject(), o) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, kTol) << c.what;
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, kTol) << c.what;
    }
}

// Only the head has a collider and the animal layer; its ancestors need neither for RootObject to
// climb two levels from Head to Deer. A hit that was never filled in has no root and gives null.
TEST_F(PhysicsRaycast, HitReportsTheColliderObjectAndItsRoot) {
    GameObject* deer = GameObject::Create("Deer");
    GameObject* body = GameObject::Create("Body", deer);
    GameObject* head = GameObject::Create("Head", body);
    head->layer = 9;
    head->transform.SetPosition({0, 0, 8});
    head->AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, 100, kAnimals, hit));
    EXPECT_EQ(hit.gameObject(), head);
    EXPECT_EQ(hit.RootObject(), deer);
    EXPECT_EQ(RaycastHit{}.RootObject(), nullptr);
}

// Moves its box once, in its first Update.
class MoveOnce : public Component {
  public:
    // Must be set before the first Update, which uses it unchecked.
    GameObject* target = nullptr;
    bool done = false;
    void Update() override {
        // exchange returns the old value, false on the first call only, so later frames leave the
        // box alone.
        if (!std::exchange(done, true)) target->transform.SetPosition({0, 0, 20});
    }
};

// Casts a ray in every Update and keeps the distances.
class RayProbe : public Component {
  public:
    // One entry per Update, added whether or not the ray hit, so the index is the number of the
    // frame.
    std::vector<float> distances;
    void Update() override {
        RaycastHit hit;
        Physics::Raycast({0, 0, 0}, kForward, 100, Physics::AllLayers, hit);
        distances.push_back(hit.distance);
    }
};

// The mover is created before the probe, so in the first frame the box's transform is already at z
// = 20 when the probe casts, yet the ray still meets the face at 10 - 0.5. The second entry shows
// the copied placement, 20 - 0.5.
TEST_F(PhysicsRaycast, EveryRayOfAFrameSeesTheWorldOfThatFramesStart) {
    BoxCollider* box = Box("box", {0, 0, 10});
    auto* mover = GameObject::Create("mover")->AddComponent<MoveOnce>();
    mover->target = box->gameObject();
    auto* probe = GameObject::Create("probe")->AddComponent<RayProbe>();
    Step(2);
    ASSERT_EQ(probe->distances.size(), 2u);
    EXPECT_NEAR(probe->distances[0], 9.5f, kTol);   // moved earlier this frame: not yet seen
    EXPECT_NEAR(probe->distances[1], 19.5f, kTol);  // seen from the next Simulate on
}

TEST_F(PhysicsRaycast, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    BoxCollider* box = Box("box", {0, 0, 10});
    // Stands behind the box, so when the box drops out the ray names the wall. That tells a
    // missing collider from a ray that finds nothing at all.
    Box("wall", {0, 0, 30});
    GameObject* o = box->gameObject();

    // Switching a collider or its object off and on takes effect without a frame in between, hence
    // no Step here. Destroy differs: it waits for the end of the frame.
    box->SetEnabled(false);
    EXPECT_EQ(HitName(), "wall");
    EXPECT_FALSE(box->InWorld());
    box->SetEnabled(true);
    EXPECT_EQ(HitName(), "box");

    o->SetActive(false);
    EXPECT_EQ(HitName(), "wall");
    o->SetActive(true);
    EXPECT_EQ(HitName(), "box");

    GameObject::Destroy(o);
    EXPECT_EQ(HitName(), "box");  // gone at the end of the frame
    Step();
    EXPECT_EQ(HitName(), "wall");

    // A collider destroyed on its own, not with its object.
    BoxCollider* again = Box("again", {0, 0, 5});
    EXPECT_EQ(HitName(), "again");
    GameObject::Destroy(again);
    Step();
    EXPECT_EQ(HitName(), "wall");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, kForward).size(), 1u);
}

// The collider is a trigger, so both rays ask for triggers; otherwise the first miss would say
// nothing about templates. The copy can be hit right after Instantiate, with no Step, and it
// carries over the isTrigger set on the template.
TEST_F(PhysicsRaycast, TemplatesStayOutAndTheirCopiesComeIn) {
    GameObject* prefab = GameObject::CreateTemplate("deer");
    prefab->transform.SetPosition({0, 0, 10});
    prefab->AddComponent<SphereCollider>()->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 100, Physics::AllLayers, true));
    GameObject* copy = GameObject::Instantiate(*prefab);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, 100, Physics::AllLayers, hit, true));
    EXPECT_EQ(hit.gameObject(), copy);
    EXPECT_TRUE(hit.collider->isTrigger);
}

// The two shared pointers keep a plain collider and a rigidbody with its shape alive past
// World::Reset. They must then count as out of the world, and freeing them later must not disturb
// the world that replaced theirs.
TEST_F(PhysicsWorldState, ResetEmptiesTheWorldAndOutlivingCollidersStaySafe) {
    BoxCollider* box = Box("box", {0, 0, 10});
    auto keep = box->gameObject()->shared_from_this();  // outlives the reset
    auto* body = GameObject::Create("shell")->AddComponent<Rigidbody>();
    body->gameObject()->AddComponent<SphereCollider>();
    auto keepBody = body->gameObject()->shared_from_this();
    World::Reset();
    Debug::StartCapture();  // as the fixture left it
    EXPECT_FALSE(box->InWorld());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward));
    // Takes the old box's place, so the name in the hit tells which of the two the world holds.
    Box("new", {0, 0, 10});
    Step();
    EXPECT_EQ(HitName(), "new");
    keep.reset();  // frees the old collider after its world is gone
    keepBody.reset();
    Step();
    EXPECT_EQ(HitName(), "new");
}

// Counts OnTriggerEnter calls by the other collider's object name.
class TriggerLog : public Component {
  public:
    // Keeps order and repeats, so its size is the number of overlaps that began.
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.gameObject()->name); }
};

// The zone reaches from -1 to 1 and the visitor is a sphere of radius 0.5. At x = 5 they are
// apart, at x = 0.5 they overlap. Both sides get the hook, though only the zone is a trigger.
TEST_F(PhysicsTrigger, EnterFiresOnceEachTimeAnOverlapBegins) {
    BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    auto* zoneLog = zone->gameObject()->AddComponent<TriggerLog>();
    GameObject* visitor = GameObject::Create("visitor");
    visitor->transform.SetPosition({5, 0, 0});
    visitor->AddComponent<SphereCollider>();
    auto* visitorLog = visitor->AddComponent<TriggerLog>();

    Step(2);
    EXPECT_TRUE(zoneLog->entered.empty());
    visitor->transform.SetPosition({0.5f, 0, 0});
    Step(3);  // staying inside is not a new contact
    EXPECT_EQ(zoneLog->entered, std::vector<std::string>{"visitor"});
    EXPECT_EQ(visitorLog->entered, std::vector<std::string>{"zone"});
    visitor->transform.SetPosition({5, 0, 0});
    // This frame lets the world see the visitor outside. Without it the placement would go
    // straight from 0.5 to 0, both inside the zone, and no second overlap would begin.
    Step();
    visitor->transform.SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(zoneLog->entered.size(), 2u);

    // Leaving the world and coming back while still inside is a new overlap.
    visitor->SetActive(false);
    // The same holds for leaving through SetActive: a frame has to pass while the visitor is out.
    Step();
    visitor->SetActive(true);
    Step();
    EXPECT_EQ(zoneLog->entered.size(), 3u);

    // Rays pass through triggers unless asked.
    visitor->SetActive(false);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, kForward, 100, Physics::AllLayers, hit));
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, kForward, 100, Physics::AllLayers, hit, true));
    EXPECT_EQ(hit.collider, zone);
}

// The visitor appears inside the zone during the pause. The overlap is put off rather than lost:
// the first frame with moving time reports it, once.
TEST_F(PhysicsTrigger, NothingBeginsWhileTimeStandsStill) {
    BoxCollider* zone = Box("zone", {0, 0, 0});
    zone->isTrigger = true;
    auto* log = zone->gameObject()->AddComponent<TriggerLog>();
    Time::timeScale = 0;
    Box("visitor", {0, 0, 0});
    Step(2);
    EXPECT_TRUE(log->entered.empty());
    Time::timeScale = 1;
    Step();
    EXPECT_EQ(log->entered.size(), 1u);
}

// Destroys the visitor, switches off the trigger and adds a collider, all from the hook.
class Wrecker : public Component {
  public:
    int calls = 0;
    void OnTriggerEnter(Collider& other) override {
        ++calls;
        // Destroy takes effect at the end of the frame, but SetEnabled below acts at once, and
        // that is what drops the contacts still waiting. The new collider changes the world while
        // hooks are being delivered.
        GameObject::Destroy(other.gameObject());
        gameObject()->GetComponent<BoxCollider>()->SetEnabled(false);
        GameObject::Create("spawn")->AddComponent<SphereCollider>();
    }
};

// Both boxes lie inside the 4 m zone, so two contacts begin in one frame. Wrecker is added before
// the zone's TriggerLog and hears of "a" first; after that the log, the hook on "a" and the
// contact with "b" must all stay silent. "b" therefore survives.
TEST_F(PhysicsTrigger, HooksMayDestroyOrDisableEitherSide) {
    BoxCollider* zone = Box("zone", {0, 0, 0}, {4, 4, 4});
    zone->isTrigger = true;
    auto* wrecker = zone->gameObject()->AddComponent<Wrecker>();
    auto* second = zone->gameObject()->AddComponent<TriggerLog>();
    auto* a = Box("a", {0, 0, 0});
    auto* aLog = a->gameObject()->AddComponent<TriggerLog>();
    auto keepA = a->gameObject()->shared_from_this();  // to read its log once destroyed
    Box("b", {1, 0, 0});
    Step(3);
    // The first hook switched the trigger off: its other contacts and hooks are dropped.
    EXPECT_EQ(wrecker->calls, 1);
    EXPECT_TRUE(second->entered.empty());
    EXPECT_TRUE(aLog->entered.empty());
    EXPECT_FALSE(zone->InWorld());
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_NE(GameObject::Find("b"), nullptr);
}

TEST_F(PhysicsTrigger, ControllerMovingIntoATriggerIsReportedAtTheNextSimulate) {
    BoxCollider* zone = Box("zone", {0, 1, 5}, {2, 2, 2});
    zone->isTrigger = true;
    auto* log = zone->gameObject()->AddComponent<TriggerLog>();
    Ground();
    GameObject* player = GameObject::Create("player");
    // The controller is 2 m high and centred, so y = 1.05 leaves its foot 5 cm above the ground.
    player->transform.SetPosition({0, 1.05f, 0});
    auto* cc = player->AddComponent<CharacterController>();
    // The ground's 100 m size is read in this frame; until then it is a 1 m cube.
    Step();
    // Moves between two frames, which changes the transform at once. The trigger learns of it only
    // when the next Simulate compares placements, so the log is still empty after the move.
    cc->Move({0, 0, 5});  // triggers never block it
    EXPECT_NEAR(player->transform.Position().z, 5.0f, kTol);
    EXPECT_TRUE(log->entered.empty());
    Step();
    EXPECT_EQ(log->entered, std::vector<std::string>{"player"});
}

// Walks its controller by a fixed motion every Update, under gravity.
class Walker : public Component {
  public:
    glm::vec3 walk{0.0f};  // metres per second
    // Positive is downwards, in metres per second; Update negates it for the motion.
    float fallSpeed = 0;
    void Update() override {
        auto* cc = gameObject()->GetComponent<CharacterController>();
        float dt = static_cast<float>(Time::deltaTime());
        // On the ground the speed is held at 1 rather than 0, so each Move still presses the
        // controller onto the floor and can find it again. In the air it grows by 9.81 * dt, about
        // 0.16 m/s per 1/60 s frame.
        fallSpeed = cc->isGrounded() ? 1.0f : fallSpeed + 9.81f * dt;
        cc->Move(walk * dt + glm::vec3(0, -fallSpeed * dt, 0));
    }
};

class PhysicsControllerWalk : public PhysicsFixture {
  protected:
    // The Walker looks up the CharacterController on its own object in each Update, so both must
    // sit on the same object.
    Walker* Player(glm::vec3 position, glm::vec3 walk) {
        GameObject* o = GameObject::Create("player");
        o->transform.SetPosition(position);
        o->AddComponent<CharacterController>();  // radius 0.5, height 2, centred
        auto* w = o->AddComponent<Walker>();
        w->walk = walk;
        return w;
    }
    static CharacterController& Cc(Walker* w) {
        return *w->gameObject()->GetComponent<CharacterController>();
    }
    static glm::vec3 Pos(Walker* w) { return w->transform().Position(); }
};

TEST_F(PhysicsControllerWalk, FallsOntoTheGroundAndStaysGrounded) {
    Ground();
    Walker* w = Player({0, 5, 0}, glm::vec3(0));
    // The foot falls from y = 4 to 0, which takes about sqrt(2 * 4 / 9.81) = 0.9 s, so 2 s leave
    // time to settle.
    RunFor(2);
    EXPECT_TRUE(Cc(w).isGrounded());
    EXPECT_TRUE(Cc(w).collisionFlags() & CharacterController::Below);
    EXPECT_NEAR(Pos(w).y, 1.0f, 0.05f);  // half its height above the top face
    // The Walker still asks for 1 m/s downwards, so this checks that velocity tells the motion
    // achieved, not the one requested.
    EXPECT_NEAR(Cc(w).velocity().y, 0.0f, 0.1f);
    w->walk = {3, 0, 0};
    RunFor(1);
    EXPECT_TRUE(Cc(w).isGrounded());
    EXPECT_NEAR(Pos(w).x, 3.0f, 0.1f);
    EXPECT_NEAR(Pos(w).y, 1.0f, 0.05f);
    EXPECT_NEAR(Cc(w).velocity().x, 3.0f, 0.01f);
}

TEST_F(PhysicsControllerWalk, SlidesAlongAWallItCannotPass) {
    Ground();
    Box("wall", {0, 2, 3}, {20, 4, 1});  // near face at z = 2.5
    Walker* w = Player({0, 1.05f, 0}, {2, 0, 2});
    // Without the wall the walker would reach z = 6. Along X it keeps its 2 m/s, about 6 m in 3 s,
    // and the wall reaches to x = 10, so it is still beside it at the end.
    RunFor(3);
    EXPECT_NEAR(Pos(w).z, 2.0f, 0.05f);  // against the wall, radius 0.5 away
    EXPECT_GT(Pos(w).x, 5.0f);           // and along it
    EXPECT_TRUE(Cc(w).isGrounded());
}

TEST_F(PhysicsController, CannotPassThroughAWallInOneLongMove) {
    Ground();
    // The wall is only 10 cm thick, with its near face at z = 2.95; a controller of radius 0.5
    // stops at 2.45. Testing just the end point at z = 50 would miss the wall, so the whole path
    // has to count.
    Box("wall", {0, 2, 3}, {20, 4, 0.1f});
    GameObject* o = GameObject::Create("player");
    o->transform.SetPosition({0, 1.05f, 0});
    auto* cc = o->AddComponent<CharacterController>();
    Step();
    int flags = cc->Move({0, 0, 50});
    EXPECT_TRUE(flags & CharacterController::Sides);
    EXPECT_NEAR(o->transform.Position().z, 2.45f, 0.05f);
    cc->Move({0, 0, 50});  // already against it
    EXPECT_NEAR(o->transform.Position().z, 2.45f, 0.05f);
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({0, 0, 1}), CharacterController::None);  // off: does not move
    EXPECT_NEAR(o->transform.Position().z, 2.45f, 0.05f);
}

TEST_F(PhysicsControllerWalk, ClimbsAStepButNotAWall) {
    Ground();
    Box("step", {0, 0.1f, 3}, {4, 0.2f, 2});  // 20 cm: under the step offset
    Box("wall", {10, 1, 3}, {4, 2, 2});       // 2 m: a wall
    Walker* stepper = Player({0, 1.05f, 0}, {0, 0, 2});
    Walker* blocked = Player({10, 1.05f, 0}, {0, 0, 2});
    // At 2 m/s the stepper covers up to 4 m and ends near the far edge of the step, which spans z
    // from 2 to 4. A longer run would take it down the other side and spoil the height check: 0.2
    // for the step plus 1 for half its height.
    RunFor(2);
    EXPECT_GT(Pos(stepper).z, 3.0f);
    EXPECT_NEAR(Pos(stepper).y, 1.2f, 0.05f);
    EXPECT_NEAR(Pos(blocked).z, 1.5f, 0.05f);
}

TEST_F(PhysicsControllerWalk, WalksUpGentleSlopesButNotSteepOnes) {
    Ground();
    struct Case {
        float degrees;
        bool climbs;
    } cases[] = {{30, true}, {60, false}};
    // Filled in the order of the cases, so walkers[i] belongs to cases[i] below.
    std::vector<Walker*> walkers;
    float x = 0;  // a lane per case
    for (const Case& c : cases) {
        x += 10;
        // A long thin slab rising along +Z, out of the ground at z = 10.
        Box("ramp", {x, 0, 10}, {4, 0.2f, 20})->transform().SetEulerAngles({-c.degrees, 0, 0});
        walkers.push_back(Player({x, 1.05f, 0}, {0, 0, 2}));
    }
    // In 8 s a walker can cover 16 m. The 30 degree slab passes z = 10 at ground level and rises
    // 0.577 m per metre, about 3.5 m by z = 16, so 2.5 is well within reach. The slab ends near z
    // = 18.7, so the climber does not walk off its top.
    RunFor(8);
    for (size_t i = 0; i < walkers.size(); ++i) {
        if (cases[i].climbs)
            EXPECT_GT(Pos(walkers[i]).y, 2.5f) << cases[i].degrees;
        else
            EXPECT_LT(Pos(walkers[i]).y, 1.0f + 0.3f + 0.3f) << cases[i].degrees;  // a step at most
    }
}

TEST_F(PhysicsRigidbody, FallsOntoTheGroundAndRests) {
    Ground();
    GameObject* shell = GameObject::Create("shell");
    shell->transform.SetPosition({0, 3, 0});
    auto* body = shell->AddComponent<Rigidbody>();
    // The shape is added after the Rigidbody here and before it in the kinematic test; both orders
    // have to give a working body.
    shell->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    // Ten frames of 1/60 s bring about 9.81 / 6 = 1.6 m/s of falling speed, past the 1 m/s asked
    // for below.
    Step(10);
    EXPECT_LT(shell->transform.Position().y, 3.0f);
    EXPECT_LT(body->velocity.y, -1.0f);
    RunFor(3);
    EXPECT_NEAR(shell->transform.Position().y, 0.1f, 0.02f);
    EXPECT_NEAR(glm::length(body->velocity), 0.0f, 0.05f);

    // Rays see it where it lies.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject(), shell);
}

TEST_F(PhysicsRigidbody, NothingMovesAtTimeScaleZero) {
    GameObject* shell = GameObject::Create("shell");
    shell->transform.SetPosition({0, 3, 0});
    auto* body = shell->AddComponent<Rigidbody>();
    shell->AddComponent<SphereCollider>()->radius = 0.05f;
    body->velocity = {1, 0, 0};
    body->AddForce({0, 100, 0}, ForceMode::Impulse);
    Time::timeScale = 0;
    Step(30);
    // Exact comparison on purpose: while paused, not even a rounding step may touch the position
    // or velocity.
    EXPECT_EQ(shell->transform.Position(), glm::vec3(0, 3, 0));
    EXPECT_EQ(body->velocity, glm::vec3(1, 0, 0));
    Time::timeScale = 1;
    Step();
    // One frame of gravity changes the speed by only about 0.16 m/s, and downwards, so a value
    // above 50 can only come from the stored impulse.
    EXPECT_GT(body->velocity.y, 50.0f);  // the impulse waited for time to move
}

TEST_F(PhysicsRigidbody, ForceModesChangeVelocityAsTheirUnitsSay) {
    // A 2 kg body without gravity, one 1/60 s frame: each case adds 1 m/s along X.
    struct Case {
        // Force is divided by mass and spread over the frame: 120 / 2 / 60 = 1. Acceleration
        // ignores mass: 60 / 60 = 1. Impulse is divided by mass only: 2 / 2 = 1. VelocityChange is
        // taken as it is.
        ForceMode mode;
        float amount;
    } cases[] = {{ForceMode::Force, 120},
                 {ForceMode::Acceleration, 60},
                 {ForceMode::Impulse, 2},
                 {ForceMode::VelocityChange, 1}};
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create("part");
        // Spaced 10 m apart so that the bodies never touch.
        o->transform.SetPosition({0, 0, 10.0f * static_cast<float>(bodies.size())});
        o->AddComponent<SphereCollider>();
        auto* body = o->AddComponent<Rigidbody>();
        body->mass = 2;
        body->useGravity = false;
        body->AddForce({c.amount, 0, 0}, c.mode);
        bodies.push_back(body);
    }
    Step(2);  // applied once, in the first frame
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_NEAR(bodies[i]->velocity.x, 1.0f, 1e-3f) << "mode " << i;
        // Two frames at 1 m/s make 2 / 60 m, so the new velocity already moves the body in the
        // frame that applies it.
        EXPECT_NEAR(bodies[i]->transform().Position().x, 2.0f / 60.0f, 1e-3f) << "mode " << i;
    }
}

TEST_F(PhysicsRigidbody, KinematicBodyFollowsItsTransformAndTorqueSpins) {
    GameObject* o = GameObject::Create("k");
    o->AddComponent<BoxCollider>();
    auto* body = o->AddComponent<Rigidbody>();
    body->isKinematic = true;
    o->transform.SetPosition({0, 0, 10});
    Step(5);
    EXPECT_EQ(o->transform.Position(), glm::vec3(0, 0, 10));  // no gravity for it
    EXPECT_EQ(HitName(), "k");

    GameObject* spinner = GameObject::Create("spinner");
    spinner->AddComponent<SphereCollider>();
    auto* spin = spinner->AddComponent<Rigidbody>();
    spin->useGravity = false;
    // Drag would take a little off the 1 rad/s expected after the step.
    spin->angularDrag = 0;
    spin->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(spin->angularVelocity.y, 1.0f, 1e-3f);
    // glm::quat takes w first, so this is the rotation of an object that was never turned.
    EXPECT_NE(spinner->transform.Rotation(), glm::quat(1, 0, 0, 0));
}

// ---------------------------------------------------------------- repeated rays

// Bit for bit the same hit.
void ExpectSameHit(const RaycastHit& a, const RaycastHit& b) {
    EXPECT_EQ(a.collider, b.collider);
    EXPECT_EQ(a.transform, b.transform);
    // Compares bits because == would accept 0 for -0 and would never accept two equal NaNs.
    EXPECT_EQ(std::bit_cast<uint32_t>(a.distance), std::bit_cast<uint32_t>(b.distance));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(a.point[i]), std::bit_cast<uint32_t>(b.point[i]));
        EXPECT_EQ(std::bit_cast<uint32_t>(a.normal[i]), std::bit_cast<uint32_t>(b.normal[i]));
    }
}

TEST_F(PhysicsRaycast, RepeatedRaysGetWhatAFreshCastGives) {
    Box("wall", {0, 0, 10});
    Box("zone", {0, 0, 5})->isTrigger = true;
    Box("animal", {0.3f, 0, 20}, glm::vec3(1), 9);
    Step();
    // Against the first query, the others change the trigger flag, the mask, the length, the sign
    // of a zero, the length of the direction, or origin and mask. An answer reused for the wrong
    // query shows up: the zone's face is at 4.5, the wall's at 9.5 and the animal's at 19.5. A
    // limit of 9 stops short of the wall, and a ray at x = 0.6 passes the wall's edge at 0.5 but
    // still meets the animal, which reaches to 0.8.
    struct Query {
        const char* expected;
        glm::vec3 origin, direction;
        float maxDistance;
        int mask;
        bool triggers;
    } queries[] = {
        {"wall", {0, 0, 0}, kForward, 100, Physics::AllLayers, false},
        {"zone", {0, 0, 0}, kForward, 100, Physics::AllLayers, true},
        {"animal", {0, 0, 0}, kForward, 100, kAnimals, false},
        {"", {0, 0, 0}, kForward, 9, Physics::AllLayers, false},
        {"wall", {0, 0, 0}, {-0.0f, 0, 1}, 100, Physics::AllLayers, false},
        {"wall", {0, 0, 0}, {0, 0, 2}, 100, Physics::AllLayers, false},
        {"animal", {0.6f, 0, 0}, kForward, 100, kAnimals, false},
    };
    // Each query three times, interleaved with the others: every answer is that
    // of a fresh cast (RaycastAll keeps none), whatever was asked before.
    for (int round = 0; round < 3; ++round)
        for (const Query& q : queries) {
            SCOPED_TRACE(std::string(q.expected) + " round " + std::to_string(round));
            auto fresh =
                Physics::RaycastAll(q.origin, q.direction, q.maxDistance, q.mask, q.triggers);
            RaycastHit hit;
            bool found =
                Physics::Raycast(q.origin, q.direction, q.maxDistance, q.mask, hit, q.triggers);
            // Asks the same ray again at once, through the overload that returns no hit; both must
            // agree on whether something was found.
            EXPECT_EQ(Physics::Raycast(q.origin, q.direction, q.maxDistance, q.mask, q.triggers),
                      found);
            // Has to stop the test on a mismatch, since front() below needs a non-empty list.
            ASSERT_EQ(found, !fresh.empty());
            if (!found) {
                EXPECT_STREQ(q.expected, "");
                continue;
            }
            EXPECT_EQ(hit.gameObject()->name, q.expected);
            ExpectSameHit(hit, fresh.front());
        }
}

// Runs the given steps inside one Update, as the game's components cast.
class InFrame : public Component {
  public:
    std::function<void()> steps;
    void Update() override {
        // Takes the function out before calling it, so the steps run in one Update only and later
        // frames find nothing to do.
        if (auto s = std::exchange(steps, nullptr)) s();
    }
};

TEST_F(PhysicsRaycast, ChangesWithinAFrameAreSeenAsWithoutRepeats) {
    Box("wall", {0, 0, 30});
    // Spans x from 2.5 to 3.5, beside the ray at x = 0. Once its width of 8 is read it spans -1 to
    // 7 and stands in front of the wall.
    BoxCollider* wide = Box("wide", {3, 0, 20});
    auto* frame = GameObject::Create("frame")->AddComponent<InFrame>();
    Step();
    std::vector<std::string> seen;
    // Captures the test's locals by reference; it runs within the next Step, while they are still
    // alive.
    frame->steps = [&] {
        seen.push_back(HitName());
        BoxCollider* near = Box("near", {0, 0, 10});
        seen.push_back(HitName());  // came: seen at once
        near->SetEnabled(false);
        seen.push_back(HitName());  // went: gone at once
        near->SetEnabled(true);
        seen.push_back(HitName());
        near->gameObject()->SetActive(false);
        seen.push_back(HitName());
        wide->size = {8, 1, 1};  // fields are read at the next Simulate
        wide->gameObject()->layer = 9;
        seen.push_back(HitName());
        seen.push_back(HitName(kAnimals));
    };
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"wall", "near", "wall", "near", "wall", "wall", ""}));
    Step();
    EXPECT_EQ(HitName(), "wide");  // from the next frame on
    EXPECT_EQ(HitName(kAnimals), "wide");

    // Bodies the simulation moves are seen where each step left them, also when
    // the simulation is stepped by hand within one frame.
    GameObject* ball = GameObject::Create("ball");
    ball->transform.SetPosition({0, 5, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    std::vector<float> heights;
    // No Step between the rounds, so the same ray is cast three times in one frame. Each Simulate
    // drops the ball further, first by about 9.81 / 3600 = 0.0027 m, then by twice that, so a
    // repeated earlier answer would break the strict order below.
    for (int i = 0; i < 3; ++i) {
        Physics::Simulate(1.0 / 60.0);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit));
        heights.push_back(hit.point.y);
    }
    EXPECT_GT(heights[0], heights[1]);
    EXPECT_GT(heights[1], heights[2]);
}

}  // namespace
