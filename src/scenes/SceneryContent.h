#pragma once
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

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
    Scatter trees, rocks;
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
