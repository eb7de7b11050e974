#pragma once
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

// Ground of varying height: a square grid of samples per side, extent metres
// across, centred on its object's position (neither turned nor scaled with
// it). Bullet's height-field shape, so controllers, rays and the navigation
// mesh all follow the same surface. A grid that is too small, short of
// heights or holds a height that is not finite has no shape and stays out of
// the world.
class TerrainCollider : public Collider {
  public:
    int samples = 2;
    float extent = 100.0f;
    std::shared_ptr<const std::vector<float>> heights;  // samples * samples, row by row along +Z

    Shape WorldShape() const override;
    glm::vec3 LocalCenter() const override;

  private:
    // The lowest and highest sample of the heights last looked at.
    struct Range {
        const std::vector<float>* of = nullptr;
        int samples = 0;
        bool valid = false;
        float low = 0, high = 0;
    };
    const Range& RangeOf() const;
    mutable Range range_;
};
