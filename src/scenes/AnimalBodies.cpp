#include "scenes/AnimalBodies.h"

#include <cctype>

#include "gameplay/DamageManager.h"
#include "gameplay/Hit_Body.h"
#include "gameplay/night_vission_shader_change.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/MinimapItem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "scenes/CameraDepth.h"
#include "scenes/Looks.h"
#include "world/AnimalAI.h"
#include "world/Move_towards.h"

namespace AnimalBodies {

namespace {

// The body plan, in body units (scaled with the root): what each part is hit
// by is what it is drawn as.
struct PartPlan {
    const char* name;
    const char* tag;
    const char* suffix;
    MeshShape shape;  // Box or Sphere
    glm::vec3 at, size;
};
constexpr PartPlan kParts[] = {
    {"Body", "Body", "_body", MeshShape::Box, {0, 1.0f, 0}, {0.8f, 0.8f, 1.8f}},
    {"Head", "Head", "_head", MeshShape::Sphere, {0, 1.5f, 1.15f}, glm::vec3(0.6f)},
    {"Heart", "Heart", "_heart", MeshShape::Box, {0, 0.85f, 1.0f}, glm::vec3(0.3f)},
    {"Leg_1", "Leg", "_leg", MeshShape::Box, {-0.3f, 0.3f, -0.6f}, {0.15f, 0.6f, 0.15f}},
    {"Leg_2", "Leg", "_leg", MeshShape::Box, {-0.3f, 0.3f, 0.6f}, {0.15f, 0.6f, 0.15f}},
    {"Leg_3", "Leg", "_leg", MeshShape::Box, {0.3f, 0.3f, -0.6f}, {0.15f, 0.6f, 0.15f}},
    {"Leg_4", "Leg", "_leg", MeshShape::Box, {0.3f, 0.3f, 0.6f}, {0.15f, 0.6f, 0.15f}},
};
// How animals go: walking, running (a chase, a flight), resting at a waypoint,
// and how far a wanderer strays from where it was put.
constexpr float kWalk = 2.0f;
constexpr float kRun = 6.0f;
constexpr float kRest = 3.0f;
constexpr float kWanderRadius = 8.0f;

// The tail hangs from the rump: the "mesh" object's own shape, so the renderer
// the game switches is drawn too.
constexpr glm::vec3 kTailAt{0, 1.05f, -0.93f};
constexpr glm::vec3 kTailSize{0.08f, 0.6f, 0.08f};

// A part's mesh and a renderer that draws in the skin's current material.
void Draw(GameObject* o, const PartPlan& p, Renderer* skin, const glm::vec3& at) {
    o->transform.localPosition = at;
    auto* r = Looks::Dress(o, p.shape, p.size, skin->material);
    r->follow = skin;
}

// The skin renderer on a "mesh" object under parent, drawn as the tail at at.
Renderer* Skin(GameObject* parent, const std::string& material, const glm::vec3& at) {
    GameObject* mesh = GameObject::Create("mesh", parent);
    auto* skin = Looks::Dress(mesh, MeshShape::Cylinder, kTailSize, material, at);
    return skin;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Lying on its side: the body turned onto its flank, resting on the ground.
void BuildDeadBody(GameObject* dead, const std::string& material) {
    GameObject* pose = GameObject::Create("pose", dead);
    pose->transform.localPosition = {0, kParts[0].size.x / 2, 0};
    pose->transform.localRotation = Transform::Euler({0, 0, 90});
    const glm::vec3 body = kParts[0].at;  // the pose turns about the body's centre
    Renderer* skin = Skin(pose, material, kTailAt - body);
    for (const PartPlan& p : kParts) Draw(GameObject::Create(p.name, pose), p, skin, p.at - body);
}

// The NPC AI kit's settings of an animal of the species.
void Mind(GameObject* root, const std::string& name, const LevelContent::Species& species,
          GameObject* player, Behaviour behaviour) {
    auto* ai = root->AddComponent<AnimalAI>();
    ai->player = player;
    ai->walkSpeed = kWalk;
    ai->runSpeed = kRun;
    ai->delay_ = kRest;
    ai->wanderRadius = behaviour == Behaviour::Wander ? kWanderRadius : 0.0f;
    if (species.fleeRange > 0) {
        // The kit flees instead of attacking: its attack range is the flight's.
        ai->should_run = true;
        ai->attackRange = species.fleeRange;
        return;
    }
    ai->attackRange = species.attackRange;
    if (species.attackRange > 0) {
        ai->lookRange = species.sightRange;
        ai->voice = root->AddComponent<AudioSource>();
        ai->voice->clip = Lower(name) + "_roar";
    }
}

}  // namespace

GameObject* Template(const std::string& name, const std::string& kind,
                     const LevelContent::Species& species, GameObject* player,
                     Behaviour behaviour) {
    GameObject* root = GameObject::CreateTemplate(name);
    root->tag = "Animal";
    root->layer = kAnimalLayer;
    root->transform.localScale = glm::vec3(species.scale);
    auto* health = root->AddComponent<DamageManager>();
    health->hp = species.hp;

    Renderer* skin = Skin(root, Looks::Skin(kind), kTailAt);
    auto* look = root->AddComponent<night_vission_shader_change>();
    look->shader_ = skin->material;
    look->outline_ = "outline";
    look->object_to_change = skin;
    look->bar = GameObject::Create("bar", root);
    look->bar->SetActive(false);
    look->arrow = GameObject::Create("arrow", root);
    look->camera_ = GameObject::Create("camera_", root);
    look->camera_->transform.localPosition = {0, 3, -4};
    // Shown when the slow-motion bullet hands over to it: then it is the view.
    look->camera_->AddComponent<Camera>()->depth = CameraDepth::kAnimal;
    look->camera_->SetActive(false);
    root->AddComponent<MinimapItem>();

    root->AddComponent<Animator>();
    if (behaviour == Behaviour::Loop) {
        // It walks its loop by itself; an agent would hold it to the mesh.
        root->AddComponent<Move_towards>()->speed = kWalk;
    } else if (behaviour != Behaviour::Stand) {
        root->AddComponent<NavMeshAgent>()->speed = kWalk;
        Mind(root, name, species, player, behaviour);
    }

    for (const PartPlan& p : kParts) {
        GameObject* o = GameObject::Create(p.name, root);
        o->layer = kAnimalLayer;
        o->tag = p.tag;
        if (p.shape == MeshShape::Sphere)
            o->AddComponent<SphereCollider>()->radius = p.size.x / 2;
        else
            o->AddComponent<BoxCollider>()->size = p.size;
        o->AddComponent<Hit_Body>()->Suffix = p.suffix;
        Draw(o, p, skin, p.at);
    }

    GameObject* dead = GameObject::CreateTemplate(name + "_dead");
    dead->transform.localScale = glm::vec3(species.scale);
    BuildDeadBody(dead, skin->material);
    health->deadbody.emplace_back(dead);
    health->DeadBodyLifeTime = 10.0f;
    return root;
}

GameObject* Figure(const std::string& name, GameObject* parent, const std::string& kind,
                   const LevelContent::Species& species) {
    GameObject* root = GameObject::Create(name, parent);
    root->transform.localScale = glm::vec3(species.scale);
    Renderer* skin = Skin(root, Looks::Skin(kind), kTailAt);
    for (const PartPlan& p : kParts) Draw(GameObject::Create(p.name, root), p, skin, p.at);
    return root;
}

}  // namespace AnimalBodies
