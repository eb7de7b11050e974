#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/MobileAdsTypes.h"

// How the simulated network answers the requests of one unit.
struct AdBehaviour {
    double latency = 0.25;  // seconds from a request to its answer
    // Answers in order, "fill" or a failure's error text; the last one repeats.
    std::vector<std::string> sequence;
    // Without a sequence: the chance of a fill, failures naming one of errors.
    double fillRate = 1.0;
    std::vector<std::string> errors{"No fill."};
    // The simulated viewer: closes a full-screen ad this long after it opens
    // (never when absent), having watched it to the end when watchToEnd.
    std::optional<double> closeAfter;
    bool watchToEnd = false;
    // The network reports an earned reward after the close instead of before it,
    // as some networks do.
    bool rewardAfterClose = false;
};

// The simulated ad network, as ads.json gives it:
//   {"initialization": {"delay": 0.1,
//                       "adapters": [{"name": "MobileAds", "ready": true, "description":
//                       "Ready"}]},
//    "default": BEHAVIOUR,
//    "formats": {"interstitial": {"high": BEHAVIOUR, "medium": ..., "low": ...}, ...},
//    "units": {"UNIT ID": BEHAVIOUR}}
// BEHAVIOUR: {"latency": S, "sequence": ["No fill.", "fill"] | "fill_rate": 0.8,
//             "errors": ["No fill."], "close_after": S, "watch_to_end": true,
//             "reward_after_close": true}
// A unit's behaviour is its own entry, else that of its format and tier, else
// the default. The tier is the last "/" part of the unit id ("…/high", "…/medium",
// "…/low"), as our sample ids are named. Formats: interstitial, rewarded,
// rewarded_interstitial, banner.
struct AdNetworkConfig {
    struct Adapter {
        std::string name;
        AdapterState state = AdapterState::Ready;
        std::string description;
    };
    double initDelay = 0.1;
    std::vector<Adapter> adapters{{"MobileAds", AdapterState::Ready, "Ready"}};
    AdBehaviour defaults;
    std::map<std::string, std::map<std::string, AdBehaviour>> formats;
    std::map<std::string, AdBehaviour> units;

    const AdBehaviour& For(AdFormat format, const std::string& unitId) const;

    // Null on a bad file; problem is then one line naming the file and the entry.
    static std::optional<AdNetworkConfig> Parse(const std::string& text, const std::string& file,
                                                std::string& problem);
    static std::optional<AdNetworkConfig> Load(const std::filesystem::path& file,
                                               std::string& problem);
};
