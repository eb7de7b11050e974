#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "scenes/ContentError.h"
#include "world/AnimalGait.h"

class AnimalFall;
class GameObject;

// Each species' look (the animals of assets/looks.json): a rig of joints, the
// primitive parts drawn on them in the species' colours, where its hit parts
// sit, and how it goes. Lengths are body units, scaled with the animal.
namespace AnimalModels {

struct JointPlan {
    std::string name, on;  // on: the joint it hangs from, "" the animal itself
    glm::vec3 at{0.0f};    // in that joint's space; a leg's is its left one
};
struct PartPlan {
    std::string on;  // a joint; a leg joint carries the part on both sides
    MeshShape shape = MeshShape::Box;
    glm::vec3 at{0.0f}, size{1.0f}, turn{0.0f};  // turn: Euler degrees
    std::string colour;
    bool mirror = false;  // drawn again mirrored across the middle (ears, horns)
    bool skin = false;    // the one the aim outline switches
};
struct HitPlan {
    std::string on;                  // a joint by its full name ("hind_l")
    glm::vec3 at{0.0f}, size{1.0f};  // Head: size.x is the diameter
};
struct Model {
    std::map<std::string, glm::vec3> colours;
    AnimalGait::Gait gait;
    std::vector<JointPlan> joints;
    std::vector<PartPlan> parts;
    std::map<std::string, HitPlan> hits;  // Body, Head, Heart, Leg_1 .. Leg_4
};

// The hit parts every animal has, in this order.
inline const std::vector<std::string>& HitNames() {
    static const std::vector<std::string> names = {"Body",  "Head",  "Heart", "Leg_1",
                                                   "Leg_2", "Leg_3", "Leg_4"};
    return names;
}

// Reads and checks the animals of a looks file; throws ContentError.
std::map<std::string, Model> Load(const std::filesystem::path& file);
// The model of a kind ("Deer") from assets/looks.json, read once; throws
// ContentError when the file or the kind is wrong.
const Model& Of(const std::string& kind);

// Every kind has its model in assets/looks.json; throws ContentError naming
// the first that has none (start-up checks this before any scene is built).
void CheckKinds(const std::vector<std::string>& kinds);

// What Build made: the rig wired into a gait or a fall.
struct Built {
    std::map<std::string, GameObject*> joints;  // by full name
    GameObject* skin = nullptr;                 // the part the outline switches
};
// Builds the model's joints and parts under root, each part in a material of
// the kind's colours ("deer_belly"; the skin part's is "deer_skin").
Built Build(GameObject* root, const std::string& kind, const Model& model);
// Wires the rig's joints into a gait (or a fall) as they stand now.
void Rig(AnimalGait& gait, const Built& built, const Model& model);
void Rig(AnimalFall& fall, const Built& built, const Model& model);

}  // namespace AnimalModels
