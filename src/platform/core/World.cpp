/*
 * Runs the game's frames and keeps its objects, components, sequences and timed calls. A step
 * advances the clocks, then runs input, starts, updates, sequences, timed calls and late updates,
 * and only then destroys what was queued, loads a requested scene and renders. Hooks may change
 * the lists while they are being walked, so the code copies lists, walks them by index or marks
 * entries as ended and sweeps them later. Scene roots made during a build stay inactive until the
 * build ends.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/core/MainThread.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"

namespace {
constexpr double kEpsilon = 1e-9;  // sums of frame steps are not exact
}

World& World::Get() {
    static World world;
    return world;
}

void World::Reset() {
    Get().Clear();
    StaticState::ResetAll();
}

void World::Clear() {
    // Sequence frames may hold pointers into components: end them first.
    for (auto& e : sequences_)
        if (e->root) e->root.destroy();
    sequences_.clear();
    invokes_.clear();
    for (auto* list : {&updaters_, &lateUpdaters_}) list->clear();
    // Flags objects and components as destroyed without running OnDisable or OnDestroy. The flags
    // matter because a shared pointer held elsewhere can outlive the lists.
    auto release = [](std::vector<std::shared_ptr<GameObject>>& roots) {
        for (auto& root : roots)
            root->Walk([](GameObject& o) {
                o.destroyed_ = true;
                o.activeInHierarchy_ = false;
                for (auto& c : o.components_) {
                    c->live_ = false;
                    c->updateSlot_ = c->lateSlot_ = -1;
                    c->sequenceCount_ = c->invokeCount_ = 0;  // both lists are empty now
                    c->destroyed_ = true;
                }
            });
        roots.clear();
    };
    startQueue_.clear();
    destroyComponents_.clear();
    delayedDestroys_.clear();
    auto pending = std::move(destroyObjects_);
    release(pending);
    release(sceneRoots_);
    release(persistentRoots_);
    release(templates_);
    running_ = nullptr;
    building_ = 0;
    pendingLoad_ = -1;
    listHoles_ = false;
    activeScene = {};
    buildList.clear();
    onInput = nullptr;
    onRender = nullptr;
    fixedStep = 1.0 / 60.0;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    roots.reserve(sceneRoots_.size() + persistentRoots_.size());
    for (auto& r : sceneRoots_) roots.push_back(r.get());
    for (auto& r : persistentRoots_) roots.push_back(r.get());
    return roots;
}

size_t World::SequenceCount() const {
    return std::count_if(sequences_.begin(), sequences_.end(),
                         [](auto& e) { return !e->stopped && !e->finished; });
}

size_t World::InvokeCount() const {
    return std::count_if(invokes_.begin(), invokes_.end(), [](auto& e) { return !e->cancelled; });
}

// ---------------------------------------------------------------- frame loop

void World::Step() {
    Step(fixedStep);
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void World::SetStep(FramePoint point, std::function<void(double)> step) {
    steps_[static_cast<int>(point)] = std::move(step);
}

// Rounds to the nearest whole frame: 0.1 seconds at a step of 1/60 is 6 frames, even if the
// division comes out a hair under 6.
void World::RunFor(double realSeconds) {
    RunFrames(static_cast<int>(std::llround(realSeconds / fixedStep)));
}

void World::Step(double realDelta) {
    Busy busy(*this);
    // A negative scale would run game time backwards and a non-finite one would spoil time_ for
    // good, so both count as frozen.
    if (Time::timeScale < 0.0f || !std::isfinite(Time::timeScale)) Time::timeScale = 0.0f;
    ++Time::frameCount_;
    Time::unscaledDeltaTime_ = realDelta;
    Time::deltaTime_ = realDelta * Time::timeScale;
    Time::time_ += Time::deltaTime_;
    Time::realtime_ += realDelta;

    MainThread::Drain();
    if (onInput) onInput();
    for (auto& step : steps_)
        if (step) step(Time::deltaTime_);

    auto starts = std::move(startQueue_);
    startQueue_.clear();
    for (auto& c : starts) {
        // Cleared even when the start is skipped, so a component disabled before its first frame
        // is queued again when it is next enabled.
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->live_) continue;
        c->started_ = true;
        c->Start();
    }

    // Indexing, not iterators: hooks may add to the list; additions wait a frame.
    for (size_t i = 0, n = updaters_.size(); i < n; ++i)
        if (Component* c = updaters_[i]; c && c->started_) c->Update();

    ResumeSequences();
    RunInvokes();

    for (size_t i = 0, n = lateUpdaters_.size(); i < n; ++i)
        if (Component* c = lateUpdaters_[i]; c && c->started_) c->LateUpdate();

    FlushDestroy();
    if (pendingLoad_ >= 0) ApplySceneLoad();
    if (listHoles_) {
        Compact(updaters_, &Component::updateSlot_);
        Compact(lateUpdaters_, &Component::lateSlot_);
        listHoles_ = false;
    }
    if (onRender) onRender();
}

// slot is the component's own index in the list, or -1 when it is not listed, so removal needs no
// search and adding twice does nothing.
void World::AddToList(std::vector<Component*>& list, Component& c, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(list.size());
    list.push_back(&c);
}

// Leaves a hole rather than erasing: Step may be walking the list by index, and a shift would make
// it skip a component and put the stored slots wrong.
void World::RemoveFromList(std::vector<Component*>& list, int& slot) {
    if (slot < 0) return;
    list[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    listHoles_ = true;
}

// Closes the holes in place and keeps the order: [A, null, B] becomes [A, B], and B's slot goes
// from 2 to 1. It must not run while a list is being walked.
void World::Compact(std::vector<Component*>& list, int Component::*slot) {
    size_t out = 0;
    for (Component* c : list) {
        if (!c) continue;
        c->*slot = static_cast<int>(out);
        list[out++] = c;
    }
    list.resize(out);
}

// ---------------------------------------------------------------- activation

bool World::LiveHome(const GameObject& root) const {
    switch (root.home_) {
        case GameObject::Home::Persistent:
            return true;
        case GameObject::Home::Scene:
            return building_ == 0;
        default:
            return false;
    }
}

// Brings the object's active state in line with its own flag and its parent's, running hooks on
// the way down. activeSelf_ is never written, so switching a parent off and on again brings back
// just those children whose own flag is on.
void World::Refresh(GameObject& object) {
    if (object.destroyed_) return;
    Busy busy(*this);
    bool should = object.activeSelf_ &&
                  (object.parent_ ? object.parent_->activeInHierarchy_ : LiveHome(object));
    if (should == object.activeInHierarchy_) return;  // children follow their parent: unchanged
    object.activeInHierarchy_ = should;

    auto components = object.components_;  // hooks may add or remove components
    for (auto& c : components) {
        if (object.activeInHierarchy_ != should) return;  // a hook flipped it; that call went on
        if (c->destroyed_ || c->gameObject_ != &object) continue;
        if (should) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && object.activeInHierarchy_) EnableComponent(*c);
        } else {
            DisableComponent(*c, true);
        }
    }
    auto children = object.children_;
    for (auto& child : children) {
        if (object.activeInHierarchy_ != should) return;
        if (child->parent_ == &object) Refresh(*child);
    }
}

void World::Adopt(const std::shared_ptr<GameObject>& object, GameObject* parent) {
    if (parent) {
        object->parent_ = parent;
        object->transform.Changed();
        parent->children_.push_back(object);
    } else {
        object->home_ = GameObject::Home::Scene;
        sceneRoots_.push_back(object);
    }
    Refresh(*object);
}

// Wakes a component on an object that is already active. On an inactive one nothing happens yet,
// and Refresh wakes it when the object is activated. Awake may disable, move or destroy things, so
// the conditions are tested again before enabling.
void World::Activate(GameObject& object, Component& c) {
    if (!object.activeInHierarchy_) return;
    Busy busy(*this);
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && object.activeInHierarchy_ && c.gameObject_ == &object && !c.destroyed_)
        EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    if (c.live_ || c.destroyed_) return;
    Busy busy(*this);
    // The state and the lists are set before OnEnable, so a hook that disables the component at
    // once finds it live and listed. Start waits for the queue in Step, and the update loops pass
    // the component over until then.
    c.live_ = true;
    if (c.wantsUpdate_) AddToList(updaters_, c, c.updateSlot_);
    if (c.wantsLateUpdate_) AddToList(lateUpdaters_, c, c.lateSlot_);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(std::static_pointer_cast<Component>(c.shared_from_this()));
    }
    c.OnEnable();
}

// Sequences are stopped even when the component is not live, because starting one needs an active
// object but not an enabled component. Timed calls are left running.
void World::DisableComponent(Component& c, bool stopSequences) {
    if (stopSequences && c.sequenceCount_ > 0) StopSequences(c);
    if (!c.live_) return;
    Busy busy(*this);
    c.live_ = false;
    RemoveFromList(updaters_, c.updateSlot_);
    RemoveFromList(lateUpdaters_, c.lateSlot_);
    c.OnDisable();
}

void World::BeginBuild() {
    ++building_;
}

void World::EndBuild() {
    // Builds nest: only the outermost end wakes the roots, and an end without a beginning does
    // nothing.
    if (building_ == 0 || --building_ > 0) return;
    auto roots = sceneRoots_;
    for (auto& root : roots) Refresh(*root);
}

// Records each original against its copy in map.remap and runs no lifecycle hooks. A throw leaves
// the copies made so far in the target object.
void World::CopyComponents(const GameObject& from, GameObject& to, RefVisitor& map,
                           std::vector<Component*>& copies) {
    for (auto& c : from.components_) {
        if (c->destroyed_) continue;
        std::shared_ptr<Component> copy = c->clone_ ? c->clone_(*c) : nullptr;
        if (!copy)
            throw std::logic_error("Instantiate: component " + c->TypeName() + " of " + from.name +
                                   " cannot be copied");
        copy->gameObject_ = &to;
        map.remap[c.get()] = copy.get();
        copies.push_back(copy.get());
        to.components_.push_back(std::move(copy));
    }
}

// ---------------------------------------------------------------- destruction

void World::QueueDestroy(GameObject* object, float delay) {
    if (object->destroyed_) return;
    if (delay > 0.0f) {
        // Delays run on scaled time, so they stand still while the time scale is 0. FlushDestroy
        // drops the entry if its target has gone by then.
        delayedDestroys_.push_back({Ref<Object>(object), false, Time::time_ + delay});
        return;
    }
    // The shared pointer keeps the object alive until the flush. Queueing it twice has no further
    // effect, because Teardown returns on a destroyed object.
    destroyObjects_.push_back(std::static_pointer_cast<GameObject>(object->shared_from_this()));
}

void World::QueueDestroy(Component* component, float delay) {
    if (component->destroyed_) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({Ref<Object>(component), true, Time::time_ + delay});
        return;
    }
    destroyComponents_.push_back(
        std::static_pointer_cast<Component>(component->shared_from_this()));
}

void World::FlushDestroy() {
    if (!delayedDestroys_.empty()) {
        std::vector<DelayedDestroy> due;
        std::erase_if(delayedDestroys_, [&](DelayedDestroy& d) {
            if (!d.target) return true;
            if (Time::time_ + kEpsilon < d.due) return false;
            due.push_back(d);
            return true;
        });
        for (auto& d : due) {
            if (d.isComponent)
                QueueDestroy(static_cast<Component*>(d.target.Get()), 0);
            else
                QueueDestroy(static_cast<GameObject*>(d.target.Get()), 0);
        }
    }
    // OnDestroy hooks may destroy more; each object goes once, so this ends.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& c : components) TeardownComponent(*c);
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& o : objects) Teardown(*o);
    }
}

// OnDestroy runs only if Awake did, and before destroyed_ is set. Timed calls and sequences that
// the hook itself starts are therefore ended after it, not before.
void World::TeardownComponent(Component& c) {
    if (c.destroyed_) return;
    DisableComponent(c, true);
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
    CancelInvokes(c, {}, true);
    StopSequences(c);
    if (GameObject* owner = c.gameObject_) {
        auto keep = std::static_pointer_cast<Component>(c.shared_from_this());
        std::erase_if(owner->components_, [&](auto& p) { return p.get() == &c; });
        c.gameObject_ = nullptr;
    }
}

// Takes down a whole subtree in passes: everything is flagged, then the OnDisable hooks run, then
// the OnDestroy hooks, so a hook can still reach the other objects of the subtree. The shared
// pointers in the local list keep them all alive meanwhile.
void World::Teardown(GameObject& object) {
    if (object.destroyed_) return;
    std::vector<std::shared_ptr<GameObject>> all;
    object.Walk([&](GameObject& o) {
        all.push_back(std::static_pointer_cast<GameObject>(o.shared_from_this()));
    });
    for (auto& o : all) o->destroyed_ = true;  // nothing re-activates them from a hook
    for (auto& o : all) {
        o->activeInHierarchy_ = false;
        auto components = o->components_;
        for (auto& c : components) DisableComponent(*c, true);
    }
    for (auto& o : all) {
        auto components = o->components_;
        for (auto& c : components)
            if (c->awoken_ && !c->destroyed_) c->OnDestroy();
    }
    for (auto& o : all)
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            CancelInvokes(*c, {}, true);
            StopSequences(*c);
        }
    Detach(object);
}

// The caller must hold a shared pointer to the object: the erase may drop the last one in the
// world's lists, and the object is still written to afterwards.
void World::Detach(GameObject& object) {
    auto self = [&](auto& p) { return p.get() == &object; };
    if (object.parent_) {
        std::erase_if(object.parent_->children_, self);
        object.parent_ = nullptr;
        object.transform.Changed();
        return;
    }
    for (auto* roots : {&sceneRoots_, &persistentRoots_, &templates_}) std::erase_if(*roots, self);
    object.home_ = GameObject::Home::None;
}

// ---------------------------------------------------------------- scenes

void World::RequestLoad(int buildIndex) {
    auto it = std::find_if(buildList.begin(), buildList.end(),
                           [&](auto& e) { return e.buildIndex == buildIndex; });
    if (it == buildList.end()) {
        Debug::Warn("LoadScene: no scene with build index " + std::to_string(buildIndex) +
                    " in the build list");
        return;
    }
    // Only noted here; Step loads it near the end of the frame. A later valid request before then
    // replaces this one.
    pendingLoad_ = buildIndex;
}

void World::LoadNow(int buildIndex) {
    if (busy_ > 0 || building_ > 0) {
        Debug::Warn(
            "LoadNow: refused inside a frame, a hook or a scene build, where it would "
            "free the running code; use SceneManager::LoadScene, which loads at the "
            "end of the frame");
        return;
    }
    RequestLoad(buildIndex);
    if (pendingLoad_ >= 0) ApplySceneLoad();
}

void World::ApplySceneLoad() {
    Busy busy(*this);
    // Cleared before any hook or the builder runs, so a load that one of them requests stays
    // pending as the next one.
    int index = std::exchange(pendingLoad_, -1);
    auto it = std::find_if(buildList.begin(), buildList.end(),
                           [&](auto& e) { return e.buildIndex == index; });
    if (it == buildList.end()) return;
    auto roots = sceneRoots_;
    for (auto& root : roots) Teardown(*root);
    auto templates = templates_;
    for (auto& t : templates) Teardown(*t);
    FlushDestroy();
    activeScene = {it->buildIndex, it->name};
    ++loads_;
    auto build = it->build;  // the builder may change the list
    // Roots the builder makes stay inactive until the guard ends the build, so their Awake hooks
    // run once the scene's objects exist. The guard also ends the build when the builder throws.
    BeginBuild();
    struct EndGuard {
        World* w;
        ~EndGuard() { w->EndBuild(); }
    } guard{this};
    if (build) build();
}

// ---------------------------------------------------------------- sequences

void detail::SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double seconds) {
    World::Get().Suspend(h, kind, seconds);
}

// Records on the running entry where to go on and which clock to wait by. The frame number keeps a
// wait of 0 seconds from resuming within the same frame.
void World::Suspend(std::coroutine_handle<> h, detail::WaitKind kind, double seconds) {
    using detail::WaitKind;
    SequenceEntry* e = running_;
    if (!e) throw std::logic_error("a wait outside a sequence started with StartCoroutine");
    e->resume = h;
    e->wait = kind;
    e->start = kind == WaitKind::Real ? Time::realtime_ : Time::time_;
    e->duration = seconds;
    e->frame = Time::frameCount_;
}

// Takes over the coroutine handle, so the refused path has to destroy it. An accepted sequence
// runs at once, up to its first wait, before this returns.
void World::StartSequence(Component& owner, Sequence sequence) {
    Sequence::Handle root = sequence.Release();
    if (!root) return;
    if (owner.destroyed_ || !owner.gameObject_ || !owner.gameObject_->activeInHierarchy_) {
        Debug::Warn("StartCoroutine: " + owner.TypeName() + " is not on an active object");
        root.destroy();
        return;
    }
    auto entry = std::make_unique<SequenceEntry>();
    entry->root = root;
    entry->resume = root;
    entry->owner = &owner;
    entry->frame = Time::frameCount_;
    ++owner.sequenceCount_;
    // The entry lives on the heap, so this reference holds even if the sequence starts others and
    // the vector grows.
    SequenceEntry& e = *entry;
    sequences_.push_back(std::move(entry));
    Run(e);
}

// A sequence may start another from inside itself, so running_ is saved and put back: once the
// inner one waits or ends, the outer one's next wait is recorded on its own entry.
void World::Run(SequenceEntry& e) {
    SequenceEntry* previous = std::exchange(running_, &e);
    e.resume.resume();
    running_ = previous;
    if (e.root.done()) {
        if (!e.stopped) --e.owner->sequenceCount_;
        e.finished = true;
        if (auto error = e.root.promise().error) std::rethrow_exception(error);
    }
}

// Only marks entries, since one of them may be the sequence that is running: it goes on to its
// next wait and is never resumed. ResumeSequences destroys the frames later.
void World::StopSequences(Component& owner) {
    if (owner.sequenceCount_ == 0) return;
    for (auto& e : sequences_)
        if (e->owner == &owner && !e->stopped && !e->finished) {
            e->stopped = true;
            --owner.sequenceCount_;
        }
}

void World::ResumeSequences() {
    for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
        SequenceEntry& e = *sequences_[i];
        if (e.stopped || e.finished || e.frame >= Time::frameCount_) continue;
        bool ready = true;
        // A wait of 0.1 seconds begun at time 1.0 ends on the sixth step of 1/60, when the clock
        // reads about 1.1. Without the tolerance, rounding could push it to the seventh.
        if (e.wait == detail::WaitKind::Scaled)
            ready = Time::time_ - e.start + kEpsilon >= e.duration;
        else if (e.wait == detail::WaitKind::Real)
            ready = Time::realtime_ - e.start + kEpsilon >= e.duration;
        if (ready) Run(e);
    }
    // Ended frames are destroyed here, never while one of them runs.
    if (running_) return;
    std::erase_if(sequences_, [](std::unique_ptr<SequenceEntry>& e) {
        if (!e->stopped && !e->finished) return false;
        e->root.destroy();
        return true;
    });
}

// ---------------------------------------------------------------- timed calls

void World::AddInvoke(Component& owner, std::string name, double delay, double rate,
                      std::function<void()> call) {
    if (owner.destroyed_) return;
    auto entry = std::make_unique<InvokeEntry>();
    entry->owner = &owner;
    entry->name = std::move(name);
    entry->due = Time::time_ + std::max(0.0, delay);
    // A negative rate marks a call that runs once.
    entry->rate = rate;
    entry->call = std::move(call);
    ++owner.invokeCount_;
    invokes_.push_back(std::move(entry));
}

// Only marks entries, because a timed call may cancel itself or others while RunInvokes walks the
// list; the erase follows that loop. The owner's count spares the scan for components without
// timed calls.
void World::CancelInvokes(Component& owner, std::string_view name, bool all) {
    if (owner.invokeCount_ == 0) return;
    for (auto& e : invokes_)
        if (e->owner == &owner && !e->cancelled && (all || e->name == name)) {
            e->cancelled = true;
            --owner.invokeCount_;
        }
}

bool World::IsInvoking(const Component& owner, std::string_view name) const {
    if (owner.invokeCount_ == 0) return false;
    return std::any_of(invokes_.begin(), invokes_.end(), [&](auto& e) {
        return e->owner == &owner && !e->cancelled && e->name == name;
    });
}

// A call runs at most once a frame. A positive rate is added to the due time, not to the current
// time, so repeats do not drift: due at 1.0 with rate 0.5, a call that runs at 1.01 is next due at
// 1.5. After a long frame, missed repeats catch up one per frame.
void World::RunInvokes() {
    for (size_t i = 0, n = invokes_.size(); i < n; ++i) {
        InvokeEntry& e = *invokes_[i];
        if (e.cancelled || Time::time_ + kEpsilon < e.due) continue;
        // A single call is retired before it runs, so IsInvoking no longer counts it from inside,
        // and it may schedule itself again under the same name.
        if (e.rate < 0) {
            e.cancelled = true;
            --e.owner->invokeCount_;
        } else {
            // A rate of 0 repeats every frame.
            e.due = e.rate > 0 ? e.due + e.rate : Time::time_ + kEpsilon * 2;
        }
        e.call();
    }
    std::erase_if(invokes_, [](auto& e) { return e->cancelled; });
}
