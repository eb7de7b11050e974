/*
 * Ties a component to its object and passes its enabling, sequences and timed calls on to the
 * World. The component itself keeps just flags, list slots and counts; the destructor checks the
 * slots and counts to prove that the World has let go of it.
 */
#include "platform/core/Component.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

// The object pointer, hook progress, list slots and counts keep their defaults, so the copy starts
// out unattached. The type name, clone function and update wishes depend on the concrete type and
// hold for the copy too.
Component::Component(const Component& other)
    : Object(other),
      typeName_(other.typeName_),
      clone_(other.clone_),
      enabled_(other.enabled_),
      wantsUpdate_(other.wantsUpdate_),
      wantsLateUpdate_(other.wantsLateUpdate_) {}

namespace {
[[noreturn]] void Abandoned(const std::string& type, const char* what) {
    std::fprintf(stderr, "fatal: component %s freed while it %s\n", type.c_str(), what);
    std::abort();
}
}  // namespace

Component::~Component() {
    // The world takes a component out of its lists and ends its timed work before
    // it lets go of it; this only guards against a component freed some other way,
    // which would leave the frame loop calling into freed memory.
    if (updateSlot_ >= 0 || lateSlot_ >= 0) Abandoned(TypeName(), "is in an update list");
    if (invokeCount_ > 0) Abandoned(TypeName(), "has pending Invoke or InvokeRepeating calls");
    if (sequenceCount_ > 0) Abandoned(TypeName(), "has running sequences");
}

// typeName_ is null until the component is attached, hence the fallback.
const std::string& Component::TypeName() const {
    static const std::string detached = "Component";
    return typeName_ ? *typeName_ : detached;
}

Transform& Component::transform() const {
    if (!gameObject_) throw std::logic_error("component " + TypeName() + " has no object any more");
    return gameObject_->transform;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) {
        enabled_ = enabled;
        return;
    }
    // Set before the World is told, since hooks may read enabled(), as AudioSource::CanPlay does.
    // On an inactive object the flag is stored and nothing else happens.
    enabled_ = enabled;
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
    // The rate of -1 marks a call that does not repeat. InvokeRepeating raises negative rates to 0
    // so that they cannot be mistaken for it.
    World::Get().AddInvoke(*this, std::move(name), delay, -1.0, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float rate,
                                std::function<void()> call) {
    World::Get().AddInvoke(*this, std::move(name), delay, rate < 0 ? 0 : rate, std::move(call));
}

void Component::CancelInvoke() {
    // The true asks for all calls whatever their name, so the empty name is just a filler.
    World::Get().CancelInvokes(*this, {}, true);
}

void Component::CancelInvoke(std::string_view name) {
    World::Get().CancelInvokes(*this, name, false);
}

bool Component::IsInvoking(std::string_view name) const {
    return World::Get().IsInvoking(*this, name);
}
