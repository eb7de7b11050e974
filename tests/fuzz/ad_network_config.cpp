// The simulated ad network's configuration (ads.json) from arbitrary bytes:
// refused with one line, or every behaviour it gives is one the network can
// play (a latency it can wait, a fill chance, an error text to fail with).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/sdk/AdNetworkConfig.h"

namespace {

void CheckBehaviour(const AdBehaviour& b, const std::string& where) {
    if (!std::isfinite(b.latency) || b.latency < 0) fuzz::Fault("latency", where);
    if (!(b.fillRate >= 0 && b.fillRate <= 1)) fuzz::Fault("fill rate", where);
    if (b.errors.empty()) fuzz::Fault("no error text to fail with", where);
    for (const auto& answer : b.sequence)
        if (answer.empty()) fuzz::Fault("an empty answer in a sequence", where);
    if (b.closeAfter && (!std::isfinite(*b.closeAfter) || *b.closeAfter < 0))
        fuzz::Fault("close_after", where);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto config = AdNetworkConfig::Parse(text, "ads.json", problem);
    if (!config) {
        fuzz::CheckMessage(problem);
        return 0;
    }
    if (!std::isfinite(config->initDelay) || config->initDelay < 0) fuzz::Fault("init delay");
    for (const auto& adapter : config->adapters)
        if (adapter.name.empty()) fuzz::Fault("an adapter without a name");
    CheckBehaviour(config->defaults, "default");
    for (const auto& [format, tiers] : config->formats)
        for (const auto& [tier, b] : tiers) CheckBehaviour(b, format + "." + tier);
    for (const auto& [id, b] : config->units) {
        CheckBehaviour(b, id);
        // A unit's own entry wins over its format's and the default.
        if (&config->For(AdFormat::Interstitial, id) != &b) fuzz::Fault("a unit not found", id);
    }
    for (const char* unit : {"ca-app-pub/high", "x/medium", "low", "/low", ""})
        for (auto format : {AdFormat::Interstitial, AdFormat::Rewarded,
                            AdFormat::RewardedInterstitial, AdFormat::Banner})
            CheckBehaviour(config->For(format, unit), unit);
    return 0;
}
