/*
 * Reads the light of the jungle, the snow and the showroom from a content file and passes one
 * place's light on to the renderer's settings. Load fills a Look per place and checks the values
 * as it goes, so a bad entry stops it before a result exists. Apply copies one Look into the
 * global RenderSettings, deriving the sun's direction and the shade's colour; a later change to
 * the Look needs another Apply to take effect.
 */
#include "scenes/LightContent.h"

#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "platform/render/RenderSettings.h"
#include "scenes/ContentReader.h"

using nlohmann::json;

// Turns the two angles into a vector of length 1 towards the sun, then negates it. With elevation
// 45 and azimuth 0 the sun lies towards (0, 0.71, 0.71), so the light travels along (0, -0.71,
// -0.71). At elevation 90 it falls straight down, whatever the azimuth.
glm::vec3 LightContent::Look::SunDirection() const {
    const float up = glm::radians(elevation), round = glm::radians(azimuth);
    const glm::vec3 towardsSun{std::cos(up) * std::sin(round), std::sin(up),
                               std::cos(up) * std::cos(round)};
    return -towardsSun;
}

// The snow settings are written even for a place without snowfall: its 0 flakes replace those of a
// look applied earlier.
void LightContent::Look::Apply() const {
    RenderSettings::sunDirection = SunDirection();
    RenderSettings::sunColor = sunColor;
    RenderSettings::skyTop = skyTop;
    RenderSettings::skyHorizon = skyHorizon;
    RenderSettings::cloudCover = clouds;
    RenderSettings::cloudColor = cloudColor;
    // The shade is lit by the sky: its colour halfway up.
    RenderSettings::ambient = (skyTop + skyHorizon) * 0.5f * ambient;
    RenderSettings::fogColor = skyHorizon;
    RenderSettings::fogDensity = fog;
    RenderSettings::shadowStrength = shadowStrength;
    RenderSettings::shadowDistance = shadowDistance;
    RenderSettings::shadowMapSize = shadowMapSize;
    RenderSettings::snowFlakes = snowfall.flakes;
    RenderSettings::snowRadius = snowfall.radius;
    RenderSettings::snowSpeed = snowfall.speed;
    RenderSettings::snowFlakeSize = snowfall.flakeSize;
}

LightContent LightContent::Load(const std::filesystem::path& file) {
    const ContentReader r(file);
    const json& root = r.Root();
    auto number = [&](const json& object, const std::string& entry, const char* key, float min,
                      float max) {
        return r.Float(r.Member(object, entry, key), entry + "." + key, min, max);
    };
    // Each channel is checked on its own, so a bad one is reported with its position, such as
    // "jungle.sky.top[2]" for blue.
    auto colour = [&](const json& object, const std::string& entry, const char* key) {
        const std::string e = entry + "." + key;
        const json& list = r.ArrayOf(r.Member(object, entry, key), e, 3, "red, green and blue");
        glm::vec3 c;
        for (int i = 0; i < 3; ++i)
            c[i] = r.Float(list[static_cast<size_t>(i)], e + "[" + std::to_string(i) + "]", 0, 1);
        return c;
    };
    LightContent content;
    // The Place enum numbers both kPlaceNames and places, so the names must stay in its order.
    for (size_t p = 0; p < kPlaces; ++p) {
        const std::string place = kPlaceNames[p];
        const json& o = r.Member(root, "", place);
        if (!o.is_object()) r.Fail(place, "must be an object");
        Look& look = content.places[p];

        const std::string sun = place + ".sun";
        const json& s = r.Member(o, place, "sun");
        // Lower than this, the shadows grow longer than the area they are drawn in.
        look.elevation = number(s, sun, "elevation", 15, 90);
        look.azimuth = number(s, sun, "azimuth", -360, 360);
        look.sunColor = colour(s, sun, "color");

        const std::string sky = place + ".sky";
        const json& k = r.Member(o, place, "sky");
        look.skyTop = colour(k, sky, "top");
        look.skyHorizon = colour(k, sky, "horizon");
        look.clouds = number(k, sky, "clouds", 0, 1);
        look.cloudColor = colour(k, sky, "cloud_color");

        look.ambient = number(o, place, "ambient", 0, 2);
        look.fog = number(o, place, "fog", 0, 0.1f);

        const std::string shadow = place + ".shadow";
        const json& h = r.Member(o, place, "shadow");
        look.shadowStrength = number(h, shadow, "strength", 0, 1);
        look.shadowDistance = number(h, shadow, "distance", 5, 300);
        look.shadowMapSize =
            r.Int(r.Member(h, shadow, "map_size"), shadow + ".map_size", 256, 4096);
        // A power of two has a single bit set: 2048 & 2047 is 0, while 3000 & 2999 is 2992 and
        // fails. Zero would pass this test, but the range above keeps it out.
        if ((look.shadowMapSize & (look.shadowMapSize - 1)) != 0)
            r.Fail(shadow + ".map_size", "must be a power of two");

        const std::string snow = place + ".snowfall";
        const json& f = r.Member(o, place, "snowfall");
        // Null leaves the Snowfall at its defaults, whose 0 flakes mean no snow.
        if (!f.is_null()) {
            if (!f.is_object()) r.Fail(snow, "must be null or an object");
            look.snowfall.flakes = r.Int(r.Member(f, snow, "flakes"), snow + ".flakes", 0, 20000);
            look.snowfall.radius = number(f, snow, "radius", 2, 200);
            look.snowfall.speed = number(f, snow, "speed", 0, 20);
            look.snowfall.flakeSize = number(f, snow, "flake_size", 0.005f, 1);
        }
    }
    return content;
}
