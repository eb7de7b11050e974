#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Renderer.h"
#include "scenes/GameplayParts.h"
#include "scenes/Ground.h"
#include "scenes/Looks.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneryContent.h"

using namespace SceneKit;

namespace GameplayParts {

namespace {

constexpr float kLaneHalfWidth = 3.0f;   // either side of a line of fire
constexpr float kMarkClearance = 8.0f;   // room for an animal to stand and turn
constexpr float kSpawnClearance = 6.0f;  // free hunting's spawn points and start
constexpr float kStageClearance = 15.0f;

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Ground distance from p to the segment a-b.
float ToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 ab{b.x - a.x, b.z - a.z}, ap{p.x - a.x, p.z - a.z};
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

// The same layout on every build: scenery is scene data, not a roll of the dice.
float Hash01(uint32_t n) {
    n ^= n >> 16;
    n *= 0x7feb352dU;
    n ^= n >> 15;
    n *= 0x846ca68bU;
    n ^= n >> 16;
    return static_cast<float>(n & 0xffffffU) / static_cast<float>(0x1000000);
}

// Places on a golden-angle spiral from just outside the clear circle outwards:
// spread evenly without a grid's rows.
glm::vec3 SpiralPoint(int n, int of, float inner, float outer, float turn) {
    const float r = inner + (outer - inner) * std::sqrt((static_cast<float>(n) + 0.5f) / of);
    const float angle = 2.39996323f * static_cast<float>(n) + turn;
    return {r * std::sin(angle), 0, r * std::cos(angle)};
}

// What stops a walking animal, the player and a shot: a trunk's column.
void Trunk(GameObject* tree, float height, float radius) {
    auto* column = tree->AddComponent<CapsuleCollider>();
    column->radius = radius;
    column->height = height;
    column->center = {0, height / 2, 0};
}

// A pine: cones on a short trunk, the top one white with snow; tall, middling or low.
void Pine(GameObject* tree, int n) {
    const float h = n % 3 == 0 ? 1.35f : (n % 3 == 1 ? 1.0f : 0.7f);
    tree->transform.localScale = glm::vec3(tree->transform.localScale.x) * glm::vec3(1, h, 1);
    Looks::Shape("trunk", tree, MeshShape::Cylinder, {0.4f, 2.0f, 0.4f}, "bark_snow", {0, 1, 0});
    Looks::Shape("crown", tree, MeshShape::Cone, {3.4f, 4.0f, 3.4f}, "pine", {0, 3.8f, 0});
    Looks::Shape("crown_2", tree, MeshShape::Cone, {2.3f, 2.8f, 2.3f}, "pine", {0, 5.6f, 0});
    Looks::Shape("crown_top", tree, MeshShape::Cone, {1.2f, 1.5f, 1.2f}, "pine_snow", {0, 7.1f, 0});
    Trunk(tree, 3.0f, 0.35f);
}

// A bare tree of the snow: a trunk and a few boughs reaching up and out.
void BareTree(GameObject* tree, int n) {
    Looks::Shape("trunk", tree, MeshShape::Cylinder, {0.45f, 5.0f, 0.45f}, "bark_snow",
                 {0, 2.5f, 0});
    for (int k = 0; k < 4; ++k) {
        const float turn = 90.0f * static_cast<float>(k) + 40.0f * Hash01(n * 7 + k);
        Renderer* bough = Looks::Shape("bough_" + std::to_string(k + 1), tree, MeshShape::Cylinder,
                                       {0.18f, 2.4f, 0.18f}, "bark_snow",
                                       {0, 2.6f + 0.7f * static_cast<float>(k), 0});
        bough->transform().localRotation = Transform::Euler({35, turn, 0});
        bough->transform().localPosition +=
            Transform::Euler({0, turn, 0}) * glm::vec3(0, 0.9f, 0.65f);
    }
    Trunk(tree, 5.0f, 0.3f);
}

// The jungle's broad-canopy trees, four shapes: a wide flat crown, a tall one
// of two tiers, an umbrella on a long bare trunk and a low round one.
void BroadLeaf(GameObject* tree, int n) {
    const int shape = n % 4;
    const char* leaves = n % 3 == 0 ? "leaves_dark" : "leaves";
    const float height =
        (shape == 2 ? 6.5f : (shape == 3 ? 2.2f : 3.5f)) + 2.5f * Hash01(n * 3 + 3);
    Looks::Shape("trunk", tree, MeshShape::Cylinder, {0.5f, height, 0.5f}, "bark",
                 {0, height / 2, 0});
    switch (shape) {
        case 0: {
            Renderer* crown = Looks::Shape("crown", tree, MeshShape::Sphere, glm::vec3(4.2f),
                                           leaves, {0, height + 1.2f, 0});
            crown->transform().localScale = {1.0f, 0.7f, 1.0f};
            break;
        }
        case 1:
            Looks::Shape("crown", tree, MeshShape::Sphere, glm::vec3(3.6f), leaves,
                         {0, height + 0.8f, 0});
            Looks::Shape("crown_2", tree, MeshShape::Sphere, glm::vec3(2.6f), "leaves_dark",
                         {0.3f, height + 2.9f, 0.2f});
            break;
        case 2: {
            Renderer* crown = Looks::Shape("crown", tree, MeshShape::Sphere, glm::vec3(5.6f),
                                           leaves, {0, height + 0.6f, 0});
            crown->transform().localScale = {1.0f, 0.35f, 1.0f};
            break;
        }
        default:
            Looks::Shape("crown", tree, MeshShape::Sphere, glm::vec3(3.4f), "bush",
                         {0, height + 1.0f, 0});
            break;
    }
    Looks::Shape("bush", tree, MeshShape::Sphere, glm::vec3(1.6f), "bush", {1.2f, 0.5f, 0.4f});
    Trunk(tree, height, 0.3f);
}

void Tree(GameObject* trees, int n, const glm::vec3& at, bool snow) {
    GameObject* tree = Node("tree_" + std::to_string(n), trees);
    tree->transform.localPosition = at;
    tree->transform.localScale = glm::vec3(0.8f + 0.6f * Hash01(n * 3 + 1));
    tree->transform.localRotation = Transform::Euler({0, 360.0f * Hash01(n * 3 + 2), 0});
    if (!snow)
        BroadLeaf(tree, n);
    else if (n % 5 == 4)
        BareTree(tree, n);
    else
        Pine(tree, n);
}

void Rock(GameObject* rocks, int n, const glm::vec3& at, bool snow) {
    const float size = 0.8f + 1.6f * Hash01(n * 5 + 7);
    const char* material = snow ? "rock" : (n % 2 ? "rock_mossy" : "rock");
    GameObject* rock = Node("rock_" + std::to_string(n), rocks);
    rock->transform.localPosition = at;
    rock->transform.localRotation = Transform::Euler({0, 360.0f * Hash01(n + 13), 0});
    Renderer* body =
        Looks::Shape("stone", rock, n % 3 == 0 ? MeshShape::Box : MeshShape::Sphere,
                     glm::vec3(size), material, {0, size * (n % 3 == 0 ? 0.3f : 0.2f), 0});
    body->transform().localScale = {1.2f, 0.6f, 1.0f};
    body->transform().localRotation = Transform::Euler({10.0f * Hash01(n + 11), 0, 0});
    if (snow) {
        // A cap of snow on its top.
        Renderer* cap = Looks::Shape("snow_cap", rock, MeshShape::Sphere, glm::vec3(size * 0.9f),
                                     "pine_snow", {0, size * 0.45f, 0});
        cap->transform().localScale = {1.15f, 0.25f, 0.95f};
    }
    auto* block = rock->AddComponent<SphereCollider>();
    block->radius = size * 0.5f;
    block->center = {0, size * 0.2f, 0};
}

// Low growth that stops nothing: ferns and grass tufts in the jungle, snowy
// shrubs in the snow.
void Plant(GameObject* plants, int n, const glm::vec3& at, bool snow) {
    GameObject* plant = Node("plant_" + std::to_string(n), plants);
    plant->transform.localPosition = at;
    plant->transform.localRotation = Transform::Euler({0, 360.0f * Hash01(n * 11 + 5), 0});
    plant->transform.localScale = glm::vec3(0.7f + 0.6f * Hash01(n * 11 + 6));
    if (snow) {
        Looks::Shape("shrub", plant, MeshShape::Sphere, {1.4f, 0.8f, 1.4f}, "pine", {0, 0.3f, 0});
        Looks::Shape("shrub_snow", plant, MeshShape::Sphere, {1.1f, 0.4f, 1.1f}, "pine_snow",
                     {0, 0.6f, 0});
        return;
    }
    switch (n % 3) {
        case 0:  // a fern: fronds leaning out
            for (int k = 0; k < 4; ++k) {
                Renderer* frond =
                    Looks::Shape("frond_" + std::to_string(k + 1), plant, MeshShape::Cone,
                                 {0.5f, 1.4f, 0.15f}, "leaves", {0, 0.5f, 0});
                frond->transform().localRotation =
                    Transform::Euler({0, 90.0f * static_cast<float>(k), 0}) *
                    Transform::Euler({40, 0, 0});
            }
            break;
        case 1:  // a tuft of tall grass
            for (int k = 0; k < 3; ++k)
                Looks::Shape(
                    "blade_" + std::to_string(k + 1), plant, MeshShape::Cone, {0.25f, 1.1f, 0.25f},
                    "bush",
                    {0.2f * static_cast<float>(k - 1), 0.55f, 0.1f * static_cast<float>(k % 2)});
            break;
        default:
            Looks::Shape("bush", plant, MeshShape::Sphere, {1.6f, 1.1f, 1.6f}, "bush",
                         {0, 0.4f, 0});
            break;
    }
}

// A tree's crown reaches its radius at scale 1, and the largest tree is this much larger.
constexpr float kLargestTree = 1.4f;

// Places the scatter's candidates in turn while fewer than its count stand.
// The jeep's trail too, and every line of fire from it: a safari level may
// start from any of its waypoints.
template <class F>
void Scatter(const SceneryContent::Scatter& s, const LevelContent& levels, F&& place) {
    for (int n = 0, placed = 0; n < s.candidates && placed < s.count; ++n) {
        const glm::vec3 at = SpiralPoint(n, s.candidates, s.from, s.outTo, s.turn);
        if (!ClearForScenery(at, s.radius)) continue;
        bool clear = true;
        const auto& trail = levels.jeep.waypoints;
        for (size_t w = 0; clear && w < trail.size(); ++w) {
            const glm::vec3 from{trail[w][0], 0, trail[w][1]};
            const auto& next = trail[(w + 1) % trail.size()];
            if (ToSegment(at, from, {next[0], 0, next[1]}) < kLaneHalfWidth + s.radius)
                clear = false;
            for (int a = 0; clear && a < LevelContent::kMostAnimals; ++a)
                if (ToSegment(at, from, AnimalMark(a)) < kLaneHalfWidth + s.radius) clear = false;
        }
        if (clear) place(++placed, at);
    }
}

}  // namespace

bool ClearForScenery(const glm::vec3& at, float radius) {
    const glm::vec3 start{0, 0, 0};
    if (Flat(at, start) < kClearRadius + radius) return false;
    for (int a = 0; a < LevelContent::kMostAnimals; ++a) {
        const glm::vec3 mark = AnimalMark(a);
        if (ToSegment(at, start, mark) < kLaneHalfWidth + radius) return false;
        if (Flat(at, mark) < kMarkClearance + radius) return false;
    }
    for (int k = 0; k < 5; ++k)
        if (Flat(at, FreeSpawnPoint(k)) < kSpawnClearance + radius) return false;
    if (Flat(at, kFreeModePosition) < kSpawnClearance + radius) return false;
    return Flat(at, kStage) >= kStageClearance + radius;
}

void BuildScenery(GameObject* parent, bool snow) {
    const SceneryContent scenery = SceneryContent::Load(AssetPath("scenery.json"));
    const auto ground = Terrain::For(scenery.terrain);
    const LevelContent levels = LevelContent::Load(AssetPath("levels.json"));
    // Sunk a little, so that no slope shows a gap under a trunk or a stone.
    auto on = [&](const glm::vec3& at) { return ground->OnGround(at - glm::vec3(0, 0.15f, 0)); };
    GameObject* trees = Node("trees", parent);
    SceneryContent::Scatter treePlaces = scenery.trees;
    treePlaces.radius *= kLargestTree;
    Scatter(treePlaces, levels, [&](int n, const glm::vec3& at) { Tree(trees, n, on(at), snow); });
    GameObject* rocks = Node("rocks", parent);
    Scatter(scenery.rocks, levels,
            [&](int n, const glm::vec3& at) { Rock(rocks, n, on(at), snow); });
    GameObject* plants = Node("plants", parent);
    Scatter(scenery.plants, levels,
            [&](int n, const glm::vec3& at) { Plant(plants, n, on(at), snow); });
    // A pond, or in the snow a frozen lake.
    const SceneryContent::Pond& p = scenery.pond;
    GameObject* water = Node("water", parent);
    Renderer* pond = Looks::Shape(snow ? "ice" : "pond", water, MeshShape::Plane,
                                  {p.size.x, 1, p.size.y}, snow ? "ice" : "water", p.at);
    pond->transform().localRotation = Transform::Euler({0, p.turn, 0});
    // Stones on the shore, numbered on from the rocks.
    for (int s = 0; s < p.shoreStones; ++s) {
        const float angle = 1.6f * static_cast<float>(s);
        const glm::vec3 at =
            p.at + glm::vec3(p.shore.x * std::cos(angle), -0.05f, p.shore.y * std::sin(angle));
        Rock(water, scenery.rocks.count + s + 1, on(at), snow);
    }
}

}  // namespace GameplayParts
