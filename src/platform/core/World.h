#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Sequence.h"

// The running game: the active scene and surviving objects, the update lists,
// timed sequences and calls, and the frame loop. One per process.
class World {
  public:
    static World& Get();
    // Destroys everything and returns all class-wide state to its start value.
    static void Reset();

    double fixedStep = 1.0 / 60.0;  // real seconds per headless frame

    // One frame, in this order: the main-thread queue; input (onInput, then the
    // input state's new frame); the physics step (bodies synced from their
    // objects, then moved, then trigger contacts); Start; Update; sequences whose
    // waits are over; due delayed and repeating calls; LateUpdate; end-of-frame
    // destruction; a requested scene load; render (onRender).
    void Step();
    void Step(double realDelta);
    void RunFor(double realSeconds);  // whole frames of fixedStep
    void RunFrames(int frames);

    // Hooks of the frame for the services that sit around the loop.
    std::function<void()> onInput;   // after the main-thread queue
    std::function<void()> onRender;  // last

    // The engine's services above the core (input, physics) put their step at a
    // fixed point of the frame, so the loop calls them without knowing them. A
    // service sets its step when it is first used; a later call replaces it. The
    // steps outlive Reset: the services they call reset their own state.
    enum class FramePoint {
        Input,    // after onInput: the input state's new frame
        Physics,  // after input, before Start: sync, move, trigger contacts
        Ads,      // after physics: the ads SDK's network time moves on
        Count
    };
    void SetStep(FramePoint point, std::function<void(double scaledDelta)> step);

    // While building a scene, objects get Awake and OnEnable only at EndBuild, so
    // that their fields are set first.
    void BeginBuild();
    void EndBuild();

    void RequestLoad(int buildIndex);
    // Start-up: load without waiting for a frame. Refused (with a warning) inside
    // a frame, a hook or a scene build, where it would free the running code.
    void LoadNow(int buildIndex);
    SceneManager::Scene activeScene;
    // Scenes loaded since the process started (input held across a load is let go).
    long loads() const { return loads_; }
    std::vector<SceneManager::Entry> buildList;

    // Roots of the active scene, then the surviving ones.
    std::vector<GameObject*> Roots() const;
    size_t SequenceCount() const;
    size_t InvokeCount() const;  // pending delayed and repeating calls

    // Engine internals used by GameObject and the sequence awaiters.
    static void CopyComponents(const GameObject& from, GameObject& to, RefVisitor& map,
                               std::vector<Component*>& copies);
    void Suspend(std::coroutine_handle<> h, detail::WaitKind kind, double seconds);
    // A new object joins the scene under parent, or as a root.
    void Adopt(const std::shared_ptr<GameObject>& object, GameObject* parent);

  private:
    std::function<void(double)> steps_[static_cast<int>(FramePoint::Count)];
    friend class GameObject;
    friend class Component;

    struct SequenceEntry {
        Sequence::Handle root;
        std::coroutine_handle<> resume;
        Component* owner;
        detail::WaitKind wait = detail::WaitKind::Frame;
        double start = 0, duration = 0;
        long frame = 0;
        bool stopped = false, finished = false;
    };
    struct InvokeEntry {
        Component* owner;
        std::string name;
        double due;
        double rate;  // < 0: once
        std::function<void()> call;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        bool isComponent;
        double due;
    };

    // Marks the engine as running game code (a frame, a hook, a scene build).
    struct Busy {
        explicit Busy(World& w) : world(w) { ++world.busy_; }
        ~Busy() { --world.busy_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        World& world;
    };

    World() = default;
    void Clear();

    // activation
    void Activate(GameObject& object, Component& added);
    bool LiveHome(const GameObject& root) const;
    void Refresh(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c, bool stopSequences);

    // destruction
    void QueueDestroy(GameObject* object, float delay);
    void QueueDestroy(Component* component, float delay);
    void FlushDestroy();
    void Teardown(GameObject& object);
    void TeardownComponent(Component& c);
    void Detach(GameObject& object);
    void ApplySceneLoad();

    // timed work
    void StartSequence(Component& owner, Sequence sequence);
    void Run(SequenceEntry& entry);
    void StopSequences(Component& owner);
    void ResumeSequences();
    void AddInvoke(Component& owner, std::string name, double delay, double rate,
                   std::function<void()> call);
    void CancelInvokes(Component& owner, std::string_view name, bool all);
    bool IsInvoking(const Component& owner, std::string_view name) const;
    void RunInvokes();

    void AddToList(std::vector<Component*>& list, Component& c, int& slot);
    void RemoveFromList(std::vector<Component*>& list, int& slot);
    void Compact(std::vector<Component*>& list, int Component::*slot);

    std::vector<std::shared_ptr<GameObject>> sceneRoots_, persistentRoots_, templates_;
    std::vector<Component*> updaters_, lateUpdaters_;
    std::vector<std::shared_ptr<Component>> startQueue_;
    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    std::vector<std::unique_ptr<InvokeEntry>> invokes_;
    std::vector<std::shared_ptr<GameObject>> destroyObjects_;
    std::vector<std::shared_ptr<Component>> destroyComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;
    SequenceEntry* running_ = nullptr;
    int building_ = 0;
    int busy_ = 0;
    int pendingLoad_ = -1;
    bool listHoles_ = false;
    long loads_ = 0;
};
