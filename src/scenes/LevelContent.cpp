#include "scenes/LevelContent.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/core/NumberText.h"
#include "platform/core/PrintableText.h"
#include "platform/core/TextFile.h"
#include "scenes/SceneKit.h"
#include "state/Selection.h"

using nlohmann::json;

namespace {

constexpr std::size_t kLargestFileMiB = 16;

// The entry of the whole file, in messages.
constexpr const char* kTop = "(top)";

// Builds the document like json::parse and knows, at every step, the entry it
// is in ("sets.dino_jungle[0].time"), so that a syntax error or a number out
// of range is reported at its entry. A key given twice is refused: the table
// would silently use only one of them.
class EntryTrackingBuilder : public nlohmann::json_sax<json> {
  public:
    explicit EntryTrackingBuilder(const std::string& text) : text_(text) {}

    json root;
    std::string failedEntry;  // escaped
    std::string problem;

    bool null() override { return Add(nullptr); }
    bool boolean(bool v) override { return Add(v); }
    bool number_integer(number_integer_t v) override { return Add(v); }
    bool number_unsigned(number_unsigned_t v) override { return Add(v); }
    bool number_float(number_float_t v, const string_t&) override { return Add(v); }
    bool string(string_t& v) override { return Add(std::move(v)); }
    bool binary(binary_t& v) override { return Add(json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        Frame& top = frames_.back();
        if (top.node->contains(k)) {
            top.key = k;
            return Refuse("is given twice");
        }
        top.key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t byte, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        if (e.id == 406)  // a number beyond what a double holds
            return Refuse("the number " + EscapedPiece(token) + " is out of range");
        return Refuse("not valid JSON at " + Where(byte));
    }

  private:
    struct Frame {
        json* node;
        std::optional<std::string> key;  // the member being read, in an object
    };

    std::string Entry() const {
        std::string entry;
        for (const Frame& f : frames_) {
            if (f.node->is_array()) {
                // The element being read: the last one added while one is open.
                std::size_t index = f.node->size();
                if (&f != &frames_.back()) --index;
                entry += "[" + std::to_string(index) + "]";
            } else if (f.key) {
                entry += (entry.empty() ? "" : ".") + EscapedPiece(*f.key);
            }
        }
        if (entry.empty()) return kTop;
        // Deep nesting: the innermost entries say most, so the outer ones are cut.
        constexpr std::size_t kLongest = 200;
        if (entry.size() > kLongest) {
            std::size_t from = entry.find_first_of(".[", entry.size() - kLongest);
            if (from == std::string::npos) from = entry.size() - kLongest;
            if (entry[from] == '.') ++from;
            entry = "..." + entry.substr(from);
        }
        return entry;
    }
    // Line and column of the byte the parser stopped at (counted from 1).
    std::string Where(std::size_t byte) const {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i + 1 < byte && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }
    bool Refuse(std::string what) {
        if (problem.empty()) {
            failedEntry = Entry();
            problem = std::move(what);
        }
        return false;
    }
    json* Place(json value) {
        if (frames_.empty()) {
            root = std::move(value);
            return &root;
        }
        Frame& top = frames_.back();
        if (top.node->is_array()) {
            top.node->push_back(std::move(value));
            return &top.node->back();
        }
        return &((*top.node)[*top.key] = std::move(value));
    }
    // A value is complete: its parent moves on to the next member or element.
    void Completed() {
        if (!frames_.empty()) frames_.back().key.reset();
    }
    bool Add(json value) {
        Place(std::move(value));
        Completed();
        return true;
    }
    bool Open(json container) {
        frames_.push_back({Place(std::move(container)), std::nullopt});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        Completed();
        return true;
    }
    const std::string& text_;
    std::vector<Frame> frames_;
};

// Checks values of the document; every entry it is given is printable already
// (names from the file go through EscapedPiece).
class Reader {
  public:
    explicit Reader(const std::filesystem::path& file) : file_(EscapedText(file.string())) {}

    [[noreturn]] void Fail(const std::string& entry, const std::string& problem) const {
        throw ContentError(file_ + ": " + entry + ": " + problem);
    }
    const json& Member(const json& object, const std::string& entry, const std::string& key) const {
        if (!object.is_object()) Fail(entry.empty() ? kTop : entry, "must be an object");
        auto it = object.find(key);
        if (it == object.end())
            Fail((entry.empty() ? "" : entry + ".") + EscapedPiece(key), "is missing");
        return *it;
    }
    int Int(const json& value, const std::string& entry, int min, int max) const {
        const std::string range =
            "must be between " + std::to_string(min) + " and " + std::to_string(max);
        // A whole number too long for 64 bits is read as a float.
        if (value.is_number_float()) {
            const double d = value.get<double>();
            Fail(entry,
                 std::trunc(d) == d && (d < min || d > max) ? range : "must be a whole number");
        }
        if (!value.is_number_integer()) Fail(entry, "must be a whole number");
        // Read as signed, a number above 2^63 would wrap to a negative one.
        if (value.is_number_unsigned() &&
            value.get<unsigned long long>() > static_cast<unsigned long long>(max))
            Fail(entry, range);
        const auto v = value.get<long long>();
        if (v < min || v > max) Fail(entry, range);
        return static_cast<int>(v);
    }
    float Float(const json& value, const std::string& entry, float min, float max) const {
        if (!value.is_number()) Fail(entry, "must be a number");
        double v = value.get<double>();
        if (!std::isfinite(v) || v < min || v > max)
            Fail(entry, "must be between " + ShortestText(min) + " and " + ShortestText(max));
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
    std::string file_;
};

// The words of a text, in lower case: runs of ASCII letters, digits and inner
// hyphens ("t-rex"); anything else parts them.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    auto end = [&] {
        while (!word.empty() && word.back() == '-') word.pop_back();
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (const char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        if (std::isalnum(u) && u < 0x80)
            word += static_cast<char>(std::tolower(u));
        else if (ch == '-' && !word.empty())
            word += ch;
        else
            end();
    }
    end();
    return words;
}

// A number written as digits or as a word; nothing for any other word.
std::optional<long long> NumberOf(const std::string& word) {
    static constexpr std::array<const char*, 21> kWords = {
        "zero",     "one",     "two",     "three",     "four",     "five",     "six",
        "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
    for (size_t n = 0; n < kWords.size(); ++n)
        if (word == kWords[n]) return static_cast<long long>(n);
    if (word.empty() ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Beyond any count or time a level can have, however many digits follow.
    if (word.size() > 9) return 999999999LL;
    return std::stoll(word);
}

// "stag" and "stags" name the kind "Stag".
bool Names(const std::string& word, const std::string& kind) {
    std::string name;
    for (const char ch : kind)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return !name.empty() && (word == name || word == name + "s" || word == name + "es");
}

std::string Animals(int count) {
    return std::to_string(count) + (count == 1 ? " animal" : " animals");
}

}  // namespace

std::string LevelContent::Contradiction(const std::string& instruction, const Level& level,
                                        const std::string& levelName) const {
    const std::vector<std::string> words = Words(instruction);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (const auto number = NumberOf(word)) {
            const std::string next = i + 1 < words.size() ? words[i + 1] : "";
            const bool seconds = next == "second" || next == "seconds";
            const bool minutes = next == "minute" || next == "minutes";
            if (seconds || minutes) {
                const std::string said = "says \"" + word + " " + next + "\" but " + levelName;
                if (!level.timed) return said + " has no timer";
                if (static_cast<double>(*number) * (minutes ? 60 : 1) != level.time)
                    return said + " has " + ShortestText(level.time) + " seconds";
                ++i;
            } else if (*number != level.objective) {
                return "says \"" + word + "\" but " + levelName + " has " +
                       Animals(level.objective);
            }
            continue;
        }
        for (size_t k = 0; k < showcaseAnimals.size(); ++k)
            if (static_cast<int>(k) != level.animal && Names(word, showcaseAnimals[k])) {
                const bool known =
                    level.animal >= 0 && static_cast<size_t>(level.animal) < showcaseAnimals.size();
                return "says \"" + word + "\" but " + levelName + "'s animals are " +
                       (known ? EscapedPiece(showcaseAnimals[static_cast<size_t>(level.animal)])
                              : std::string("of no known kind"));
            }
    }
    return "";
}

std::filesystem::path AssetPath(const std::string& name) {
    return SceneKit::AssetsFolder() / name;
}

LevelContent LevelContent::Load(const std::filesystem::path& file) {
    Reader r(file);
    std::string source;
    if (auto problem = ReadTextFile(file, kLargestFileMiB, source)) r.Fail(kTop, *problem);
    EntryTrackingBuilder builder(source);
    if (!json::sax_parse(source, &builder)) r.Fail(builder.failedEntry, builder.problem);
    const json& root = builder.root;
    if (!root.is_object()) r.Fail(kTop, "must be an object");

    LevelContent c;
    auto text = [&](const json& v, const std::string& e) { return r.String(v, e); };
    c.showcaseAnimals = r.List<std::string>(root, "showcase_animals", 1, text);
    const json& kinds = r.Member(root, "", "species");
    for (const auto& name : c.showcaseAnimals) {
        std::string e = "species." + EscapedPiece(name);
        const json& k = r.Member(kinds, "species", name);
        Species sp;
        sp.hp = r.Int(r.Member(k, e, "hp"), e + ".hp", 1, 100000);
        sp.scale = r.Float(r.Member(k, e, "scale"), e + ".scale", 0.1f, 20);
        sp.attackRange = r.Float(r.Member(k, e, "attack_range"), e + ".attack_range", 0, 100);
        // How the animal meets the player; a kind without them only roams.
        if (k.contains("sight_range"))
            sp.sightRange = r.Float(k["sight_range"], e + ".sight_range", 0, 200);
        if (k.contains("flee_range"))
            sp.fleeRange = r.Float(k["flee_range"], e + ".flee_range", 0, 200);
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
    // Each step waits for one control of the HUD: zoom, fire, reload, in this order.
    if (c.tutorial.size() > kTutorialControls)
        r.Fail("tutorial", "has " + std::to_string(c.tutorial.size()) + " steps but the HUD has " +
                               std::to_string(kTutorialControls) +
                               " controls for them (zoom, fire, reload)");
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
            level.objective = r.Int(r.Member(l, e, "objective"), e + ".objective", 1, kMostAnimals);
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
    // The instruction panel shows the jungle entry's text in snow too: a snow
    // level needs a jungle level of its number, and each text must hold for
    // both levels of its number.
    for (int mode = Selection::kDeer; mode <= Selection::kSafari; ++mode) {
        const size_t jungleSet =
            static_cast<size_t>(*Selection::SetIndex(mode, Selection::kJungle));
        const size_t snowSet = static_cast<size_t>(*Selection::SetIndex(mode, Selection::kSnow));
        const auto& jungle = c.sets[jungleSet];
        const auto& snow = c.sets[snowSet];
        const std::string jungleName = std::string("sets.") + kSetNames[jungleSet];
        const std::string snowName = std::string("sets.") + kSetNames[snowSet];
        if (snow.size() > jungle.size())
            r.Fail(snowName, "has " + std::to_string(snow.size()) + " levels but " + jungleName +
                                 ", whose instructions the snow levels show, has " +
                                 std::to_string(jungle.size()));
        for (size_t i = 0; i < jungle.size(); ++i) {
            const std::string at = "[" + std::to_string(i) + "]";
            std::vector<std::pair<const Level*, std::string>> levels{{&jungle[i], jungleName + at}};
            if (i < snow.size()) levels.emplace_back(&snow[i], snowName + at);
            for (const auto& [entry, entryName] : levels)
                for (const auto& [level, levelName] : levels) {
                    const std::string problem = c.Contradiction(
                        entry->instruction, *level, level == entry ? "the level" : levelName);
                    if (!problem.empty()) r.Fail(entryName + ".instruction", problem);
                }
        }
    }
    // One weight list per mode serves both of its environments.
    const std::pair<const std::vector<int>*, const char*> weights[] = {
        {&c.weight, "weight"}, {&c.weight_new, "weight_new"}, {&c.weight_safari, "weight_safari"}};
    for (int mode = Selection::kDeer; mode <= Selection::kSafari; ++mode) {
        const auto& [list, key] = weights[mode];
        covers(
            list->size(),
            std::max(c.Set(mode, Selection::kJungle).size(), c.Set(mode, Selection::kSnow).size()),
            key);
    }
    return c;
}
