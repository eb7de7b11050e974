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
#include "scenes/AnimalModels.h"
#include "scenes/CameraDepth.h"
#include "world/AnimalAI.h"
#include "world/AnimalFall.h"
#include "world/AnimalGait.h"
#include "world/Move_towards.h"

namespace AnimalBodies {

namespace {

// How animals go: walking, running (a chase, a flight), resting at a waypoint,
// and how far a wanderer strays from where it was put.
constexpr float kWalk = 2.0f;
constexpr float kRun = 6.0f;
constexpr float kRest = 3.0f;
constexpr float kWanderRadius = 8.0f;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The joint of that name under root (a model's joints are named once each).
GameObject* Named(GameObject* root, const std::string& name) {
    GameObject* found = nullptr;
    root->Walk([&](GameObject& o) {
        if (!found && o.name == name && &o != root) found = &o;
    });
    return found;
}

// The species' model drawn under root, posed by a gait that animator drives
// (none: it stands and breathes).
AnimalGait* Model(GameObject* root, const std::string& kind, Animator* animator) {
    const AnimalModels::Model& model = AnimalModels::Of(kind);
    const AnimalModels::Built built = AnimalModels::Build(root, kind, model);
    auto* gait = root->AddComponent<AnimalGait>();
    AnimalModels::Rig(*gait, built, model);
    gait->animator = animator;
    return gait;
}

// Lying on its side at the end of its fall, in the same rig and colours.
GameObject* DeadBody(const std::string& name, const std::string& kind, float scale) {
    GameObject* dead = GameObject::CreateTemplate(name + "_dead");
    dead->transform.localScale = glm::vec3(scale);
    const AnimalModels::Model& model = AnimalModels::Of(kind);
    const AnimalModels::Built built = AnimalModels::Build(dead, kind, model);
    AnimalModels::Rig(*dead->AddComponent<AnimalFall>(), built, model);
    return dead;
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

    auto* animator = root->AddComponent<Animator>();
    AnimalGait* gait = Model(root, kind, animator);
    Renderer* skin = gait->skin.Get();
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

    if (behaviour == Behaviour::Loop) {
        // It walks its loop by itself; an agent would hold it to the mesh.
        root->AddComponent<Move_towards>()->speed = kWalk;
    } else if (behaviour != Behaviour::Stand) {
        root->AddComponent<NavMeshAgent>()->speed = kWalk;
        Mind(root, name, species, player, behaviour);
    }

    // The hit parts: what the game looks up by name and tag, each held on the
    // joint it belongs to, so a ray at the drawn head hits Head.
    const AnimalModels::Model& model = AnimalModels::Of(kind);
    for (const std::string& part : AnimalModels::HitNames()) {
        const AnimalModels::HitPlan& plan = model.hits.at(part);
        const bool leg = part.rfind("Leg", 0) == 0;
        GameObject* o = GameObject::Create(part, root);
        o->layer = kAnimalLayer;
        o->tag = leg ? "Leg" : part;
        // Its shape as a mesh too, never drawn (no renderer): what inspect reports.
        auto* mesh = o->AddComponent<Mesh>();
        if (part == "Head") {
            o->AddComponent<SphereCollider>()->radius = plan.size.x / 2;
            mesh->shape = MeshShape::Sphere;
        } else {
            o->AddComponent<BoxCollider>()->size = plan.size;
        }
        mesh->size = plan.size;
        o->AddComponent<Hit_Body>()->Suffix = leg ? "_leg" : "_" + Lower(part);
        gait->followers.push_back({o, Named(root, plan.on), plan.at});
    }
    gait->Follow();

    health->deadbody.emplace_back(DeadBody(name, kind, species.scale));
    health->DeadBodyLifeTime = 10.0f;
    return root;
}

GameObject* Figure(const std::string& name, GameObject* parent, const std::string& kind,
                   const LevelContent::Species& species) {
    GameObject* root = GameObject::Create(name, parent);
    root->transform.localScale = glm::vec3(species.scale);
    Model(root, kind, nullptr);
    return root;
}

}  // namespace AnimalBodies
