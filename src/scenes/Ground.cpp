#include "scenes/Ground.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <mutex>

#include "platform/core/GameObject.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Renderer.h"
#include "scenes/LevelContent.h"
#include "scenes/Looks.h"
#include "scenes/SceneKit.h"

GameObject* MakeGround(float side, const std::string& material) {
    GameObject* ground = SceneKit::Node("Ground");
    ground->transform.localPosition = {0, -0.5f, 0};
    const glm::vec3 size{side, 1, side};
    ground->AddComponent<BoxCollider>()->size = size;
    Looks::Dress(ground, MeshShape::Box, size, material);
    return ground;
}

namespace {

// -1..1 at a lattice point: the same hills on every build.
float Lattice(int x, int z, uint32_t seed) {
    uint32_t n = static_cast<uint32_t>(x) * 0x8da6b343U ^ static_cast<uint32_t>(z) * 0xd8163841U ^
                 seed * 0xcb1ab31fU;
    n ^= n >> 16;
    n *= 0x7feb352dU;
    n ^= n >> 15;
    n *= 0x846ca68bU;
    n ^= n >> 16;
    return static_cast<float>(n & 0xffffffU) / static_cast<float>(0x800000) - 1.0f;
}

// Smooth value noise: lattice values eased between, so the ground has no creases.
float Noise(float x, float z, uint32_t seed) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    auto ease = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const float tx = ease(x - fx), tz = ease(z - fz);
    const float a = Lattice(ix, iz, seed), b = Lattice(ix + 1, iz, seed);
    const float c = Lattice(ix, iz + 1, seed), d = Lattice(ix + 1, iz + 1, seed);
    return glm::mix(glm::mix(a, b, tx), glm::mix(c, d, tx), tz);
}

float Height(const SceneryContent::Terrain& p, float x, float z) {
    float h = 0;
    for (size_t k = 0; k < p.octaves.size(); ++k) {
        const auto& o = p.octaves[k];
        h += o.height * Noise(x / o.wavelength, z / o.wavelength,
                              static_cast<uint32_t>(p.seed) + static_cast<uint32_t>(k) * 101U);
    }
    // Each clearing in turn draws the ground towards its level, fully inside its
    // radius and fading across its edge: one within another stays smooth.
    for (const auto& c : p.clearings) {
        const float d = std::hypot(x - c.at.x, z - c.at.y);
        const float t = std::clamp((d - c.radius) / c.edge, 0.0f, 1.0f);
        const float hold = 1.0f - t * t * (3 - 2 * t);
        h = glm::mix(h, c.level + c.keep * (h - c.level), hold);
    }
    return h;
}

}  // namespace

Terrain::Terrain(const SceneryContent::Terrain& params) : params_(params) {
    auto field = std::make_shared<HeightField>();
    const int n = std::max(params.samples, 2);
    field->samples = n;
    field->extent = params.extent;
    field->heights.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
    const float step = params.extent / static_cast<float>(n - 1);
    const float start = -params.extent * 0.5f;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            field->heights[static_cast<size_t>(j) * n + i] = Height(
                params, start + step * static_cast<float>(i), start + step * static_cast<float>(j));
    heights_ = std::make_shared<const std::vector<float>>(field->heights);
    field_ = std::move(field);
}

float Terrain::SlopeAt(float x, float z) const {
    const float d = field_->extent / static_cast<float>(std::max(field_->samples - 1, 1));
    const float dx = (HeightAt(x + d, z) - HeightAt(x - d, z)) / (2 * d);
    const float dz = (HeightAt(x, z + d) - HeightAt(x, z - d)) / (2 * d);
    return glm::degrees(std::atan(std::hypot(dx, dz)));
}

std::shared_ptr<const Terrain> Terrain::For(const SceneryContent::Terrain& params) {
    // Making one takes a few milliseconds; every scene build asks for the same.
    static std::mutex guard;
    static std::shared_ptr<const Terrain> last;
    std::lock_guard lock(guard);
    if (!last || !(last->Params() == params)) last = std::make_shared<const Terrain>(params);
    return last;
}

std::shared_ptr<const Terrain> Terrain::Level() {
    return For(SceneryContent::Load(AssetPath("scenery.json")).terrain);
}

GameObject* MakeTerrainGround(const Terrain& terrain, const std::string& material) {
    GameObject* ground = SceneKit::Node("Ground");
    auto* collider = ground->AddComponent<TerrainCollider>();
    collider->samples = terrain.field_->samples;
    collider->extent = terrain.field_->extent;
    collider->heights = terrain.heights_;
    Renderer* look = Looks::Dress(ground, MeshShape::Ground, glm::vec3(1.0f), material);
    if (Mesh* mesh = look ? look->gameObject()->GetComponent<Mesh>() : nullptr)
        mesh->ground = terrain.field_;
    // Animals keep to the clearings and the slopes around them.
    NavMesh::settings.maxHalfExtent = terrain.Params().navReach;
    return ground;
}
