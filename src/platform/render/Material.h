#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "platform/core/StaticState.h"

// What a Renderer's material name stands for when the window draws it. Scenes
// define their named materials; a name never defined draws in a plain grey, so
// a missing definition is visible but never fatal.
struct Material {
    glm::vec4 color{0.7f, 0.7f, 0.7f, 1.0f};
    bool unlit = false;      // not shaded by the sun (glow, sky-lit water)
    bool outline = false;    // drawn with a bright rim: the aimed animal
    float shininess = 0.0f;  // 0 matt .. 1 glossy (water, metal)
};

class Materials {
  public:
    static void Define(const std::string& name, const Material& material);
    static const Material& Find(std::string_view name);
    static bool Has(std::string_view name);
};
