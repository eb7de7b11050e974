/*
 * Checks the object model's rules with GoogleTest: hook order, activation, destruction, parenting
 * and world placement, copies of templates, timed sequences and scene loads. A test builds
 * objects, moves the world on with Step or RunFor, then compares what was recorded with an exact
 * expected result. Probe components and the scene loader write to one shared hook log, which SetUp
 * empties and TakeHooks drains, so each comparison covers just the hooks since the last take.
 * Other components keep their own fields or logs, which the tests read directly. Placement tests
 * compare world values with hand-worked numbers or with a second, plain computation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

namespace {

// Shared by the whole test program, so entries would leak from one test into the next if SetUp did
// not clear it. The order of entries is the order in which the hooks ran, across all objects.
std::vector<std::string> hooks;

// Records "object:hook" for every hook it sees.
class Probe : public Component {
  public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Set to false by tests that step several frames but care about the other hooks. Awake and
    // OnEnable may already be logged by then, since AddComponent returns after them on an active
    // object.
    bool logUpdates = true;

  private:
    void Note(const char* hook) {
        // A component without an object is logged as "?", so a hook that runs while detached shows
        // up in the list instead of dereferencing null.
        hooks.push_back((gameObject() ? gameObject()->name : std::string("?")) + ":" + hook);
    }
};

// Adds the hook log to the world fixture. The base SetUp runs first and the log is cleared after
// it, so anything logged during that set-up is dropped too.
class ObjectModel : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        hooks.clear();
    }
    // Hands over the log and leaves an empty one behind. Calling it without using the result is
    // how tests discard hooks from their preparation.
    std::vector<std::string> TakeHooks() { return std::exchange(hooks, {}); }
};

TEST_F(ObjectModel, LifecycleRunsInOrderAcrossTwoFrames) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>();
    // Awake and OnEnable run inside AddComponent, before any frame has passed; Start waits for the
    // next frame.
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    Step();
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
    Step();
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"a:Update", "a:LateUpdate"}));
    GameObject::Destroy(a);
    EXPECT_TRUE(TakeHooks().empty());  // only at the end of the frame
    // The destroyed object still gets its full Update and LateUpdate in this frame, and OnDisable
    // and OnDestroy follow after them.
    Step();
    EXPECT_EQ(TakeHooks(),
              (std::vector<std::string>{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(ObjectModel, HidingCascadesDownAndShowingRestoresOnlyWhatWasShown) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root);
    GameObject* hidden = GameObject::Create("hidden", child);
    // Hidden before its probe is added, so that probe has not woken when the hooks below are
    // taken. This lets the later SetActive(true) show a first activation.
    hidden->SetActive(false);
    for (GameObject* o : {root, child, hidden}) o->AddComponent<Probe>()->logUpdates = false;
    // Uses up the pending Start calls of root and child, so they cannot appear in the lists
    // checked below.
    Step();
    TakeHooks();

    root->SetActive(false);
    // Hooks run from the parent down, and the object that was already hidden gets no second
    // OnDisable.
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"root:OnDisable", "child:OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // Hiding a parent leaves the child's own flag alone. That flag is what lets the parent's
    // return bring back child but not hidden.
    EXPECT_TRUE(child->activeSelf());

    root->SetActive(true);
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"root:OnEnable", "child:OnEnable"}));
    EXPECT_FALSE(hidden->activeInHierarchy());

    hidden->SetActive(true);  // first time active: Awake, then OnEnable; Start next frame
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"hidden:Awake", "hidden:OnEnable"}));
    Step();
    // No update entries appear because logUpdates is off; Start is the only recorded hook left to
    // run.
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"hidden:Start"}));
}

TEST_F(ObjectModel, DisabledComponentSkipsUpdateAndStartWaitsForEnable) {
    GameObject* a = GameObject::Create("a");
    Probe* p = a->AddComponent<Probe>();
    // Disabled before the first frame, while Start is still pending. The take on the next line
    // throws away the hooks from waking and disabling.
    p->SetEnabled(false);
    TakeHooks();
    Step();
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{}));  // queued Start skipped while disabled
    p->SetEnabled(true);
    // Start was held back, not lost: it runs once the component is enabled, and still ahead of the
    // first Update.
    Step();
    EXPECT_EQ(TakeHooks(),
              (std::vector<std::string>{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

// Destroying or adding during Update: the removed one is skipped at once, the
// added one starts next frame.
class Spawner : public Component {
  public:
    Ref<GameObject> victim;
    // Limits the work to the first Update; without it every frame would create another "late"
    // object.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        GameObject::Destroy(victim.Get());
        GameObject::Create("late")->AddComponent<Probe>();
    }
};

TEST_F(ObjectModel, ChangesDuringUpdateFollowTheSnapshotRules) {
    GameObject* s = GameObject::Create("s");
    GameObject* v = GameObject::Create("v");
    // The spawner is added before the probe on v, and the expected list relies on its Update
    // running first: "late:Awake" comes before "v:Update".
    s->AddComponent<Spawner>()->victim = v;
    v->AddComponent<Probe>();
    Step();
    // "v:Start" comes before "late:Awake", which is logged from within the spawner's Update. So
    // pending Starts run before the frame's updates begin. "late" has no Start here because it was
    // added after that point.
    auto h = TakeHooks();
    // v still updates this frame (destroy is queued), "late" only wakes.
    EXPECT_EQ(h, (std::vector<std::string>{"v:Awake", "v:OnEnable", "v:Start", "late:Awake",
                                           "late:OnEnable", "v:Update", "v:LateUpdate",
                                           "v:OnDisable", "v:OnDestroy"}));
    Step();
    EXPECT_EQ(TakeHooks(),
              (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
    // Once the frame that destroyed it has ended, the object can no longer be found by name.
    EXPECT_EQ(GameObject::Find("v"), nullptr);
}

TEST_F(ObjectModel, RefReadsEmptyAfterDestroyAndDestroyTwiceIsHarmless) {
    GameObject* a = GameObject::Create("a");
    GameObject* child = GameObject::Create("child", a);
    Ref<GameObject> ra = a;
    Ref<GameObject> rc = child;
    // Three handles are held: to the destroyed object, to its child and to a component on that
    // child. One Destroy on the top object must empty all of them.
    Ref<Probe> rp = child->AddComponent<Probe>();
    GameObject::Destroy(a);
    GameObject::Destroy(a);
    EXPECT_TRUE(ra);  // still there until the end of the frame
    Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rp);
    // Using an empty handle through the arrow throws std::logic_error rather than following a dead
    // pointer.
    EXPECT_THROW(rp->logUpdates = false, std::logic_error);
    // Two Destroy calls on the parent must still give the child a single OnDestroy. The log is
    // read in place since nothing after this needs it.
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "child:OnDestroy"), 1);
}

TEST_F(ObjectModel, DelayedDestroyUsesScaledTime) {
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> ra = a;
    // The delay counts scaled seconds: 0.45 pass, then 2 real seconds at scale zero add nothing,
    // then 0.05 more reach 0.5 and the object goes.
    GameObject::Destroy(a, 0.5f);
    RunFor(0.45);
    EXPECT_TRUE(ra);
    Time::timeScale = 0;
    RunFor(2);
    EXPECT_TRUE(ra);
    Time::timeScale = 1;
    RunFor(0.05);
    EXPECT_FALSE(ra);
}

// The second argument of SetParent picks what is kept: true keeps the world placement and works
// out new local values, false keeps the local values and lets the world placement change.
TEST_F(ObjectModel, ParentingKeepsOrResetsWorldPlacement) {
    GameObject* p = GameObject::Create("p");
    p->transform.localPosition = {10, 0, 0};
    p->transform.SetEulerAngles({0, 90, 0});
    p->transform.localScale = glm::vec3(2);
    GameObject* a = GameObject::Create("a");
    a->transform.localPosition = {1, 2, 3};

    a->SetParent(p, true);
    // Keeping the placement has to undo the parent's offset, quarter turn and doubled scale, so
    // the object stays at (1, 2, 3) with world scale 1.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a->transform.Position(), glm::vec3(1, 2, 3), 1e-4f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a->transform.LossyScale(), glm::vec3(1), 1e-4f)));

    GameObject* b = GameObject::Create("b");
    b->transform.localPosition = {0, 0, 1};
    b->SetParent(p, false);  // local values kept: one unit forward of p, scaled by 2
    // Local (0, 0, 1) is doubled to (0, 0, 2), turned 90 degrees about Y to (2, 0, 0), then moved
    // by (10, 0, 0), which gives (12, 0, 0).
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b->transform.Position(), glm::vec3(12, 0, 0), 1e-4f)));
    // Children keep the order in which they were attached, so b has index 1 after a. An index past
    // the end gives null.
    EXPECT_EQ(p->GetChild(1), b);
    EXPECT_EQ(p->GetChild(2), nullptr);

    p->SetParent(b);  // a cycle: refused, nothing changes
    EXPECT_EQ(p->parent(), nullptr);
    // The slash path still resolves, so the refused call did not disturb the existing link from p
    // to b.
    EXPECT_EQ(GameObject::Find("p/b"), b);
}

TEST_F(ObjectModel, TransformsFollowYUpZForward) {
    GameObject* a = GameObject::Create("a");
    a->transform.SetEulerAngles({0, 90, 0});
    // A positive quarter turn about Y takes forward from +Z to +X. The worked positions in the
    // other placement tests depend on this direction.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a->transform.Forward(), glm::vec3(1, 0, 0), 1e-5f)));
    a->transform.SetEulerAngles({30, 200, 10});
    // The angles must come back as they were set: a yaw of 200 has to read as 200, not as the
    // equal turn of -160.
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(a->transform.EulerAngles(), glm::vec3(30, 200, 10), 1e-3f)));

    a->transform.SetEulerAngles({0, 0, 0});
    // The object is still at the origin, so the target lies straight behind it and needs a half
    // turn.
    a->transform.LookAt(glm::vec3(0, 0, -5));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a->transform.Forward(), glm::vec3(0, 0, -1), 1e-5f)));

    a->transform.SetEulerAngles({0, 0, 0});
    a->transform.localPosition = {1, 0, 0};
    a->transform.RotateAround(glm::vec3(0), glm::vec3(0, 1, 0), 90);
    // Turning (1, 0, 0) by 90 degrees about Y gives (0, 0, -1). The object's own yaw turns by the
    // same angle, so it orbits and rotates together.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a->transform.Position(), glm::vec3(0, 0, -1), 1e-5f)));
    EXPECT_NEAR(a->transform.EulerAngles().y, 90, 1e-3);
}

// World values are kept between reads; any change up the chain must show.
TEST_F(ObjectModel, WorldValuesFollowEveryChangeUpTheChain) {
    GameObject* top = GameObject::Create("top");
    GameObject* mid = GameObject::Create("mid", top);
    GameObject* leaf = GameObject::Create("leaf", mid);
    leaf->transform.localPosition = {0, 0, 1};
    auto near = [&](glm::vec3 want) {
        return glm::all(glm::epsilonEqual(leaf->transform.Position(), want, 1e-5f));
    };
    EXPECT_TRUE(near({0, 0, 1}));
    // The stamp stays equal between reads while nothing above or on the object changes, and
    // differs once a change has been taken in. Other code can compare stamps instead of whole
    // matrices.
    const uint64_t before = leaf->transform.WorldStamp();
    EXPECT_EQ(leaf->transform.WorldStamp(), before);  // nothing changed
    top->transform.localPosition = {5, 0, 0};
    EXPECT_TRUE(near({5, 0, 1}));
    EXPECT_NE(leaf->transform.WorldStamp(), before);
    mid->transform.localRotation = Transform::Euler({0, 90, 0});
    // The leaf's local (0, 0, 1) turns to (1, 0, 0) under mid, and top adds (5, 0, 0).
    EXPECT_TRUE(near({6, 0, 0}));
    top->transform.localScale = {2, 2, 2};
    // Doubling top's scale doubles the leaf's offset of 1 but not top's own position: 5 + 2 = 7.
    EXPECT_TRUE(near({7, 0, 0}));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(leaf->transform.LossyScale(), glm::vec3(2), 1e-6f)));
    GameObject* other = GameObject::Create("other");
    other->transform.localPosition = {0, 3, 0};
    mid->SetParent(other, false);
    // The new parent adds (0, 3, 0) without scaling, and mid keeps its quarter turn, so the leaf
    // is at (0, 3, 0) + (1, 0, 0).
    EXPECT_TRUE(near({1, 3, 0}));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(leaf->transform.Forward(), glm::vec3(1, 0, 0), 1e-5f)));
}

// World values composed from the local values up the chain, with nothing kept.
struct Placement {
    glm::mat4 matrix;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};
Placement FromScratch(const GameObject& o) {
    std::vector<const GameObject*> chain;
    // Each parent is inserted at the front, so the chain runs from the root down to the object,
    // the order in which the products below must be taken.
    for (const GameObject* p = &o; p; p = p->parent()) chain.insert(chain.begin(), p);
    glm::mat4 m(1.0f);
    glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 s(1.0f);
    for (const GameObject* p : chain) {
        const glm::vec3 lp = p->transform.localPosition, ls = p->transform.localScale;
        const glm::quat lr = p->transform.localRotation;
        // Translate, rotate, scale: a point is scaled first, then turned, then moved. Multiplying
        // on the right puts each child inside its parent's space, so the parent's scale and turn
        // also act on the child's offset.
        m = m * glm::translate(glm::mat4(1.0f), lp) * glm::mat4_cast(lr) *
            glm::scale(glm::mat4(1.0f), ls);
        r = r * lr;
        s = s * ls;
    }
    // glm stores matrices by column, so the fourth column holds the world position.
    return {m, glm::vec3(m[3]), r, s};
}

// Compares what the transform reports with the fresh composition. The trace adds the object's name
// to a failure, which matters as callers run this over several objects.
void ExpectPlacedAsComposed(const GameObject& o) {
    SCOPED_TRACE(o.name);
    const Placement want = FromScratch(o);
    const Transform& t = o.transform;
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t.Position(), want.position, 1e-4f)));
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared with 1 instead of the components with each other.
    EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), want.rotation)), 1.0f, 1e-5f);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t.LossyScale(), want.scale, 1e-5f)));
    // A point away from the origin also tests the turning and scaling part of the matrix, which
    // the position check alone would not reach.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t.TransformPoint({0, 0, 1}),
                                           glm::vec3(want.matrix * glm::vec4(0, 0, 1, 1)), 1e-4f)));
}

// Kept world values are made again after every kind of change above them, and
// only there: an object outside the changed branch keeps its stamp.
TEST_F(ObjectModel, KeptWorldValuesFollowEveryKindOfChangeAndOnlyBelowIt) {
    struct Objects {
        GameObject *top, *mid, *leaf, *other, *bystander;
    };
    // One row of the table: a change to make, and whether the stamps of leaf and bystander should
    // differ afterwards. The defaults fit a change above or on the leaf that leaves the other
    // branch alone.
    struct Case {
        const char* change;
        std::function<void(Objects&)> apply;
        bool leafMoves = true, bystanderMoves = false;
    };
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); };
    const Case cases[] = {
        {"whole position",
         [](Objects& o) {
             o.top->transform.localPosition = {4, 0, -1};
         }},
        {"one coordinate", [](Objects& o) { o.top->transform.localPosition.x -= 3; }},
        {"compound position",
         [](Objects& o) { o.top->transform.localPosition += glm::vec3(0, 1, 0); }},
        {"whole rotation",
         [](Objects& o) {
             o.mid->transform.localRotation = Transform::Euler({0, 0, 45});
         }},
        {"compound rotation",
         [](Objects& o) {
             o.mid->transform.localRotation *= Transform::Euler({0, 45, 0});
         }},
        {"parent's scale",
         [](Objects& o) {
             o.top->transform.localScale = {2, 2, 2};
         }},
        {"parent's scale on one axis", [](Objects& o) { o.top->transform.localScale.z = 3; }},
        {"parent's rotation by a method",
         [](Objects& o) {
             o.top->transform.Rotate({0, 20, 0});
         }},
        {"leaf placed in the world",
         [&](Objects& o) {
             o.leaf->transform.SetPosition({7, -2, 5});
             EXPECT_TRUE(near(o.leaf->transform.Position(), {7, -2, 5}));
         }},
        {"leaf turned in the world",
         [](Objects& o) {
             o.leaf->transform.SetRotation(Transform::Euler({0, 90, 0}));
             EXPECT_NEAR(
                 std::abs(glm::dot(o.leaf->transform.Rotation(), Transform::Euler({0, 90, 0}))),
                 1.0f, 1e-5f);
         }},
        {"reparented, world placement kept",
         [&](Objects& o) {
             const glm::vec3 before = o.mid->transform.Position();
             o.mid->SetParent(o.other, true);
             EXPECT_TRUE(near(o.mid->transform.Position(), before));
         }},
        {"reparented, local values kept", [](Objects& o) { o.mid->SetParent(o.other, false); }},
        {"made a root", [](Objects& o) { o.mid->SetParent(nullptr, false); }},
        {"old parent moved after reparenting",
         [](Objects& o) {
             o.mid->SetParent(o.other, false);
             // This read makes the leaf's world values under the new parent before the old one
             // moves. A leftover link to the old parent would then show as a wrong placement in
             // the later check.
             o.leaf->transform.Position();
             o.top->transform.localPosition = {100, 0, 0};  // no longer above the leaf
         }},
        {"new parent moved after reparenting",
         [](Objects& o) {
             o.mid->SetParent(o.other, false);
             o.leaf->transform.Position();
             // The new parent is also above the bystander, so in this row both stamps must change.
             o.other->transform.localScale = {1, 3, 1};
         },
         true, true},
        {"a copy of a local value written",
         [](Objects& o) {
             glm::vec3 plain = o.top->transform.localPosition;
             plain.x = 50;
             // Here auto takes whatever type the field has, while the line above converts to a
             // plain glm vector. Writing to either copy must leave the transform, and so the
             // leaf's stamp, untouched.
             auto copy = o.top->transform.localPosition;
             copy.x = 50;
             copy += glm::vec3(1);
             EXPECT_FLOAT_EQ(plain.x, 50.0f);
             EXPECT_FLOAT_EQ(copy.x, 51.0f);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Every row starts from an empty world, so changes do not add up and the object names can
        // be reused.
        World::Reset();
        Objects o{GameObject::Create("top"), nullptr, nullptr, GameObject::Create("other"),
                  nullptr};
        o.mid = GameObject::Create("mid", o.top);
        o.leaf = GameObject::Create("leaf", o.mid);
        o.bystander = GameObject::Create("bystander", o.other);
        o.top->transform.localPosition = {1, 2, 3};
        o.top->transform.localRotation = Transform::Euler({0, 30, 0});
        o.top->transform.localScale = {1, 2, 1};
        o.mid->transform.localPosition = {0, 0, 2};
        o.mid->transform.localRotation = Transform::Euler({10, 0, 0});
        o.leaf->transform.localPosition = {0, 1, 1};
        o.other->transform.localPosition = {5, 0, 0};
        o.other->transform.localRotation = Transform::Euler({0, 90, 0});
        o.other->transform.localScale = glm::vec3(2);
        o.bystander->transform.localPosition = {0, 0, 1};
        // Besides checking the starting layout, this reads every object's world values, so they
        // are already kept when the change comes. Otherwise a missed refresh could go unnoticed,
        // the values being made for the first time afterwards.
        for (GameObject* g : {o.top, o.mid, o.leaf, o.other, o.bystander})
            ExpectPlacedAsComposed(*g);
        const uint64_t leafStamp = o.leaf->transform.WorldStamp();
        const uint64_t bystanderStamp = o.bystander->transform.WorldStamp();

        c.apply(o);
        for (GameObject* g : {o.top, o.mid, o.leaf, o.other, o.bystander})
            ExpectPlacedAsComposed(*g);
        // Compares for equality with the flag, so it fails both when a needed change is missed and
        // when an object is marked as changed for no reason.
        EXPECT_EQ(o.leaf->transform.WorldStamp() != leafStamp, c.leafMoves);
        EXPECT_EQ(o.bystander->transform.WorldStamp() != bystanderStamp, c.bystanderMoves);
    }
}

// Local values are read as the glm values they hold, by glm and by plain code.
TEST_F(ObjectModel, LocalValuesReadAsTheirGlmTypes) {
    Transform& a = GameObject::Create("a")->transform;
    Transform& b = GameObject::Create("b")->transform;
    a.localPosition = {3, 0, 4};
    b.localPosition = {3, 0, 0};
    a.localScale = {-2, 1, 1};
    a.localRotation = Transform::Euler({0, 90, 0});
    EXPECT_FLOAT_EQ(glm::length(a.localPosition), 5.0f);
    EXPECT_FLOAT_EQ(glm::distance(a.localPosition, b.localPosition), 4.0f);
    EXPECT_FLOAT_EQ(glm::dot(a.localPosition, b.localPosition), 9.0f);
    EXPECT_FLOAT_EQ(glm::normalize(a.localPosition).z, 0.8f);
    EXPECT_EQ(glm::abs(a.localScale), glm::vec3(2, 1, 1));
    // The scale of b was never set, so this also relies on the default of 1 on each axis.
    EXPECT_EQ(glm::min(a.localScale, b.localScale), glm::vec3(-2, 1, 1));
    EXPECT_EQ(glm::max(a.localPosition, b.localPosition), glm::vec3(3, 0, 4));
    EXPECT_NEAR(std::abs(glm::dot(a.localRotation, a.localRotation)), 1.0f, 1e-6f);
    EXPECT_TRUE(glm::all(
        glm::epsilonEqual(a.localRotation * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), 1e-5f)));
    EXPECT_EQ(a.localPosition + b.localPosition, glm::vec3(6, 0, 4));
    EXPECT_TRUE(a.localPosition != b.localPosition);
    const float x = a.localPosition.x;
    EXPECT_EQ(x * 2 + a.localPosition.z, 10.0f);
    // For a 90 degree turn w is the cosine of half the angle, cos 45, which is the square root of
    // 0.5.
    EXPECT_FLOAT_EQ(a.localRotation.w, std::sqrt(0.5f));
    EXPECT_EQ(a.localScale[0], -2.0f);
}

// A child that outlives its parent (held elsewhere) stands on its own then.
TEST_F(ObjectModel, AChildLeftByItsDestroyedParentIsPlacedByItsOwnValues) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.localScale = glm::vec3(2);
    GameObject* child = GameObject::Create("child", parent);
    child->transform.localPosition = {1, 0, 0};
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(child->transform.Position(), glm::vec3(12, 0, 0), 1e-5f)));
    // This shared pointer keeps the child's memory alive after the world lets go of it. The cast
    // is needed because shared_from_this returns a pointer to a base type.
    auto held = std::static_pointer_cast<GameObject>(child->shared_from_this());
    Ref<GameObject> parentRef = parent;
    GameObject::Destroy(parent);
    Step();
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(held->parent(), nullptr);
    // The child had kept a world position of 10 + 2 * 1 = 12. Losing its parent must discard that
    // value, leaving its local (1, 0, 0) and scale 1.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(held->transform.Position(), glm::vec3(1, 0, 0), 1e-5f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(held->transform.LossyScale(), glm::vec3(1), 1e-5f)));
}

TEST_F(ObjectModel, FindByNameAndTypeSeesOnlyActiveObjects) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    b->AddComponent<Probe>();
    EXPECT_EQ(GameObject::Find("b"), b);
    EXPECT_NE(GameObject::FindObjectOfType<Probe>(), nullptr);
    // Hiding the parent also hides b from both the plain name and the path lookup, though b's own
    // flag is unchanged. Passing true to FindObjectOfType includes inactive objects.
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_EQ(GameObject::Find("a/b"), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(GameObject::FindObjectOfType<Probe>(true), nullptr);
}

// ------------------------------------------------------------ templates

class Holder : public Component {
  public:
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Holder> self;
    int value = 0;
    // Shows each handle to the visitor, so that copying can redirect those that point into the
    // copied tree. A new Ref field belongs here too; plain data such as value is copied without
    // being listed.
    void References(RefVisitor& v) override {
        v(inside);
        v(outside);
        v(self);
    }
};

TEST_F(ObjectModel, InstantiateCopiesDeepAndRemapsInnerReferences) {
    GameObject* elsewhere = GameObject::Create("elsewhere");
    GameObject* tmpl = GameObject::CreateTemplate("Deer");
    GameObject* head = GameObject::Create("Head", tmpl);
    head->tag = "Head";
    head->layer = 9;
    Holder* h = tmpl->AddComponent<Holder>();
    // One handle of each kind: to a child inside the template, to an object outside it, and to the
    // component itself. The copy must redirect the first and last and keep the middle one.
    h->inside = head;
    h->outside = elsewhere;
    h->self = h;
    h->value = 7;
    // A template is neither active nor found by name, though nobody hid it; its copy is active at
    // once.
    EXPECT_FALSE(tmpl->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("Deer"), nullptr);

    GameObject* copy = GameObject::Instantiate(*tmpl);
    Holder* c = copy->GetComponent<Holder>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(c->value, 7);
    EXPECT_EQ(c->inside.Get(), copy->FindChild("Head"));
    EXPECT_EQ(c->inside->tag, "Head");
    EXPECT_EQ(c->inside->layer, 9);
    EXPECT_EQ(c->outside.Get(), elsewhere);
    EXPECT_EQ(c->self.Get(), c);
    EXPECT_EQ(h->inside.Get(), head);  // the template is untouched

    h->value = 8;  // changing the template changes later copies
    EXPECT_EQ(GameObject::Instantiate(*tmpl)->GetComponent<Holder>()->value, 8);
}

// ------------------------------------------------------------ time and sequences

class Timed : public Component {
  public:
    std::vector<std::string> log;
    Sequence Scaled(double s) {
        co_await WaitForSeconds(s);
        log.push_back("scaled");
    }
    Sequence Real(double s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    Sequence Frames() {
        log.push_back("f0");
        co_await NextFrame();
        log.push_back("f1");
        co_await WaitForSeconds(0);
        log.push_back("f2");
    }
    Sequence Outer() {
        log.push_back("outer");
        // Waits until the inner sequence has finished, so "outer done" can only follow "scaled".
        co_await Scaled(0.5);
        log.push_back("outer done");
    }
};

TEST_F(ObjectModel, ScaledWaitsFreezeAtTimeScaleZeroRealWaitsRun) {
    Timed* t = GameObject::Create("t")->AddComponent<Timed>();
    t->StartCoroutine(t->Scaled(1.0));
    t->StartCoroutine(t->Real(1.0));
    // From here scaled time stands still: the real wait ends after 0.95 + 0.05 seconds, while the
    // scaled one still has its whole second left when the scale returns to 1.
    Time::timeScale = 0;
    RunFor(0.95);
    EXPECT_TRUE(t->log.empty());
    RunFor(0.05);
    EXPECT_EQ(t->log, (std::vector<std::string>{"real"}));
    RunFor(5);
    EXPECT_EQ(t->log.size(), 1u);
    Time::timeScale = 1;
    RunFor(0.95);
    EXPECT_EQ(t->log.size(), 1u);
    RunFor(0.05);
    EXPECT_EQ(t->log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(ObjectModel, SequencesRunToTheFirstWaitAndNestAndZeroWaitIsOneFrame) {
    Timed* t = GameObject::Create("t")->AddComponent<Timed>();
    t->StartCoroutine(t->Frames());
    // The part before the first wait runs inside StartCoroutine, without waiting for a frame.
    EXPECT_EQ(t->log, (std::vector<std::string>{"f0"}));
    Step();
    EXPECT_EQ(t->log, (std::vector<std::string>{"f0", "f1"}));
    Step();
    EXPECT_EQ(t->log, (std::vector<std::string>{"f0", "f1", "f2"}));

    t->log.clear();
    t->StartCoroutine(t->Outer());
    RunFor(0.5);
    // The outer sequence goes on in the same frame in which the inner one ends. The count below
    // shows that neither stays registered.
    EXPECT_EQ(t->log, (std::vector<std::string>{"outer", "scaled", "outer done"}));
    EXPECT_EQ(world().SequenceCount(), 0u);
}

TEST_F(ObjectModel, SequencesStopWithTheirObjectNotWithTheComponent) {
    GameObject* o = GameObject::Create("t");
    Timed* t = o->AddComponent<Timed>();
    t->StartCoroutine(t->Scaled(0.5));
    // Disabling the component leaves its running sequence alone; hiding the whole object, as done
    // further down, ends it.
    t->SetEnabled(false);
    RunFor(0.5);
    EXPECT_EQ(t->log, (std::vector<std::string>{"scaled"}));

    t->StartCoroutine(t->Scaled(0.5));
    o->SetActive(false);
    o->SetActive(true);
    RunFor(1);
    // Showing the object again does not resume what was stopped, so the log still has its single
    // entry from the first sequence.
    EXPECT_EQ(t->log.size(), 1u);

    t->StartCoroutine(t->Scaled(0.5));
    GameObject::Destroy(o);
    RunFor(1);
    // Destroying the object in the middle of a wait must also remove its sequence from the world's
    // list.
    EXPECT_EQ(world().SequenceCount(), 0u);
}

TEST_F(ObjectModel, StartingOnAnInactiveObjectIsRefused) {
    GameObject* o = GameObject::Create("t");
    Timed* t = o->AddComponent<Timed>();
    o->SetActive(false);
    t->StartCoroutine(t->Frames());
    // Not even "f0" is logged: calling Frames() only creates the sequence, and its body does not
    // begin until StartCoroutine accepts it. The refusal leaves one warning.
    EXPECT_TRUE(t->log.empty());
    EXPECT_EQ(Debug::Warnings().size(), 1u);
}

// The level timer pattern: a repeating tick cancelled from inside a sequence.
class Ticker : public Component {
  public:
    int ticks = 0;
    bool after = false;
    void Start() override {
        // With no delay and a period of 1, ticks fall at 0, 1 and 2 seconds; the cancel at 2.5
        // comes before the fourth.
        InvokeRepeating("Tick", 0, 1, [this] { ++ticks; });
        StartCoroutine(StopLater());
    }
    Sequence StopLater() {
        co_await WaitForSeconds(2.5);
        // Cancels the pending repeating call without a name. The sequence that makes the call is
        // not affected and reaches its last line one second later.
        CancelInvoke();
        co_await WaitForSeconds(1);
        after = true;
    }
};

TEST_F(ObjectModel, CancelInvokeFromASequenceStopsTheTickButNotTheSequence) {
    Ticker* t = GameObject::Create("t")->AddComponent<Ticker>();
    Step();
    EXPECT_EQ(t->ticks, 1);  // first tick at once
    EXPECT_TRUE(t->IsInvoking("Tick"));
    RunFor(0.99);
    EXPECT_EQ(t->ticks, 1);
    // One more frame of 1/60 second brings the total to about 1.007, just past the second tick.
    RunFor(1.0 / 60);
    EXPECT_EQ(t->ticks, 2);  // 1.0 s after the first
    // The total is now about 2.507 seconds: the third tick came at 2 and the cancel at 2.5.
    RunFor(1.5);
    EXPECT_EQ(t->ticks, 3);
    EXPECT_FALSE(t->IsInvoking("Tick"));
    RunFor(3);
    EXPECT_EQ(t->ticks, 3);
    EXPECT_TRUE(t->after);
}

TEST_F(ObjectModel, InvokeFiresOnScaledTimeAndIsCancelledByName) {
    GameObject* o = GameObject::Create("t");
    Timed* t = o->AddComponent<Timed>();
    int a = 0, b = 0;
    t->Invoke("A", 1.0f, [&] { ++a; });
    t->Invoke("B", 1.0f, [&] { ++b; });
    // The text given to Invoke is the key for cancelling, so dropping "B" leaves "A" pending even
    // though both are due at the same moment.
    t->CancelInvoke("B");
    RunFor(0.95);
    EXPECT_EQ(a, 0);
    Time::timeScale = 0;
    RunFor(3);
    EXPECT_EQ(a, 0);
    Time::timeScale = 1;
    RunFor(0.05);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

// ------------------------------------------------------------ scenes

class Selection : public Component {
  public:
    // Shares ownership of the component, so it stays in memory after its object is destroyed. The
    // callback given to reset_ below empties it.
    inline static std::shared_ptr<Selection> instance;
    inline static StaticReset reset_{[] { instance.reset(); }};
    int mode = 0;
    // The component enabled last takes over the class-wide pointer.
    void OnEnable() override { instance = std::static_pointer_cast<Selection>(shared_from_this()); }
};

class SceneLoader : public Component {
  public:
    Sequence LoadLater() {
        co_await WaitForSeconds(0.5);
        SceneManager::LoadScene("two");
        // Logged after LoadScene returns, which shows that the call only records a request and the
        // rest of the sequence still runs.
        hooks.push_back("requested");
    }
};

// Adds a build list of two scenes, each with an index, a name and a function that creates its
// objects. The functions run when a scene is loaded, not here.
class SceneFlow : public ObjectModel {
  protected:
    void SetUp() override {
        ObjectModel::SetUp();
        SceneManager::SetBuildList({
            {0, "one",
             [] {
                 GameObject::Create("menu")->AddComponent<Selection>()->mode = 3;
                 GameObject::Create("loader")->AddComponent<SceneLoader>();
             }},
            {1, "two",
             [] { GameObject::Create("level")->AddComponent<Probe>()->logUpdates = false; }},
        });
    }
};

TEST_F(SceneFlow, LoadTakesEffectAtTheEndOfTheFrameAndKeepsMarkedObjects) {
    // Loads at once, with no frame in between, so the scene's name and objects can be used on the
    // next lines.
    world().LoadNow(0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "one");
    GameObject* keeper = GameObject::Create("keeper");
    keeper->AddComponent<Probe>()->logUpdates = false;
    GameObject::DontDestroyOnLoad(keeper);
    // Held as a handle and not as a raw pointer, because the load will destroy this object and the
    // test then asks whether it is gone.
    Ref<GameObject> menu = GameObject::Find("menu");
    auto* loader = GameObject::Find("loader")->GetComponent<SceneLoader>();
    loader->StartCoroutine(loader->LoadLater());
    TakeHooks();

    RunFor(0.5);
    // The request came from inside a sequence; the old scene went at the frame's end.
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"keeper:Start", "requested", "level:Awake",
                                                     "level:OnEnable"}));
    EXPECT_FALSE(menu);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);

    // The class-wide instance outlives its scene, readable but not present.
    ASSERT_TRUE(Selection::instance);
    EXPECT_EQ(Selection::instance->mode, 3);
    // The component is still in memory, so mode can be read, but it has been detached from its
    // object. A Ref made from it reads empty: it tests for being part of the world, not just for
    // being allocated.
    EXPECT_EQ(Selection::instance->gameObject(), nullptr);
    EXPECT_FALSE(Ref<Selection>(Selection::instance));
}

TEST_F(SceneFlow, UnknownScenesAreReportedAndIgnored) {
    world().LoadNow(0);
    SceneManager::LoadScene("nowhere");
    SceneManager::LoadScene(42);
    // A load takes effect at the end of a frame, so one must pass before the unchanged scene
    // proves anything.
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "one");
    EXPECT_EQ(Debug::Warnings().size(), 2u);
}

TEST_F(SceneFlow, BuilderFieldsAreSetBeforeAwake) {
    int seen = -1;
    struct Reader : Component {
        int* out = nullptr;
        int value = 0;
        // Outside a scene builder AddComponent wakes an active component at once, and out would
        // still be null here. During a build Awake has to wait until the builder has filled in the
        // fields.
        void Awake() override { *out = value; }
    };
    SceneManager::SetBuildList({{0, "one", [&] {
                                     auto* r = GameObject::Create("r")->AddComponent<Reader>();
                                     r->out = &seen;
                                     r->value = 5;
                                 }}});
    world().LoadNow(0);
    // The starting value of -1 tells apart an Awake that never ran; 0 would mean that it ran
    // before value was set.
    EXPECT_EQ(seen, 5);
}

}  // namespace
