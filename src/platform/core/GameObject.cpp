/*
 * Builds, copies, finds and rearranges the objects of the scene tree. A parent owns its children
 * through shared pointers and they point back with a plain one; a root is held by one of the
 * World's lists, and its home_ tells which. Create and Instantiate end in Place, which hands the
 * finished object to the World. SetActive, SetParent and DontDestroyOnLoad change the flags or
 * links first and then call World::Refresh, so that it works from the new state.
 */
#include "platform/core/GameObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Debug.h"
#include "platform/core/World.h"

// Turns a mangled name into its last part, so game::ui::Timer gives Timer. If demangling fails,
// the raw name is used. The demangler allocates with malloc, hence the free.
std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

GameObject::GameObject(std::string n) : name(std::move(n)) {}

// Components and children can outlive the object when someone else shares them, so their plain
// back pointers are cleared here. Changed() tells the child's transform that its parent is gone.
GameObject::~GameObject() {
    for (auto& c : components_) c->gameObject_ = nullptr;
    for (auto& child : children_) {
        child->parent_ = nullptr;
        child->transform.Changed();
    }
}

// A new object joins the scene under parent (or as a root); its hooks run now.
static GameObject* Place(const std::shared_ptr<GameObject>& object, GameObject* parent) {
    World::Get().Adopt(object, parent);
    return object.get();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Place(std::make_shared<GameObject>(std::move(name)), parent);
}

GameObject* GameObject::CreateTemplate(std::string name) {
    auto object = std::make_shared<GameObject>(std::move(name));
    object->home_ = Home::Template;
    // This list keeps the template alive after the local pointer goes. Place is not called, so the
    // template does not join the scene.
    World::Get().templates_.push_back(object);
    return object.get();
}

namespace {
std::shared_ptr<GameObject> CopyTree(const GameObject& original, RefVisitor& map,
                                     std::vector<Component*>& copies);
}

// Works in two passes: a reference may point to an object that is copied later, so the map must be
// complete before References redirects the fields. Placing comes last because it runs hooks, which
// should find the copied references in place.
GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent) {
    RefVisitor map;
    std::vector<Component*> copies;
    auto copy = CopyTree(original, map, copies);
    for (Component* c : copies) c->References(map);
    return Place(copy, parent);
}

namespace {
std::shared_ptr<GameObject> CopyTree(const GameObject& original, RefVisitor& map,
                                     std::vector<Component*>& copies) {
    auto copy = std::make_shared<GameObject>(original.name);
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->transform.localPosition = original.transform.localPosition;
    copy->transform.localRotation = original.transform.localRotation;
    copy->transform.localScale = original.transform.localScale;
    if (!original.activeSelf()) copy->SetActive(false);  // not in a scene yet: no hooks
    map.remap[&original] = copy.get();
    World::CopyComponents(original, *copy, map, copies);
    for (auto& child : original.children()) {
        if (child->IsDestroyed()) continue;
        auto childCopy = CopyTree(*child, map, copies);
        // False keeps the local values just copied. With true, a child at local x 2 under a parent
        // at x 5 would end up at local x -3, to stay where it was before it had a parent.
        childCopy->SetParent(copy.get(), false);
    }
    return copy;
}
}  // namespace

void GameObject::Destroy(GameObject* object, float delay) {
    if (object) World::Get().QueueDestroy(object, delay);
}

void GameObject::Destroy(Component* component, float delay) {
    if (component) World::Get().QueueDestroy(component, delay);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    // Persistence belongs to a whole tree, so asking for it on a child moves its root and
    // everything below.
    GameObject* top = object->root();
    if (top->home_ == Home::Persistent) return;
    if (top->home_ != Home::Scene) {
        Debug::Warn("DontDestroyOnLoad: " + top->name + " is not in the scene");
        return;
    }
    auto& world = World::Get();
    auto& roots = world.sceneRoots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == top; });
    if (it == roots.end()) return;
    // Copied into the new list before it is erased from the old one, so the root has an owner
    // throughout.
    world.persistentRoots_.push_back(*it);
    roots.erase(it);
    top->home_ = Home::Persistent;
    world.Refresh(*top);
}

std::vector<GameObject*> GameObject::SearchRoots() {
    return World::Get().Roots();
}

// In a path such as Canvas/Hud/Timer the first part must name an active root and FindChild follows
// the rest. If that fails or ends at an inactive object, the next root is tried, as several may
// share a name.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    auto slash = nameOrPath.find('/');
    for (GameObject* root : SearchRoots()) {
        if (!root->activeInHierarchy_) continue;
        if (slash != std::string_view::npos) {
            if (root->name != nameOrPath.substr(0, slash)) continue;
            GameObject* found = root->FindChild(nameOrPath.substr(slash + 1));
            if (found && found->activeInHierarchy_) return found;
            continue;
        }
        GameObject* hit = nullptr;
        root->Walk(
            [&](GameObject& o) {
                // The callback returns nothing and cannot end the walk, so the test on hit keeps
                // the first match.
                if (!hit && o.name == nameOrPath) hit = &o;
            },
            false);
        if (hit) return hit;
    }
    return nullptr;
}

// Read from the root because a child's own home_ can be out of date: DontDestroyOnLoad changes it
// on the root alone.
GameObject::Home GameObject::home() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->home_;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!IsDestroyed()) World::Get().Refresh(*this);
}

GameObject* GameObject::GetChild(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || IsDestroyed()) return;
    // Climbing from the new parent to its root finds a cycle before any link changes. It also
    // catches an object given itself as parent.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Debug::Warn("SetParent: " + Path() + " cannot become a child of its own descendant " +
                        newParent->Path());
            return;
        }
    }
    // Taken before detaching, while the old parent still determines the world values.
    glm::vec3 position = transform.Position();
    glm::quat rotation = transform.Rotation();
    glm::vec3 scale = transform.LossyScale();

    auto& world = World::Get();
    // Also read before detaching, since afterwards the old root can no longer be reached from
    // here.
    Home oldHome = home();
    // Detaching removes the object from its owner's list, and that may be the last reference; this
    // one keeps it alive until the new owner has it.
    std::shared_ptr<GameObject> self = std::static_pointer_cast<GameObject>(shared_from_this());
    world.Detach(*this);
    if (newParent) {
        parent_ = newParent;
        transform.Changed();
        newParent->children_.push_back(self);
    } else {
        // A child leaving a persistent tree stays persistent as a root. One leaving a template
        // tree becomes part of the scene.
        home_ = oldHome == Home::Persistent ? Home::Persistent : Home::Scene;
        (home_ == Home::Persistent ? world.persistentRoots_ : world.sceneRoots_).push_back(self);
    }
    if (worldPositionStays) {
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. An axis on which
        // the parent's scale is 0 keeps the world value, as it cannot be divided.
        glm::vec3 parentScale = newParent ? newParent->transform.LossyScale() : glm::vec3(1.0f);
        glm::vec3 local = scale;
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] != 0.0f) local[i] /= parentScale[i];
        transform.localScale = local;
    }
    world.Refresh(*this);
}

// Takes one path part per round, choosing the first child of that name that is not destroyed;
// inactive ones count. An empty path gives the object itself, and "Hud/" gives the same as "Hud".
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& child : current->children_)
            if (child->name == part && !child->IsDestroyed()) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

// Grows from the object upwards: Timer, Hud/Timer, Canvas/Hud/Timer.
std::string GameObject::Path() const {
    std::string path = name;
    for (const GameObject* p = parent_; p; p = p->parent_) path = p->name + "/" + path;
    return path;
}

void GameObject::Attach(std::shared_ptr<Component> component, const std::string* typeName,
                        std::shared_ptr<Component> (*clone)(const Component&), bool update,
                        bool lateUpdate) {
    // Taken before the pointer is moved into the list; the component itself stays where it is, so
    // the reference remains good.
    Component& c = *component;
    c.gameObject_ = this;
    c.typeName_ = typeName;
    c.clone_ = clone;
    c.wantsUpdate_ = update;
    c.wantsLateUpdate_ = lateUpdate;
    components_.push_back(std::move(component));
    // Comes last because activation may run hooks, which need the object pointer and the update
    // wishes set above.
    World::Get().Activate(*this, c);
}
