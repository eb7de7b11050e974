/*
 * Turns the ad network's JSON text into an AdNetworkConfig and finds the behaviour that applies to
 * a unit. Load reads the file, hands the text to Parse and escapes the texts meant for the log.
 * Parse works in two passes: the first reads the initialisation and the default, the second builds
 * formats and units on top of that finished default. Helpers report a wrong entry by throwing Bad,
 * which Parse catches and turns into the one-line problem, so a config is returned whole or not at
 * all. For relies on this merging and picks a single entry.
 */
#include "platform/sdk/AdNetworkConfig.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/PrintableText.h"
#include "platform/core/TextFile.h"

namespace {

using nlohmann::json;

// Thrown by the helpers and by Parse for a refused entry: entry is its path in the file, such as
// "units.x.latency", and what completes the sentence after it. Parse catches it, so it does not
// reach callers.
struct Bad {
    std::string entry, what;
};

// Both ends are accepted: 0 answers without delay and 86400 passes, while -1 or 86401 is refused
// rather than clamped. The type is tested first because get<double>() throws on a value such as a
// text.
double Seconds(const json& v, const std::string& entry) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
        v.get<double>() > 86400)
        throw Bad{entry, "must be a number of seconds from 0 to 86400"};
    return v.get<double>();
}

// An empty list is refused because NextAnswer takes the last index of a sequence and a remainder
// by the number of errors. For "errors": ["No fill.", ""] the reported entry ends in "errors[1]".
std::vector<std::string> Texts(const json& v, const std::string& entry) {
    if (!v.is_array() || v.empty()) throw Bad{entry, "must be a list of one or more texts"};
    std::vector<std::string> out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string() || v[i].get<std::string>().empty())
            throw Bad{entry + "[" + std::to_string(i) + "]", "must be a text that is not empty"};
        out.push_back(v[i].get<std::string>());
    }
    return out;
}

// Starts from a copy of base and overwrites just the settings present in v. With a default latency
// of 0.5, a unit giving only "close_after": 3 keeps the 0.5. A key not listed here is refused, so
// a misspelt setting cannot pass unnoticed.
AdBehaviour Behaviour(const json& v, const std::string& entry, const AdBehaviour& base) {
    if (!v.is_object()) throw Bad{entry, "must be an object"};
    AdBehaviour b = base;
    bool sequence = false, rate = false;
    for (auto& [key, value] : v.items()) {
        std::string at = entry + "." + key;
        if (key == "latency") {
            b.latency = Seconds(value, at);
        } else if (key == "sequence") {
            b.sequence = Texts(value, at);
            sequence = true;
        } else if (key == "fill_rate") {
            if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= 1))
                throw Bad{at, "must be a number from 0 to 1"};
            b.fillRate = value.get<double>();
            // A sequence inherited from the default would win over the rate in NextAnswer, so it
            // has to go for the rate to have effect.
            b.sequence.clear();
            rate = true;
        } else if (key == "errors") {
            b.errors = Texts(value, at);
        } else if (key == "close_after") {
            b.closeAfter = Seconds(value, at);
        } else if (key == "watch_to_end") {
            if (!value.is_boolean()) throw Bad{at, "must be true or false"};
            b.watchToEnd = value.get<bool>();
        } else if (key == "reward_after_close") {
            if (!value.is_boolean()) throw Bad{at, "must be true or false"};
            b.rewardAfterClose = value.get<bool>();
        } else {
            throw Bad{at,
                      "is not a setting of a unit (latency, sequence, fill_rate, errors, "
                      "close_after, watch_to_end, reward_after_close)"};
        }
    }
    // Checked after the loop, since the two keys may come in either order. The flags cover this
    // object's own keys only: a sequence here over a fill_rate in the default is allowed.
    if (sequence && rate) throw Bad{entry, "gives both a sequence and a fill_rate"};
    return b;
}

// Compares against AdFormatName, the same names For uses as keys, so an accepted format entry can
// be found again.
bool KnownFormat(const std::string& name) {
    for (auto f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                   AdFormat::Banner})
        if (name == AdFormatName(f)) return true;
    return false;
}

// Gives "high" for "game/inter/high". An id without a slash gives an empty tier, which matches no
// entry because Parse accepts just high, medium and low.
std::string TierOf(const std::string& unitId) {
    auto slash = unitId.rfind('/');
    return slash == std::string::npos ? std::string() : unitId.substr(slash + 1);
}

}  // namespace

// These names are the keys under "formats" in the file as well; changing one changes what Parse
// accepts.
const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded_interstitial";
        case AdFormat::Banner:
            return "banner";
    }
    return "?";
}

// Nothing is merged here: a unit's entry hides that of its format and tier completely, as each was
// already built on the default. The result refers into this config and is valid only while the
// config is neither replaced nor destroyed.
const AdBehaviour& AdNetworkConfig::For(AdFormat format, const std::string& unitId) const {
    if (auto u = units.find(unitId); u != units.end()) return u->second;
    if (auto f = formats.find(AdFormatName(format)); f != formats.end())
        if (auto t = f->second.find(TierOf(unitId)); t != f->second.end()) return t->second;
    return defaults;
}

std::optional<AdNetworkConfig> AdNetworkConfig::Parse(const std::string& text,
                                                      const std::string& file,
                                                      std::string& problem) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        // A syntax error or a number beyond a double (out_of_range). The parser
        // quotes the bytes it stopped at, which may be any bytes.
        problem = EscapedText(file) + ": not valid JSON (" + EscapedText(e.what()) + ")";
        return std::nullopt;
    }
    AdNetworkConfig config;
    try {
        if (!root.is_object()) throw Bad{"(top)", "must be an object"};
        for (auto& [key, value] : root.items()) {
            if (key == "initialization") {
                if (!value.is_object()) throw Bad{key, "must be an object"};
                for (auto& [k, v] : value.items()) {
                    std::string at = key + "." + k;
                    if (k == "delay") {
                        config.initDelay = Seconds(v, at);
                    } else if (k == "adapters") {
                        if (!v.is_array()) throw Bad{at, "must be a list"};
                        // A given list replaces the built-in adapter instead of adding to it; an
                        // empty list leaves none.
                        config.adapters.clear();
                        for (size_t i = 0; i < v.size(); ++i) {
                            std::string ai = at + "[" + std::to_string(i) + "]";
                            const json& a = v[i];
                            if (!a.is_object()) throw Bad{ai, "must be an object"};
                            Adapter adapter;
                            for (auto& [ak, av] : a.items()) {
                                // Key and type are tested together, so a known key with the wrong
                                // type, or an empty name, ends in the same refusal as an unknown
                                // key.
                                if (ak == "name" && av.is_string() &&
                                    !av.get<std::string>().empty())
                                    adapter.name = av.get<std::string>();
                                else if (ak == "ready" && av.is_boolean())
                                    adapter.state = av.get<bool>() ? AdapterState::Ready
                                                                   : AdapterState::NotReady;
                                else if (ak == "description" && av.is_string())
                                    adapter.description = av.get<std::string>();
                                else
                                    throw Bad{ai + "." + ak,
                                              "must be name (a text), ready (true or false) or "
                                              "description (a text)"};
                            }
                            // Catches an adapter object that leaves the name out; an empty name
                            // was refused above.
                            if (adapter.name.empty()) throw Bad{ai, "has no name"};
                            config.adapters.push_back(adapter);
                        }
                    } else {
                        throw Bad{at, "is not a setting of the initialisation (delay, adapters)"};
                    }
                }
            } else if (key == "default") {
                config.defaults = Behaviour(value, key, config.defaults);
            } else if (key == "formats" || key == "units") {
                // Only the shape is checked in this pass. The entries are read below, when
                // config.defaults is final.
                if (!value.is_object()) throw Bad{key, "must be an object"};
            } else {
                throw Bad{key,
                          "is not a section of the ad network (initialization, default, "
                          "formats, units)"};
            }
        }
        // Formats and units start from the default, wherever it stands in the file.
        if (auto f = root.find("formats"); f != root.end()) {
            for (auto& [format, tiers] : f->items()) {
                std::string at = "formats." + format;
                if (!KnownFormat(format))
                    throw Bad{at,
                              "is not a format (interstitial, rewarded, "
                              "rewarded_interstitial, banner)"};
                if (!tiers.is_object()) throw Bad{at, "must be an object of tiers"};
                for (auto& [tier, b] : tiers.items()) {
                    // For looks tiers up by exact text, so any other spelling would be an entry
                    // that is never used.
                    if (tier != "high" && tier != "medium" && tier != "low")
                        throw Bad{at + "." + tier, "is not a tier (high, medium, low)"};
                    config.formats[format][tier] = Behaviour(b, at + "." + tier, config.defaults);
                }
            }
        }
        // Unit ids are free text and are matched whole, so there is no list to check them against.
        if (auto u = root.find("units"); u != root.end())
            for (auto& [id, b] : u->items())
                config.units[id] = Behaviour(b, "units." + id, config.defaults);
    } catch (const Bad& bad) {
        // The entry path can hold keys straight from the file and is escaped; what is fixed text
        // from this code.
        problem = EscapedText(file) + ": " + EscapedText(bad.entry) + " " + bad.what;
        return std::nullopt;
    }
    return config;
}

namespace {

constexpr std::size_t kLargestConfigMiB = 1;  // hundreds of units fit in a few KiB

// The network's error texts and the adapters' names and descriptions go into
// the debug log as they are, so a line break or an escape sequence in the file
// would forge log lines or reach the terminal.
void EscapeLoggedTexts(AdBehaviour& b) {
    for (auto& entry : b.sequence) entry = EscapedText(entry);
    for (auto& error : b.errors) error = EscapedText(error);
}

// Covers the default and each format and unit entry, because each holds its own copy of the texts.
// The unit ids stay as read, since For compares them with the requested id.
void EscapeLoggedTexts(AdNetworkConfig& config) {
    for (auto& adapter : config.adapters) {
        adapter.name = EscapedText(adapter.name);
        adapter.description = EscapedText(adapter.description);
    }
    EscapeLoggedTexts(config.defaults);
    for (auto& [format, tiers] : config.formats)
        for (auto& [tier, b] : tiers) EscapeLoggedTexts(b);
    for (auto& [unit, b] : config.units) EscapeLoggedTexts(b);
}

}  // namespace

// Reads at most the size limit above, then parses. Escaping happens here and not in Parse, so a
// config taken from Parse directly still has its texts as written. On failure problem holds the
// reason and the result is empty.
std::optional<AdNetworkConfig> AdNetworkConfig::Load(const std::filesystem::path& file,
                                                     std::string& problem) {
    std::string text;
    if (auto refused = ReadTextFile(file, kLargestConfigMiB, text)) {
        problem = EscapedText(file.string()) + " " + *refused;
        return std::nullopt;
    }
    // The file name goes in unescaped because Parse escapes it when it builds the problem.
    auto config = Parse(text, file.string(), problem);
    if (config) EscapeLoggedTexts(*config);
    return config;
}
