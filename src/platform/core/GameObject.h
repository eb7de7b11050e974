/*
 * Builds a tree in which a node owns its children and components through shared pointers and
 * points back to its parent with a plain one. AddComponent constructs a component and hands it to
 * Attach with its type name, a copy function and flags for the frame hooks it overrides. Lookups
 * match by dynamic_cast: GetComponent and GetComponents scan one node's list, the InChildren pair
 * gathers through Walk, and the FindObject pair repeats that from each root that SearchRoots
 * returns. The raw pointers they hand out own nothing.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LiveCount.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

std::string ShortTypeName(const std::type_info& type);

// A node of a scene: name, tag, layer, transform, ordered children and components.
class GameObject final : public Object {
  public:
    enum class Home { None, Scene, Persistent, Template };

    // A new root object (or child of parent) in the active scene.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // A template: an inactive hierarchy outside the scene, copied by Instantiate;
    // it lives as long as the scene that made it.
    static GameObject* CreateTemplate(std::string name);
    // Deep copy. References inside the copied hierarchy point at the copy.
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    static void Destroy(GameObject* object, float delay = 0.0f);
    static void Destroy(Component* component, float delay = 0.0f);
    static void DontDestroyOnLoad(GameObject* object);

    // An object active in the hierarchy, by name or by path ("Canvas/Hud/Timer").
    static GameObject* Find(std::string_view nameOrPath);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{*this};

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    Home home() const;

    GameObject* parent() const { return parent_; }
    GameObject* root();
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const;  // null when out of range
    // A view of the live list, not a copy: adding or removing children while iterating over it can
    // invalidate the iterators.
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    GameObject* FindChild(std::string_view relativePath) const;
    std::string Path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Every object below and including this one, depth first.
    template <class F>
    void Walk(F&& visit, bool includeInactive = true);

  private:
    friend class World;
    static std::vector<GameObject*> SearchRoots();
    void Attach(std::shared_ptr<Component> component, const std::string* typeName,
                std::shared_ptr<Component> (*clone)(const Component&), bool update,
                bool lateUpdate);

    // Not owning: a shared pointer here would form a cycle with the parent's children_, and
    // neither node would ever be freed.
    GameObject* parent_ = nullptr;
    Home home_ = Home::None;  // roots only; children take their root's
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    [[no_unique_address]] LiveCount<GameObject> counted_;
};

namespace detail {
template <class T>
const std::string& TypeNameOf() {
    // One string per T, kept until the program ends, so the pointer AddComponent passes to Attach
    // stays valid however long it is held.
    static const std::string name = ShortTypeName(typeid(T));
    return name;
}
template <class T>
std::shared_ptr<Component> CloneAs(const Component& c) {
    // A type that cannot be copied still compiles as a component; its clone function returns null,
    // which callers must handle.
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_shared<T>(static_cast<const T&>(c));
    } else {
        return nullptr;
    }
}
// A hook is worth a list entry only when the type overrides it.
template <class T>
constexpr bool kOverridesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
// Naming a member the type merely inherits yields a pointer to member of the class that declared
// it. With no override, &T::LateUpdate therefore has the type void (Component::*)() and this is
// false; an override in T or in a class between T and Component makes it true.
template <class T>
constexpr bool kOverridesLateUpdate =
    !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    // Taken before the move below, which leaves component empty.
    T* raw = component.get();
    Attach(std::move(component), &detail::TypeNameOf<T>(), &detail::CloneAs<T>,
           detail::kOverridesUpdate<T>, detail::kOverridesLateUpdate<T>);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    // T may be a base class or an interface, since the cast tests the real type. The first match
    // in list order wins, and destroyed components still in the list are passed over.
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : SearchRoots())
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    // Gathers every match before taking the first, so it costs as much as the full search.
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class F>
void GameObject::Walk(F&& visit, bool includeInactive) {
    // An inactive node ends the descent, so its whole subtree is skipped too.
    if (!includeInactive && !activeInHierarchy_) return;
    visit(*this);
    // Indexing and rereading the size keep the loop valid when visit adds children, which are then
    // visited as well. Removing a child at or before the current index shifts the rest down, and
    // one would be missed.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(visit, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    // Walk is not const because its visitor receives a mutable object; this visitor only reads.
    // Results include this object's own components first, then each child's subtree in order.
    const_cast<GameObject*>(this)->Walk(
        [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts at this object, so its own component wins over an ancestor's. Active state is not
    // checked.
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}
