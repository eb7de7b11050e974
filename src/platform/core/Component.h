#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/LiveCount.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

class GameObject;
class Transform;
class Collider;

// A behaviour attached to one object. Hooks have empty defaults and run on the
// main thread: Awake once when the object is first active in the hierarchy;
// OnEnable each time it becomes active and enabled; Start once before its first
// Update; Update and LateUpdate every frame while active and enabled (also at
// time scale 0); OnDisable and OnDestroy on the way out.
class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);  // copies the fields, none of the engine state
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}

    // Lists every Ref field once (v(field)), so a copy made by Instantiate points
    // at the copied objects.
    virtual void References(RefVisitor&) {}

    // Null once the object is gone (a class-wide reference may outlive it).
    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    const std::string& TypeName() const;

    // Timed sequences: run at once up to the first wait; stop when the object is
    // deactivated or destroyed (disabling the component alone does not stop them).
    void StartCoroutine(Sequence sequence);
    void StopAllCoroutines();

    // Delayed and repeating calls on scaled time, named so they can be cancelled.
    // They keep running while the component is disabled; destroy ends them.
    void Invoke(std::string name, float delay, std::function<void()> call);
    void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> call);
    void CancelInvoke();  // every pending call of this component; sequences go on
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

  private:
    friend class World;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    const std::string* typeName_ = nullptr;
    std::shared_ptr<Component> (*clone_)(const Component&) = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // enabled, active in the hierarchy, in the update lists
    bool started_ = false;
    bool startQueued_ = false;
    bool wantsUpdate_ = false;
    bool wantsLateUpdate_ = false;
    int updateSlot_ = -1;
    int lateSlot_ = -1;
    int sequenceCount_ = 0;
    int invokeCount_ = 0;
    [[no_unique_address]] LiveCount<Component> counted_;
};
