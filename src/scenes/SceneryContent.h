#pragma once
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "scenes/ContentError.h"

// Where the scenery stands (assets/scenery.json): the gameplay scene's trees,
// rocks and pond, the same in both environments, and the animal showcase's
// line-up.
struct SceneryContent {
    // Candidate places on a spiral from `from` to `outTo` metres around the
    // start, tried in turn; one that would block a line of fire or a mark is
    // skipped, so fewer than `count` may stand.
    struct Scatter {
        int count = 0;
        int candidates = 1;
        float from = 0, outTo = 0;
        float turn = 0;    // radians, where the spiral begins
        float radius = 0;  // the room one needs (a tree at scale 1)
    };
    Scatter trees, rocks, plants;
    // The level's ground: smooth noise of a few octaves over a square grid,
    // flattened in the clearings where the levels put the player, the animals
    // and the jeep's trail.
    struct Terrain {
        int samples = 2;     // per side
        float extent = 100;  // metres across
        int seed = 0;
        float navReach = 160;  // how far from the start animals find their way
        struct Octave {
            float wavelength = 100, height = 0;  // metres; height from the middle to a crest
            bool operator==(const Octave&) const = default;
        };
        std::vector<Octave> octaves;
        // Within radius the ground lies at level, keeping only keep of its
        // rise; across edge beyond it the hills come back. Applied in turn.
        struct Clearing {
            glm::vec2 at{0};
            float radius = 0, edge = 1, level = 0, keep = 0;
            bool operator==(const Clearing&) const = default;
        };
        std::vector<Clearing> clearings;
        bool operator==(const Terrain&) const = default;
    } terrain;
    struct Pond {
        glm::vec3 at{0};
        glm::vec2 size{1};   // along x and z before its turn
        float turn = 0;      // degrees about the vertical
        glm::vec2 shore{0};  // the stones' ellipse, along x and z
        int shoreStones = 0;
    } pond;
    struct Showcase {
        float gap = 1.5f;             // between one animal's snout and the next one's tail
        float orbitDistance = 16.0f;  // of the dragged view from the row's middle
        float circlingSpeed = 20.0f;  // degrees a second of the circling view
    } showcase;

    // Reads and checks the file; throws ContentError.
    static SceneryContent Load(const std::filesystem::path& file);
};
