// Rules of the frame loop that the game relies on: the order of one frame,
// timed work ending with its component, one-frame waits, templates across
// scene loads, the main-thread queue, and loads refused inside hooks. Each is
// checked from both sides of its boundary.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "support/WorldFixture.h"

namespace {

std::vector<std::string> events;

// Runs what a test hands it at each hook, and records the frame loop's parts.
class Hooks : public Component {
  public:
    std::function<void(Hooks&)> onStart, onUpdate, onLateUpdate;
    void Start() override {
        events.push_back("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        events.push_back("Update");
        if (auto f = std::exchange(onUpdate, nullptr)) f(*this);
    }
    void LateUpdate() override {
        events.push_back("LateUpdate");
        if (auto f = std::exchange(onLateUpdate, nullptr)) f(*this);
    }
    void OnDestroy() override { events.push_back("OnDestroy"); }
    void OnTriggerEnter(Collider&) override { events.push_back("physics"); }
};

class FrameRules : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        events.clear();
    }
};

// ------------------------------------------------------------ the order of a frame

Sequence Note(std::string text) {
    co_await NextFrame();
    events.push_back(text);
}

TEST_F(FrameRules, OneFrameRunsItsPartsInTheDesignedOrder) {
    SceneManager::SetBuildList({{0, "next", [] { events.push_back("scene load"); }}});
    // Two overlapping spheres, one a trigger: their contact is the physics step.
    GameObject* zone = GameObject::Create("zone");
    zone->AddComponent<SphereCollider>()->isTrigger = true;
    GameObject::Create("body")->AddComponent<SphereCollider>();
    Hooks* h = zone->AddComponent<Hooks>();
    h->StartCoroutine(Note("sequence"));
    h->Invoke("call", 0.0f, [] { events.push_back("timed call"); });
    h->onUpdate = [](Hooks& self) {
        GameObject::Destroy(&self);
        SceneManager::LoadScene("next");
    };
    MainThread::Post([] { events.push_back("main-thread queue"); });
    world().onInput = [] { events.push_back("input"); };
    world().onRender = [] { events.push_back("render"); };
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"main-thread queue", "input", "physics", "Start",
                                                "Update", "sequence", "timed call", "LateUpdate",
                                                "OnDestroy", "scene load", "render"}));
}

// ------------------------------------------------------------ timed calls end with their component

TEST_F(FrameRules, TimedCallsEndWhenTheirComponentIsDestroyed) {
    struct Case {
        const char* name;
        std::function<void(Hooks&)> destroy;
    };
    const Case cases[] = {
        {"the component", [](Hooks& h) { GameObject::Destroy(&h); }},
        {"its object", [](Hooks& h) { GameObject::Destroy(h.gameObject()); }},
        {"its parent", [](Hooks& h) { GameObject::Destroy(h.gameObject()->parent()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        GameObject* parent = GameObject::Create("parent");
        Hooks* h = GameObject::Create("ticker", parent)->AddComponent<Hooks>();
        Ref<Hooks> alive = h;
        int ticks = 0, later = 0;
        // The call touches its component: run after the free, ASan reports it.
        h->InvokeRepeating("Tick", 0, 0, [h, &ticks] {
            h->onStart = nullptr;
            ++ticks;
        });
        h->Invoke("Later", 0.5f, [h, &later] {
            h->onStart = nullptr;
            ++later;
        });
        Step();
        EXPECT_EQ(ticks, 1);
        c.destroy(*h);
        Step();  // present until the end of this frame: the tick still runs
        EXPECT_EQ(ticks, 2);
        EXPECT_FALSE(alive);
        RunFor(1);
        EXPECT_EQ(ticks, 2);
        EXPECT_EQ(later, 0);
    }
}

// A component the world never saw, freed with a call pending, would leave the
// frame loop calling into freed memory: its destructor stops the program.
TEST(FrameRulesDeathTest, AComponentFreedWithPendingCallsStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            World::Reset();
            auto loose = std::make_shared<Hooks>();
            loose->Invoke("Never", 1.0f, [] {});
            loose.reset();
        },
        "component Component freed while it has pending Invoke or InvokeRepeating calls");
    World::Reset();
}

// ------------------------------------------------------------ a one-frame wait

Sequence WaitOneFrame(std::vector<long>& frames) {
    frames.push_back(Time::frameCount());
    co_await NextFrame();
    frames.push_back(Time::frameCount());
}

TEST_F(FrameRules, NextFrameResumesInTheFrameAfterTheOneItWasStartedIn) {
    struct Case {
        const char* where;
        std::function<void(Hooks&, std::function<void()>)> start;
    };
    const Case cases[] = {
        {"between frames", [](Hooks&, std::function<void()> go) { go(); }},
        {"in Update",
         [](Hooks& h, std::function<void()> go) { h.onUpdate = [go](Hooks&) { go(); }; }},
        {"in LateUpdate",
         [](Hooks& h, std::function<void()> go) { h.onLateUpdate = [go](Hooks&) { go(); }; }},
        {"in a timed call", [](Hooks& h, std::function<void()> go) { h.Invoke("go", 0, go); }},
        {"in a sequence",
         [](Hooks& h, std::function<void()> go) {
             h.StartCoroutine([](std::function<void()> f) -> Sequence {
                 co_await NextFrame();
                 f();
             }(go));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        World::Reset();
        Hooks* h = GameObject::Create("h")->AddComponent<Hooks>();
        Step();  // started
        std::vector<long> frames;
        c.start(*h, [h, &frames] { h->StartCoroutine(WaitOneFrame(frames)); });
        // Frames until the sequence started, then one more for its wait.
        for (int i = 0; i < 3 && frames.size() < 2; ++i) Step();
        ASSERT_EQ(frames.size(), 2u);
        // Started between frames counts as the frame just run.
        EXPECT_EQ(frames[1], frames[0] + 1);
        Step();
        EXPECT_EQ(frames.size(), 2u);
    }
}

// ------------------------------------------------------------ templates across scene loads

TEST_F(FrameRules, ALoadEndsTheOldScenesTemplatesAndKeepsTheNewOnes) {
    Ref<GameObject> oldTemplate, newTemplate, heldCopy;
    SceneManager::SetBuildList({
        {0, "one", [&] { oldTemplate = GameObject::CreateTemplate("Deer"); }},
        {1, "two", [&] { newTemplate = GameObject::CreateTemplate("Boar"); }},
    });
    world().LoadNow(0);
    ASSERT_TRUE(oldTemplate);
    GameObject* copy = GameObject::Instantiate(*oldTemplate);
    GameObject::DontDestroyOnLoad(copy);
    heldCopy = copy;

    SceneManager::LoadScene(1);
    Step();
    EXPECT_FALSE(oldTemplate);  // the template went with its scene
    EXPECT_TRUE(heldCopy);      // a surviving copy does not need its template
    ASSERT_TRUE(newTemplate);   // made by the scene just built
    EXPECT_EQ(newTemplate->home(), GameObject::Home::Template);
    EXPECT_NE(GameObject::Instantiate(*newTemplate), nullptr);

    Ref<GameObject> between = GameObject::CreateTemplate("Bear");  // made after the load
    SceneManager::LoadScene(0);
    Step();
    EXPECT_FALSE(newTemplate);
    EXPECT_FALSE(between);
    EXPECT_TRUE(oldTemplate);  // made again by its scene
}

// ------------------------------------------------------------ the main-thread queue

TEST_F(FrameRules, ActionsPostedWhileTheQueueRunsWaitForTheNextFrame) {
    std::vector<std::string> ran;
    std::thread sdk([&] {
        MainThread::Post([&] {
            ran.push_back("first");
            MainThread::Post([&] { ran.push_back("posted while running"); });
        });
        MainThread::Post([&] { ran.push_back("second"); });
    });
    sdk.join();
    EXPECT_TRUE(ran.empty());  // only the frame loop runs them
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(MainThread::Pending(), 1u);
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted while running"}));
    EXPECT_EQ(MainThread::Pending(), 0u);
}

// ------------------------------------------------------------ loads inside hooks

TEST_F(FrameRules, LoadNowInsideAFrameOrAHookIsRefusedAndChangesNothing) {
    auto scene = [](const char* name) {
        return [name] { GameObject::Create(name)->AddComponent<Hooks>(); };
    };
    SceneManager::SetBuildList({{0, "one", scene("in one")}, {1, "two", scene("in two")}});
    struct Case {
        const char* where;
        std::function<void(Hooks&)> arrange;  // makes h call LoadNow(1) at some point
    };
    auto load = [] { World::Get().LoadNow(1); };
    const Case cases[] = {
        {"Update", [load](Hooks& h) { h.onUpdate = [load](Hooks&) { load(); }; }},
        {"a sequence",
         [load](Hooks& h) {
             h.StartCoroutine([](std::function<void()> f) -> Sequence {
                 co_await NextFrame();
                 f();
             }(load));
         }},
        {"a click action",
         [load](Hooks& h) {
             auto* button = h.gameObject()->AddComponent<Button>();
             button->AddListener(load);
             World::Get().onInput = [button, clicked = false]() mutable {
                 if (!std::exchange(clicked, true)) button->Click();
             };
         }},
        {"Awake, outside a frame",
         [load](Hooks& h) {
             struct Loader : Component {
                 std::function<void()> f;
                 void Awake() override { f(); }
             };
             GameObject* o = GameObject::Create("loader", h.gameObject());
             o->SetActive(false);
             o->AddComponent<Loader>()->f = load;
             o->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        world().onInput = nullptr;
        world().LoadNow(0);
        Debug::ClearCaptured();
        Ref<Hooks> running = GameObject::Find("in one")->GetComponent<Hooks>();
        c.arrange(*running);
        RunFor(0.1);
        EXPECT_TRUE(running);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "one");
        const auto warnings = Debug::Warnings();
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(!warnings.empty() &&
                    warnings[0].find("use SceneManager::LoadScene") != std::string::npos);
    }
    // Between frames, from no hook, it loads at once.
    world().onInput = nullptr;
    world().LoadNow(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "two");
    EXPECT_NE(GameObject::Find("in two"), nullptr);
}

TEST_F(FrameRules, LoadNowFromASceneBuilderIsRefused) {
    SceneManager::SetBuildList({
        {0, "one",
         [] {
             GameObject::Create("first");
             World::Get().LoadNow(1);
             GameObject::Create("after");
         }},
        {1, "two", [] { GameObject::Create("in two"); }},
    });
    world().LoadNow(0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "one");
    EXPECT_NE(GameObject::Find("after"), nullptr);
    EXPECT_EQ(Debug::Warnings().size(), 1u);
}

}  // namespace
