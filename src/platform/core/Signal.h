#pragma once
#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

// The one way a lower part calls back up into whoever wired it (a kit into the
// game, gameplay into the world, a screen into the ads): the lower part holds a
// Signal and emits it; the scene or the listener connects to it. Main thread
// only: what other threads raise goes through MainThread::Post first.
//
// Rules:
// - A slot runs in the order it was connected.
// - A slot connected during an emit runs from the next emit on.
// - A slot disconnected during an emit (by itself or by another) does not run
//   later in that emit, and is never called again.
// - The signal may go during its own emit (a slot destroys its owner): the
//   emit ends there without touching it.
// - Connect(fn) returns a ScopedConnection: the slot lasts while it does.
//   Connect(owner, ...) ties the slot to a scene object instead: it runs while
//   the owner is present and is dropped once the owner is gone.
// - A copy of a signal (a copied component) starts without slots; a copy of a
//   ScopedConnection is not connected.

template <class>
class Signal;

namespace detail {

struct SignalSlotBase {
    bool connected = true;
    bool owned = false;  // tied to owner rather than to a ScopedConnection
    Ref<Object> owner;
    bool Live() const { return connected && (!owned || owner.Get() != nullptr); }
};

struct SignalStateBase {
    std::vector<std::shared_ptr<SignalSlotBase>> slots;
    void Remove(const SignalSlotBase* slot) {
        std::erase_if(slots, [slot](const auto& s) { return s.get() == slot; });
    }
    void Prune() {
        std::erase_if(slots, [](const auto& s) { return !s->Live(); });
    }
};

}  // namespace detail

// Disconnects its slot when it goes or when Disconnect is called; safe to keep
// after the signal has gone.
class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(ScopedConnection&& other) noexcept
        : state_(std::move(other.state_)), slot_(std::move(other.slot_)) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            state_ = std::move(other.state_);
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) {}
    ScopedConnection& operator=(const ScopedConnection& other) {
        if (this != &other) Disconnect();
        return *this;
    }
    ~ScopedConnection() { Disconnect(); }

    void Disconnect() {
        if (auto slot = slot_.lock()) {
            slot->connected = false;
            if (auto state = state_.lock()) state->Remove(slot.get());
        }
        state_.reset();
        slot_.reset();
    }
    bool Connected() const {
        auto slot = slot_.lock();
        return slot && slot->connected && !state_.expired();
    }

  private:
    template <class>
    friend class Signal;
    ScopedConnection(std::weak_ptr<detail::SignalStateBase> state,
                     std::weak_ptr<detail::SignalSlotBase> slot)
        : state_(std::move(state)), slot_(std::move(slot)) {}

    std::weak_ptr<detail::SignalStateBase> state_;
    std::weak_ptr<detail::SignalSlotBase> slot_;
};

template <class... Args>
class Signal<void(Args...)> {
  public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) = delete;
    ~Signal() { Clear(); }

    [[nodiscard]] ScopedConnection Connect(Slot slot) {
        auto added = Add(std::move(slot));
        return ScopedConnection(state_, added);
    }

    // Runs fn while owner is present.
    void Connect(Object& owner, Slot fn) {
        auto added = Add(std::move(fn));
        added->owned = true;
        added->owner = &owner;
    }

    // Calls owner's handler while owner is present.
    template <class C, class H>
    requires std::derived_from<C, H> && std::derived_from<C, Object>
    void Connect(C& owner, void (H::*handler)(Args...)) {
        Ref<C> target = &owner;
        Connect(static_cast<Object&>(owner), [target, handler](Args... args) {
            if (C* c = target.Get()) (c->*handler)(args...);
        });
    }

    void Emit(Args... args) const {
        if (state_->slots.empty()) return;
        // Both kept by the emit itself: a slot may end the signal or its own
        // connection while it runs.
        const auto state = state_;
        const auto snapshot = state->slots;
        for (const auto& base : snapshot) {
            if (!base->Live()) continue;
            if (const auto& call = static_cast<const SlotOf&>(*base).call) call(args...);
        }
        state->Prune();
    }

    // Slots that would run now.
    size_t Count() const {
        return static_cast<size_t>(std::count_if(state_->slots.begin(), state_->slots.end(),
                                                 [](const auto& s) { return s->Live(); }));
    }

    // Disconnects every slot, also during an emit.
    void Clear() {
        for (const auto& slot : state_->slots) slot->connected = false;
        state_->slots.clear();
    }

  private:
    struct SlotOf : detail::SignalSlotBase {
        explicit SlotOf(Slot f) : call(std::move(f)) {}
        Slot call;
    };

    std::shared_ptr<SlotOf> Add(Slot fn) {
        auto slot = std::make_shared<SlotOf>(std::move(fn));
        state_->Prune();  // drop slots whose owners have gone
        state_->slots.push_back(slot);
        return slot;
    }

    std::shared_ptr<detail::SignalStateBase> state_ = std::make_shared<detail::SignalStateBase>();
};
