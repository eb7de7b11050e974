/*
 * Forwards the ads entry points to the shared AdNetwork, which holds the configuration, seed and
 * clock and runs the delayed completion.
 */
#include "platform/sdk/MobileAds.h"

#include "platform/sdk/AdNetwork.h"

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    AdNetwork& network = AdNetwork::Get();
    InitializationStatus status;
    double delay;
    {
        // Statuses and delay are copied under one lock, so both come from the same configuration;
        // a later Configure leaves the pending completion's statuses unchanged.
        std::lock_guard lock(network.StateMutex());
        for (const auto& adapter : network.config().adapters)
            status.adapters[adapter.name] = {adapter.state, adapter.description};
        delay = network.config().initDelay;
    }
    network.Schedule(delay, [status = std::move(status), onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(status);
    });
}

void MobileAds::Configure(AdNetworkConfig config) {
    AdNetwork::Get().Configure(std::move(config));
}

bool MobileAds::ConfigureFrom(const std::optional<std::filesystem::path>& file,
                              const std::filesystem::path& dataDir, std::string& problem) {
    std::filesystem::path path;
    if (file) {
        path = *file;
    } else {
        path = dataDir / "ads.json";
        std::error_code ec;
        // An error from exists counts as absent, so the defaults apply; a file passed explicitly
        // skips this check and goes straight to Load.
        if (!std::filesystem::exists(path, ec)) {
            Configure({});
            return true;
        }
    }
    auto config = AdNetworkConfig::Load(path, problem);
    if (!config) return false;
    Configure(std::move(*config));
    return true;
}

void MobileAds::SetSeed(int seed) {
    // Going through uint32_t avoids sign extension: -1 becomes 4294967295, not
    // 18446744073709551615.
    AdNetwork::Get().SetSeed(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
}

void MobileAds::UseWallClock(bool wall) {
    AdNetwork::Get().SetClock(wall ? AdNetwork::Clock::Wall : AdNetwork::Clock::Frames);
}
