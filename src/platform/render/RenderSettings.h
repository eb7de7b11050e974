#pragma once
#include <glm/glm.hpp>

#include "platform/core/StaticState.h"

// The look of the scene as a whole: sky, sun and fog. Scenes set it for their
// place (jungle, snow, a showroom); the window reads it each frame.
class RenderSettings {
  public:
    static inline glm::vec3 skyTop{0.35f, 0.55f, 0.85f};
    static inline glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};
    static inline glm::vec3 sunDirection{-0.4f, -0.8f, 0.45f};  // the way the light travels
    static inline glm::vec3 sunColor{1.0f, 0.97f, 0.9f};
    static inline glm::vec3 ambient{0.35f, 0.38f, 0.42f};
    static inline glm::vec3 fogColor{0.75f, 0.85f, 0.95f};
    static inline float fogDensity = 0.004f;  // exponential, per metre

  private:
    static inline StaticReset reset_{[] {
        skyTop = {0.35f, 0.55f, 0.85f};
        skyHorizon = {0.75f, 0.85f, 0.95f};
        sunDirection = {-0.4f, -0.8f, 0.45f};
        sunColor = {1.0f, 0.97f, 0.9f};
        ambient = {0.35f, 0.38f, 0.42f};
        fogColor = {0.75f, 0.85f, 0.95f};
        fogDensity = 0.004f;
    }};
};
