#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "scenes/GameplayParts.h"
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

void Tree(GameObject* trees, int n, const glm::vec3& at, bool snow) {
    GameObject* tree = Node("tree_" + std::to_string(n), trees);
    tree->transform.localPosition = at;
    tree->transform.localScale = glm::vec3(0.8f + 0.6f * Hash01(n * 3 + 1));
    tree->transform.localRotation = Transform::Euler({0, 360.0f * Hash01(n * 3 + 2), 0});
    if (snow) {
        // A pine: three cones on a short trunk, the top one white with snow.
        Looks::Shape("trunk", tree, MeshShape::Cylinder, {0.4f, 2.0f, 0.4f}, "bark_snow",
                     {0, 1, 0});
        Looks::Shape("crown", tree, MeshShape::Cone, {3.4f, 4.0f, 3.4f}, "pine", {0, 3.8f, 0});
        Looks::Shape("crown_2", tree, MeshShape::Cone, {2.3f, 2.8f, 2.3f}, "pine", {0, 5.6f, 0});
        Looks::Shape("crown_top", tree, MeshShape::Cone, {1.2f, 1.5f, 1.2f}, "pine_snow",
                     {0, 7.1f, 0});
        return;
    }
    // A broadleaf with a wide, flattened crown, dark or bright.
    const float height = 3.5f + 2.5f * Hash01(n * 3 + 3);
    Looks::Shape("trunk", tree, MeshShape::Cylinder, {0.5f, height, 0.5f}, "bark",
                 {0, height / 2, 0});
    Renderer* crown = Looks::Shape("crown", tree, MeshShape::Sphere, glm::vec3(4.2f),
                                   n % 3 == 0 ? "leaves_dark" : "leaves", {0, height + 1.2f, 0});
    crown->transform().localScale = {1.0f, 0.7f, 1.0f};
    Looks::Shape("bush", tree, MeshShape::Sphere, glm::vec3(1.6f), "bush", {1.2f, 0.5f, 0.4f});
}

void Rock(GameObject* rocks, int n, const glm::vec3& at, bool snow) {
    const float size = 0.8f + 1.6f * Hash01(n * 5 + 7);
    const char* material = snow ? "rock_snow" : (n % 2 ? "rock_mossy" : "rock");
    Renderer* rock =
        n % 3 == 0 ? Looks::Shape("rock_" + std::to_string(n), rocks, MeshShape::Box,
                                  glm::vec3(size), material, at + glm::vec3(0, size * 0.3f, 0))
                   : Looks::Shape("rock_" + std::to_string(n), rocks, MeshShape::Sphere,
                                  glm::vec3(size), material, at + glm::vec3(0, size * 0.2f, 0));
    rock->transform().localScale = {1.2f, 0.6f, 1.0f};
    rock->transform().localRotation =
        Transform::Euler({10.0f * Hash01(n + 11), 360.0f * Hash01(n + 13), 0});
}

// A tree's crown reaches its radius at scale 1, and the largest tree is this much larger.
constexpr float kLargestTree = 1.4f;

// Places the scatter's candidates in turn while fewer than its count stand.
template <class F>
void Scatter(const SceneryContent::Scatter& s, F&& place) {
    for (int n = 0, placed = 0; n < s.candidates && placed < s.count; ++n) {
        const glm::vec3 at = SpiralPoint(n, s.candidates, s.from, s.outTo, s.turn);
        if (ClearForScenery(at, s.radius)) place(++placed, at);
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
    GameObject* trees = Node("trees", parent);
    SceneryContent::Scatter treePlaces = scenery.trees;
    treePlaces.radius *= kLargestTree;
    Scatter(treePlaces, [&](int n, const glm::vec3& at) { Tree(trees, n, at, snow); });
    GameObject* rocks = Node("rocks", parent);
    Scatter(scenery.rocks, [&](int n, const glm::vec3& at) { Rock(rocks, n, at, snow); });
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
        Rock(water, scenery.rocks.count + s + 1, at, snow);
    }
}

}  // namespace GameplayParts
