/*
 * Ties a component to the world: enabling, coroutines and delayed calls are passed on to World
 * with this component as their owner. The component itself keeps little more than its flags and
 * its places in the update lists.
 */
#include "platform/Component.h"

#include <stdexcept>

#include "platform/GameObject.h"
#include "platform/World.h"

// The owning object and the list slots are not copied: a copy with the same slots would claim
// places that belong to the original.
Component::Component(const Component& other)
    : Object(other),
      typeName_(other.typeName_),
      clone_(other.clone_),
      enabled_(other.enabled_),
      wantsUpdate_(other.wantsUpdate_),
      wantsLateUpdate_(other.wantsLateUpdate_) {}

Component::~Component() {
    // The world empties its lists before it lets go of components; this only
    // guards against a component freed some other way.
    if (updateSlot_ >= 0 || lateSlot_ >= 0) std::terminate();
}

const std::string& Component::TypeName() const {
    static const std::string detached = "Component";
    return typeName_ ? *typeName_ : detached;
}

Transform& Component::transform() const {
    if (!gameObject_) throw std::logic_error("component " + TypeName() + " has no object any more");
    return gameObject_->transform;
}

void Component::SetEnabled(bool enabled) {
    // A destroyed component still records the flag, but the world is not told.
    if (enabled_ == enabled || destroyed_) {
        enabled_ = enabled;
        return;
    }
    enabled_ = enabled;
    // Without an active object the flag alone changes, and the world is not called from here.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    auto& world = World::Get();
    if (enabled)
        world.EnableComponent(*this);
    else
        world.DisableComponent(*this, false);
}

void Component::StartCoroutine(Sequence sequence) {
    World::Get().StartSequence(*this, std::move(sequence));
}

void Component::StopAllCoroutines() {
    World::Get().StopSequences(*this);
}

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
    World::Get().AddInvoke(*this, std::move(name), delay, -1.0, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float rate,
                                std::function<void()> call) {
    // Invoke passes a negative rate for its single call, so a repeating one must not: -2 becomes
    // 0, while 0.5 stays.
    World::Get().AddInvoke(*this, std::move(name), delay, rate < 0 ? 0 : rate, std::move(call));
}

void Component::CancelInvoke() {
    // The last argument tells the two forms apart: true cancels whatever the name, false goes by
    // the name.
    World::Get().CancelInvokes(*this, {}, true);
}

void Component::CancelInvoke(std::string_view name) {
    World::Get().CancelInvokes(*this, name, false);
}

bool Component::IsInvoking(std::string_view name) const {
    return World::Get().IsInvoking(*this, name);
}
