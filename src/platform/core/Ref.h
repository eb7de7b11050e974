#pragma once
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

// A scene reference: reads as empty once its target is destroyed, and never
// dangles. Cheap to test (no atomic operations).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            raw_ = target;
            alive_ = static_cast<const Object*>(target)->weak_from_this();
        }
    }
    Ref(const std::shared_ptr<T>& target) : Ref(target.get()) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        return raw_ && !alive_.expired() && !static_cast<const Object*>(raw_)->IsDestroyed()
                   ? raw_
                   : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = Get();
        if (!target) throw std::logic_error("Ref: the referenced object is not present");
        return *target;
    }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    // What the reference was set to, present or not; for remapping copies.
    T* Target() const { return raw_; }

  private:
    T* raw_ = nullptr;
    std::weak_ptr<const Object> alive_;
};

// Visits a component's reference fields; Instantiate uses it to point references
// inside a copied hierarchy at the copy.
// A class-wide reference's component while it is still in a scene, or null.
template <class T>
T* Present(const std::shared_ptr<T>& instance) {
    return Ref<T>(instance).Get();
}

class RefVisitor {
  public:
    std::unordered_map<const Object*, Object*> remap;

    template <class T>
    void operator()(Ref<T>& ref) {
        if (!ref.Target()) return;
        auto it = remap.find(static_cast<const Object*>(ref.Target()));
        if (it != remap.end()) ref = Ref<T>(static_cast<T*>(it->second));
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (auto& ref : refs) (*this)(ref);
    }
};
