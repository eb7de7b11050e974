/*
 * Builds the object tree of one species from simple colliders and hands back its root as a
 * template to copy. Template puts health, looks, navigation and, for species that attack, AI on
 * the root, then hangs the body parts under it through Part and BoxPart. Last it makes a second,
 * separate template for the dead body and leaves it with the health component.
 */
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
#include "platform/render/Renderer.h"
#include "world/AnimalAI.h"

namespace AnimalBodies {

namespace {

GameObject* Part(GameObject* root, const std::string& name, const glm::vec3& at) {
    GameObject* o = GameObject::Create(name, root);
    o->transform.localPosition = at;
    o->layer = kAnimalLayer;
    o->tag = name;
    return o;
}

void BoxPart(GameObject* root, const std::string& name, const glm::vec3& at, const glm::vec3& size,
             const std::string& suffix) {
    GameObject* o = Part(root, name, at);
    o->AddComponent<BoxCollider>()->size = size;
    o->AddComponent<Hit_Body>()->Suffix = suffix;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

GameObject* Template(const std::string& name, const LevelContent::Species& species,
                     GameObject* player) {
    GameObject* root = GameObject::CreateTemplate(name);
    root->tag = "Animal";
    root->layer = kAnimalLayer;
    root->transform.localScale = glm::vec3(species.scale);
    auto* health = root->AddComponent<DamageManager>();
    health->hp = species.hp;

    GameObject* mesh = GameObject::Create("mesh", root);
    auto* skin = mesh->AddComponent<Renderer>();
    skin->material = Lower(name) + "_skin";
    auto* look = root->AddComponent<night_vission_shader_change>();
    look->shader_ = skin->material;
    look->outline_ = "outline";
    look->object_to_change = skin;
    look->bar = GameObject::Create("bar", root);
    look->bar->SetActive(false);
    look->arrow = GameObject::Create("arrow", root);
    look->camera_ = GameObject::Create("camera_", root);
    look->camera_->transform.localPosition = {0, 3, -4};
    look->camera_->AddComponent<Camera>();
    look->camera_->SetActive(false);
    root->AddComponent<MinimapItem>();

    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->speed = 2.0f;
    root->AddComponent<Animator>();
    // An attack range of zero or less yields an animal with neither AI nor voice.
    if (species.attackRange > 0) {
        auto* ai = root->AddComponent<AnimalAI>();
        ai->player = player;
        ai->attackRange = species.attackRange;
        ai->voice = root->AddComponent<AudioSource>();
        ai->voice->clip = Lower(name) + "_roar";
    }

    // The parts, in body units (scaled with the root).
    BoxPart(root, "Body", {0, 1.0f, 0}, {0.8f, 0.8f, 1.8f}, "_body");
    // The head reaches 1.15 + 0.3 = 1.45 ahead of the root and the body box 1.8 / 2 = 0.9 behind
    // it. AnimalsScene spaces its row by these two figures, so change them together.
    GameObject* head = Part(root, "Head", {0, 1.5f, 1.15f});
    head->AddComponent<SphereCollider>()->radius = 0.3f;
    head->AddComponent<Hit_Body>()->Suffix = "_head";
    BoxPart(root, "Heart", {0, 0.85f, 1.0f}, {0.3f, 0.3f, 0.3f}, "_heart");
    int leg = 0;
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.6f, 0.6f}) {
            BoxPart(root, "Leg", {x, 0.3f, z}, {0.15f, 0.6f, 0.15f}, "_leg");
            // Renaming afterwards leaves the tag at "Leg" for all four while the names become
            // Leg_1 to Leg_4. It relies on the leg just made being the last child; x = -0.3, z =
            // 0.6 gives Leg_2.
            root->GetChild(root->childCount() - 1)->name = "Leg_" + std::to_string(++leg);
        }

    // A root of its own, not a child of the animal, so the scale has to be set again; it shares
    // the skin's material name.
    GameObject* dead = GameObject::CreateTemplate(name + "_dead");
    dead->transform.localScale = glm::vec3(species.scale);
    GameObject::Create("mesh", dead)->AddComponent<Renderer>()->material = skin->material;
    health->deadbody.emplace_back(dead);
    health->DeadBodyLifeTime = 10.0f;
    return root;
}

}  // namespace AnimalBodies
