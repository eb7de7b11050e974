/*
 * Reads the scenery file into a SceneryContent, holding each number to a range. The local helpers
 * in Load share one reader and build the entry's path from its key, so messages and lookups cannot
 * drift apart. No key is optional: the defaults in the struct do not stand in for one left out.
 * Nothing is placed here; the result only describes where things may stand.
 */
#include "scenes/SceneryContent.h"

#include "scenes/ContentReader.h"

using nlohmann::json;

namespace {

// The ground is 4000 m across; scenery beyond this is never seen.
constexpr float kFarthest = 1000.0f;

}  // namespace

SceneryContent SceneryContent::Load(const std::filesystem::path& file) {
    const ContentReader r(file);
    const json& root = r.Root();
    SceneryContent c;
    auto number = [&](const json& object, const std::string& entry, const char* key, float min,
                      float max) {
        return r.Float(r.Member(object, entry, key), entry + "." + key, min, max);
    };
    // A fixed-length list of numbers: a point or a size.
    auto numbers = [&](const json& object, const std::string& entry, const char* key, size_t n,
                       float min, float max, const char* what) {
        // Gives paths such as "pond.at[2]" for the third number of the pond's place.
        const std::string e = entry + "." + key;
        const json& list = r.ArrayOf(r.Member(object, entry, key), e, n, what);
        // The length n is asked of ArrayOf before any indexing, which lets the callers below use
        // fixed indexes on the result.
        std::vector<float> out;
        for (size_t i = 0; i < n; ++i)
            out.push_back(r.Float(list[i], e + "[" + std::to_string(i) + "]", min, max));
        return out;
    };

    auto scatter = [&](const char* key) {
        const json& s = r.Member(root, "", key);
        const std::string e = key;
        Scatter out;
        // A count of 0 is allowed and asks for none of the kind, while there must be at least one
        // candidate.
        out.count = r.Int(r.Member(s, e, "count"), e + ".count", 0, 1000);
        out.candidates = r.Int(r.Member(s, e, "candidates"), e + ".candidates", 1, 10000);
        out.from = number(s, e, "from", 0, kFarthest);
        out.outTo = number(s, e, "out_to", 0, kFarthest);
        // Equal distances pass, which leaves a ring in place of a band.
        if (out.outTo < out.from) r.Fail(e + ".out_to", "must not be less than from");
        out.turn = number(s, e, "turn", -360, 360);
        out.radius = number(s, e, "radius", 0, 50);
        return out;
    };
    c.trees = scatter("trees");
    c.rocks = scatter("rocks");

    const json& p = r.Member(root, "", "pond");
    const auto at = numbers(p, "pond", "at", 3, -kFarthest, kFarthest, "x, y and z");
    c.pond.at = {at[0], at[1], at[2]};
    // The pond must have some extent along both axes, unlike the shore's ellipse below, which may
    // be 0.
    const auto size = numbers(p, "pond", "size", 2, 0.1f, kFarthest, "along x and z");
    c.pond.size = {size[0], size[1]};
    c.pond.turn = number(p, "pond", "turn", -360, 360);
    const auto shore = numbers(p, "pond", "shore", 2, 0, kFarthest, "along x and z");
    c.pond.shore = {shore[0], shore[1]};
    c.pond.shoreStones = r.Int(r.Member(p, "pond", "shore_stones"), "pond.shore_stones", 0, 100);

    const json& s = r.Member(root, "", "showcase");
    c.showcase.gap = number(s, "showcase", "gap", 0, 20);
    c.showcase.orbitDistance = number(s, "showcase", "orbit_distance", 1, 200);
    // The sign gives the direction of circling, and 0 keeps the view still.
    c.showcase.circlingSpeed = number(s, "showcase", "circling_speed", -360, 360);
    return c;
}
