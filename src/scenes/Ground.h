#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "scenes/SceneryContent.h"

class GameObject;

// The scene's "Ground": a square box side metres across, drawn as the box it
// is in that material, its top at y 0 where everything stands and walks.
GameObject* MakeGround(float side, const std::string& material);

// Heights made from a terrain's parameters: what the ground draws, what its
// collider is and where placements stand.
class Terrain {
  public:
    explicit Terrain(const SceneryContent::Terrain& params);

    // Ground height at a world (x, z), between the samples as the grid runs.
    float HeightAt(float x, float z) const { return field_->HeightAt(x, z); }
    // p with the ground's height added to its y: a placement given above the ground.
    glm::vec3 OnGround(const glm::vec3& p) const { return {p.x, p.y + HeightAt(p.x, p.z), p.z}; }
    // Steepest rise at (x, z), in degrees.
    float SlopeAt(float x, float z) const;
    const SceneryContent::Terrain& Params() const { return params_; }
    const std::shared_ptr<const HeightField>& Field() const { return field_; }

    // The gameplay scene's, from assets/scenery.json; made once for the same parameters.
    static std::shared_ptr<const Terrain> Level();
    // Made once for the same parameters.
    static std::shared_ptr<const Terrain> For(const SceneryContent::Terrain& params);

  private:
    SceneryContent::Terrain params_;
    std::shared_ptr<const HeightField> field_;
    std::shared_ptr<const std::vector<float>> heights_;
    friend GameObject* MakeTerrainGround(const Terrain&, const std::string&);
};

// The scene's "Ground" over the terrain: drawn in that material, collided with
// by controllers and rays, walked by the navigation mesh within its reach.
GameObject* MakeTerrainGround(const Terrain& terrain, const std::string& material);
