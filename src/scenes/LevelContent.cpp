#include "scenes/LevelContent.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "scenes/SceneKit.h"

using nlohmann::json;

namespace {

class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& entry, const std::string& problem) const {
        throw ContentError(file_ + ": " + entry + ": " + problem);
    }
    const json& Member(const json& object, const std::string& entry, const char* key) const {
        if (!object.is_object()) Fail(entry.empty() ? "(top)" : entry, "must be an object");
        auto it = object.find(key);
        if (it == object.end()) Fail((entry.empty() ? "" : entry + ".") + key, "is missing");
        return *it;
    }
    int Int(const json& value, const std::string& entry, int min, int max) const {
        if (!value.is_number_integer()) Fail(entry, "must be a whole number");
        auto v = value.get<long long>();
        if (v < min || v > max)
            Fail(entry, "must be between " + std::to_string(min) + " and " + std::to_string(max));
        return static_cast<int>(v);
    }
    float Float(const json& value, const std::string& entry, float min, float max) const {
        if (!value.is_number()) Fail(entry, "must be a number");
        double v = value.get<double>();
        if (!std::isfinite(v) || v < min || v > max)
            Fail(entry, "must be between " + Text(min) + " and " + Text(max));
        return static_cast<float>(v);
    }
    bool Bool(const json& value, const std::string& entry) const {
        if (!value.is_boolean()) Fail(entry, "must be true or false");
        return value.get<bool>();
    }
    std::string String(const json& value, const std::string& entry) const {
        if (!value.is_string()) Fail(entry, "must be a string");
        return value.get<std::string>();
    }
    const json& Array(const json& value, const std::string& entry, size_t minSize) const {
        if (!value.is_array()) Fail(entry, "must be a list");
        if (value.size() < minSize)
            Fail(entry, "must have at least " + std::to_string(minSize) + " entries");
        return value;
    }
    template <class T, class F>
    std::vector<T> List(const json& object, const char* key, size_t minSize, F&& each) const {
        const json& value = Array(Member(object, "", key), key, minSize);
        std::vector<T> out;
        for (size_t i = 0; i < value.size(); ++i)
            out.push_back(each(value[i], std::string(key) + "[" + std::to_string(i) + "]"));
        return out;
    }

  private:
    static std::string Text(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    std::string file_;
};

}  // namespace

std::filesystem::path AssetPath(const std::string& name) {
    return SceneKit::AssetsFolder() / name;
}

LevelContent LevelContent::Load(const std::filesystem::path& file) {
    Reader r(file.string());
    std::ifstream in(file);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    json root;
    try {
        root = json::parse(in);
    } catch (const json::parse_error& e) {
        throw ContentError(file.string() + ": not valid JSON (byte " + std::to_string(e.byte) +
                           ")");
    }
    if (!root.is_object()) r.Fail("(top)", "must be an object");

    LevelContent c;
    auto text = [&](const json& v, const std::string& e) { return r.String(v, e); };
    c.showcaseAnimals = r.List<std::string>(root, "showcase_animals", 1, text);
    const json& kinds = r.Member(root, "", "species");
    for (const auto& name : c.showcaseAnimals) {
        std::string e = "species." + name;
        const json& k = r.Member(kinds, "species", name.c_str());
        Species sp;
        sp.hp = r.Int(r.Member(k, e, "hp"), e + ".hp", 1, 100000);
        sp.scale = r.Float(r.Member(k, e, "scale"), e + ".scale", 0.1f, 20);
        sp.attackRange = r.Float(r.Member(k, e, "attack_range"), e + ".attack_range", 0, 100);
        c.species.push_back(sp);
    }
    c.delay = r.List<float>(root, "delay", 1, [&](const json& v, const std::string& e) {
        return r.Float(v, e, 0, 60);
    });
    auto kilos = [&](const json& v, const std::string& e) { return r.Int(v, e, 0, 1000000); };
    c.weight = r.List<int>(root, "weight", 1, kilos);
    c.weight_new = r.List<int>(root, "weight_new", 1, kilos);
    c.weight_safari = r.List<int>(root, "weight_safari", 1, kilos);
    c.tutorial = r.List<std::string>(root, "tutorial", 1, text);
    c.freeBullets = r.Int(r.Member(r.Member(root, "", "free_hunting"), "free_hunting", "bullets"),
                          "free_hunting.bullets", 0, 1000);

    const json& sets = r.Member(root, "", "sets");
    size_t longest = 0;
    for (size_t s = 0; s < kSetNames.size(); ++s) {
        std::string setEntry = std::string("sets.") + kSetNames[s];
        const json& levels = r.Array(r.Member(sets, "sets", kSetNames[s]), setEntry, 1);
        for (size_t i = 0; i < levels.size(); ++i) {
            std::string e = setEntry + "[" + std::to_string(i) + "]";
            const json& l = levels[i];
            Level level;
            level.objective = r.Int(r.Member(l, e, "objective"), e + ".objective", 1, 100);
            level.timed = r.Bool(r.Member(l, e, "timed"), e + ".timed");
            level.time = r.Float(r.Member(l, e, "time"), e + ".time", 1, 3600);
            level.animal = r.Int(r.Member(l, e, "animal"), e + ".animal", 0,
                                 static_cast<int>(c.showcaseAnimals.size()) - 1);
            level.instruction = r.String(r.Member(l, e, "instruction"), e + ".instruction");
            level.objectiveText = r.String(r.Member(l, e, "objective_text"), e + ".objective_text");
            level.cutsceneText = r.String(r.Member(l, e, "cutscene_text"), e + ".cutscene_text");
            c.sets[s].push_back(std::move(level));
        }
        longest = std::max(longest, levels.size());
    }
    // Per-level-number lists must cover every level that can be played.
    auto covers = [&](size_t have, size_t need, const char* key) {
        if (have < need)
            r.Fail(key, "has " + std::to_string(have) + " entries but a level table has " +
                            std::to_string(need) + " levels");
    };
    covers(c.delay.size(), longest, "delay");
    covers(c.weight.size(), std::max(c.sets[0].size(), c.sets[1].size()), "weight");
    covers(c.weight_new.size(), std::max(c.sets[2].size(), c.sets[3].size()), "weight_new");
    covers(c.weight_safari.size(), std::max(c.sets[4].size(), c.sets[5].size()), "weight_safari");
    return c;
}
