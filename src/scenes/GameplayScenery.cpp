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

constexpr int kTrees = 90;
constexpr int kRocks = 14;
constexpr float kTreeRadius = 2.2f;  // the crown's reach, at the largest scale 1.4 ~ 3
constexpr float kRockRadius = 2.0f;
// A pond (or, in the snow, a frozen lake) off to the left behind the start.
constexpr glm::vec3 kPond{-65, 0.05f, -40};
constexpr glm::vec3 kPondSize{30, 1, 20};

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
    GameObject* trees = Node("trees", parent);
    for (int n = 0, placed = 0; n < 400 && placed < kTrees; ++n) {
        const glm::vec3 at = SpiralPoint(n, 400, kClearRadius + 3, 170, 0.0f);
        if (ClearForScenery(at, kTreeRadius * 1.4f)) Tree(trees, ++placed, at, snow);
    }
    GameObject* rocks = Node("rocks", parent);
    for (int n = 0, placed = 0; n < 200 && placed < kRocks; ++n) {
        const glm::vec3 at = SpiralPoint(n, 200, kClearRadius + 2, 120, 1.3f);
        if (ClearForScenery(at, kRockRadius)) Rock(rocks, ++placed, at, snow);
    }
    GameObject* water = Node("water", parent);
    Renderer* pond = Looks::Shape(snow ? "ice" : "pond", water, MeshShape::Plane, kPondSize,
                                  snow ? "ice" : "water", kPond);
    pond->transform().localRotation = Transform::Euler({0, 25, 0});
    // Stones on the shore.
    for (int s = 0; s < 4; ++s) {
        const float angle = 1.6f * static_cast<float>(s);
        const glm::vec3 at =
            kPond + glm::vec3(17.0f * std::cos(angle), -0.05f, 12.0f * std::sin(angle));
        Rock(water, kRocks + s + 1, at, snow);
    }
}

}  // namespace GameplayParts
