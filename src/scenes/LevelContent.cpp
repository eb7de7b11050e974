/*
 * Turns the designer's level tables into a LevelContent and refuses a file whose parts disagree.
 * Load reads the animal kinds first, since the species and each level's animal index depend on
 * them, and the six level tables last. Only then can it compare list lengths, snow tables with
 * jungle tables, and instruction texts with the levels that show them. Contradiction judges those
 * texts, splitting them with Words and testing the words with NumberOf and Names. A failed check
 * ends the load with ContentError, so no partly checked content is returned.
 */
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
#include "scenes/ContentReader.h"
#include "scenes/SceneKit.h"
#include "state/Selection.h"

using nlohmann::json;

namespace {

// The words of a text, in lower case: runs of ASCII letters, digits and inner
// hyphens ("t-rex"); anything else parts them.
std::vector<std::string> Words(const std::string& text) {
    // Gathers characters in word until one that cannot belong to it calls end, which stores the
    // word and starts afresh. "Hunt 3 T-Rex!" gives "hunt", "3" and "t-rex".
    std::vector<std::string> words;
    std::string word;
    // Trailing hyphens are dropped here and leading ones never get in, so the dash in "stags - 90"
    // yields no word. With nothing gathered, nothing is stored.
    auto end = [&] {
        while (!word.empty() && word.back() == '-') word.pop_back();
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (const char ch : text) {
        // The ctype functions need a non-negative value, and a plain char may be negative for
        // bytes beyond ASCII. The 0x80 test then rejects such bytes under any locale.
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
    // all_of is true for an empty range, so without the first test an empty word would reach
    // std::stoll, which throws.
    if (word.empty() ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Beyond any count or time a level can have, however many digits follow.
    if (word.size() > 9) return 999999999LL;
    return std::stoll(word);
}

// "stag" and "stags" name the kind "Stag".
bool Names(const std::string& word, const std::string& kind) {
    // Only the kind is lowered here, so word must already be in lower case, as Words leaves it.
    // The test for an empty name matters because an empty kind would otherwise match the bare word
    // "s".
    std::string name;
    for (const char ch : kind)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return !name.empty() && (word == name || word == name + "s" || word == name + "es");
}

std::string Animals(int count) {
    return std::to_string(count) + (count == 1 ? " animal" : " animals");
}

}  // namespace

// Walks the words in order and returns the first mismatch. A number is a time when a unit follows
// it and a count of animals otherwise, so even "one" in a plain phrase must equal the objective.
// Words that are neither numbers nor kinds are ignored.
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
                // level.time is in seconds, so "2 minutes" is compared as 2 * 60 = 120. The
                // comparison is exact, which is fine for whole seconds up to the loader's limit of
                // 3600; a level time of 90.5 matches no number a text can give.
                if (static_cast<double>(*number) * (minutes ? 60 : 1) != level.time)
                    return said + " has " + ShortestText(level.time) + " seconds";
                ++i;
            } else if (*number != level.objective) {
                return "says \"" + word + "\" but " + levelName + " has " +
                       Animals(level.objective);
            }
            continue;
        }
        // The level's own kind is skipped, so a text may name it. For a level of "Stag", "stags"
        // passes, but "bears" fails if "Bear" is listed too.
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
    const ContentReader r(file);
    const json& root = r.Root();

    LevelContent c;
    auto text = [&](const json& v, const std::string& e) { return r.String(v, e); };
    c.showcaseAnimals = r.List<std::string>(root, "showcase_animals", 1, text);
    const json& kinds = r.Member(root, "", "species");
    // One Species is pushed per name, so a level's animal index fits both lists. The lookup uses
    // the name as written; only the path for messages takes the escaped form.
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
    // s indexes both kSetNames and sets, so the names must stay in Selection::SetIndex order: the
    // checks further down find the tables through that function.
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
        // SetIndex gives an optional that is dereferenced at once, so each mode in this loop must
        // have a set in both environments.
        const size_t jungleSet =
            static_cast<size_t>(*Selection::SetIndex(mode, Selection::kJungle));
        const size_t snowSet = static_cast<size_t>(*Selection::SetIndex(mode, Selection::kSnow));
        const auto& jungle = c.sets[jungleSet];
        const auto& snow = c.sets[snowSet];
        const std::string jungleName = std::string("sets.") + kSetNames[jungleSet];
        const std::string snowName = std::string("sets.") + kSetNames[snowSet];
        // Once this holds, walking the jungle table below also reaches each snow level.
        if (snow.size() > jungle.size())
            r.Fail(snowName, "has " + std::to_string(snow.size()) + " levels but " + jungleName +
                                 ", whose instructions the snow levels show, has " +
                                 std::to_string(jungle.size()));
        for (size_t i = 0; i < jungle.size(); ++i) {
            const std::string at = "[" + std::to_string(i) + "]";
            std::vector<std::pair<const Level*, std::string>> levels{{&jungle[i], jungleName + at}};
            if (i < snow.size()) levels.emplace_back(&snow[i], snowName + at);
            // Both texts are held against both levels. If the first deer levels say "three" and
            // jungle has 3 animals but snow 4, the jungle text fails with: says "three" but
            // sets.deer_snow[0] has 4 animals.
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
        // weights is indexed by the mode number, so its rows must stay in the order deer,
        // dinosaur, safari.
        const auto& [list, key] = weights[mode];
        covers(
            list->size(),
            std::max(c.Set(mode, Selection::kJungle).size(), c.Set(mode, Selection::kSnow).size()),
            key);
    }
    return c;
}
