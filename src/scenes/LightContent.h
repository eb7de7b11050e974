#pragma once
#include <array>
#include <filesystem>
#include <glm/vec3.hpp>

#include "scenes/ContentError.h"

// The light of each place (assets/light.json): the sun's height, bearing and
// colour, the sky and its clouds, how much of the sky's colour lights the
// shade, the fog (its colour is the horizon's, so far things fade into the
// sky), the sun's shadows and, where it snows, the falling snow.
struct LightContent {
    enum Place { kJungle, kSnow, kShowroom, kPlaces };
    static constexpr std::array<const char*, kPlaces> kPlaceNames{"jungle", "snow", "showroom"};

    struct Snowfall {
        int flakes = 0;
        float radius = 20, speed = 1, flakeSize = 0.05f;
    };
    struct Look {
        float elevation = 45;  // degrees above the horizon
        float azimuth = 0;     // degrees from the start's view (+z) towards +x
        glm::vec3 sunColor{1}, skyTop{1}, skyHorizon{1}, cloudColor{1};
        float clouds = 0;   // 0 clear .. 1 overcast
        float ambient = 0;  // of the sky's colour
        float fog = 0;      // exponential, per metre
        float shadowStrength = 0, shadowDistance = 60;
        int shadowMapSize = 2048;
        Snowfall snowfall;  // no flakes: no snow

        // The way the sun's light travels.
        glm::vec3 SunDirection() const;
        // Sets RenderSettings to this look.
        void Apply() const;
    };
    std::array<Look, kPlaces> places;

    // Reads and checks the file; throws ContentError.
    static LightContent Load(const std::filesystem::path& file);
};
