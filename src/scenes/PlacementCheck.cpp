/*
 * Measures the jeep's route against the terrain and reports the legs that the level's own limits
 * do not allow. PlacementProblems samples the ground along each leg and collects the complaints;
 * CheckPlacements turns a non-empty list into one exception, so a single run shows all the bad
 * legs.
 */
#include "scenes/PlacementCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>

#include "scenes/ContentError.h"
#include "scenes/Ground.h"

namespace {

// One decimal for messages only. The limits are compared unrounded, so 30.04 against a limit of 30
// is reported as "30.0".
std::string Fixed(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}

}  // namespace

std::vector<std::string> PlacementProblems(const LevelContent& levels, const Terrain& ground) {
    std::vector<std::string> problems;
    const auto& route = levels.jeep.waypoints;
    const size_t n = route.size();
    for (size_t i = 0; i < n && n >= 2; ++i) {
        // The route is a loop: with four waypoints the last leg runs from 3 back to 0.
        const size_t j = (i + 1) % n;
        const glm::vec2 a{route[i][0], route[i][1]}, b{route[j][0], route[j][1]};
        const float length = glm::distance(a, b);
        // Neighbouring waypoints at the same spot make no leg, and the slope below divides by the
        // length.
        if (length < 1e-3f) continue;
        const float ha = ground.HeightAt(a.x, a.y), hb = ground.HeightAt(b.x, b.y);
        // Every metre or so: the climb between neighbours, and the ground
        // against the straight line the jeep drives.
        const int steps = std::max(1, static_cast<int>(std::ceil(length)));
        float climb = 0, off = 0, last = ha;
        for (int s = 1; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            const glm::vec2 p = glm::mix(a, b, t);
            const float h = ground.HeightAt(p.x, p.y);
            // Rise over run, where one step runs length / steps metres. A 2.5 m leg has 3 steps,
            // so a rise of 0.5 m in one gives 0.5 * 3 / 2.5 = 0.6, about 31 degrees. The absolute
            // value makes descents count like climbs.
            climb = std::max(climb, std::abs(h - last) * static_cast<float>(steps) / length);
            // Humps and hollows both count. Between heights 0 and 2 the line is at 1 halfway, so
            // ground at 3 there is 2 m off.
            off = std::max(off, std::abs(h - glm::mix(ha, hb, t)));
            last = h;
        }
        const float degrees = glm::degrees(std::atan(climb));
        const std::string leg =
            "jeep.route[" + std::to_string(i) + "] to jeep.route[" + std::to_string(j) + "]";
        // A leg gets one complaint at most, and the climb goes first. A value equal to its limit
        // passes.
        if (degrees > levels.jeep.steepest)
            problems.push_back(leg + ": the ground climbs " + Fixed(degrees) +
                               " degrees, steeper than jeep.steepest (" +
                               Fixed(levels.jeep.steepest) + ")");
        else if (off > levels.jeep.offGround)
            problems.push_back(leg + ": the straight leg runs " + Fixed(off) +
                               " m off the ground, more than jeep.off_ground (" +
                               Fixed(levels.jeep.offGround) + ")");
    }
    return problems;
}

void CheckPlacements(const LevelContent& levels, const Terrain& ground,
                     const std::filesystem::path& file) {
    const auto problems = PlacementProblems(levels, ground);
    if (problems.empty()) return;
    std::string text;
    for (const auto& p : problems) {
        if (!text.empty()) text += "\n";
        text += file.filename().string() + ": " + p;
    }
    throw ContentError(text);
}
