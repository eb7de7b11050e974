#pragma once
#include <glm/glm.hpp>

#include "platform/core/StaticState.h"

// The look of the scene as a whole: sky, sun, shadows, fog and falling snow.
// Scenes set it for their place (jungle, snow, a showroom); the window reads it
// each frame. The defaults draw no clouds, shadows or snow.
class RenderSettings {
  public:
    static inline glm::vec3 skyTop{0.35f, 0.55f, 0.85f};
    static inline glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};
    static inline glm::vec3 sunDirection{-0.4f, -0.8f, 0.45f};  // the way the light travels
    static inline glm::vec3 sunColor{1.0f, 0.97f, 0.9f};
    static inline glm::vec3 ambient{0.35f, 0.38f, 0.42f};
    static inline glm::vec3 fogColor{0.75f, 0.85f, 0.95f};
    static inline float fogDensity = 0.004f;  // exponential, per metre

    static inline float cloudCover = 0.0f;  // 0 a clear sky .. 1 overcast
    static inline glm::vec3 cloudColor{1.0f, 1.0f, 1.0f};

    // The sun's shadows over the area around the camera: how much of the sun
    // they take away (0 none .. 1 all), how far from the camera they reach, and
    // the side of the one depth map they are drawn into.
    static inline float shadowStrength = 0.0f;
    static inline float shadowDistance = 60.0f;  // metres
    static inline int shadowMapSize = 2048;      // texels

    // Falling snow in a box around the camera; no flakes, no snow.
    static inline int snowFlakes = 0;
    static inline float snowRadius = 20.0f;     // metres: half the box's side
    static inline float snowSpeed = 1.0f;       // metres a second down
    static inline float snowFlakeSize = 0.05f;  // metres across

  private:
    static inline StaticReset reset_{[] {
        skyTop = {0.35f, 0.55f, 0.85f};
        skyHorizon = {0.75f, 0.85f, 0.95f};
        sunDirection = {-0.4f, -0.8f, 0.45f};
        sunColor = {1.0f, 0.97f, 0.9f};
        ambient = {0.35f, 0.38f, 0.42f};
        fogColor = {0.75f, 0.85f, 0.95f};
        fogDensity = 0.004f;
        cloudCover = 0.0f;
        cloudColor = {1.0f, 1.0f, 1.0f};
        shadowStrength = 0.0f;
        shadowDistance = 60.0f;
        shadowMapSize = 2048;
        snowFlakes = 0;
        snowRadius = 20.0f;
        snowSpeed = 1.0f;
        snowFlakeSize = 0.05f;
    }};
};
