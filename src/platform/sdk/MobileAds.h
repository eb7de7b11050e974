#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/AdNetworkConfig.h"
#include "platform/sdk/MobileAdsTypes.h"

// The ads SDK stand-in's entry point: initialisation and the simulated network
// behind every ad object (AdInterstitial, AdRewarded, AdRewardedInterstitial,
// AdBannerView). Without a configuration every unit fills after a short latency.
class MobileAds {
  public:
    // The completion runs on the SDK's thread once the adapters have started
    // (the configuration's delay), with their statuses.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);

    static void Configure(AdNetworkConfig config);
    // The configuration the game runs with: FILE when given, else ads.json in
    // dataDir when there is one, else the defaults. False with a one-line problem
    // naming the file and the entry when the file cannot be used.
    static bool ConfigureFrom(const std::optional<std::filesystem::path>& file,
                              const std::filesystem::path& dataDir, std::string& problem);
    // The network's draws (fill rates, error texts) follow the game's seed.
    static void SetSeed(int seed);
    // Free-running on the wall clock, as on a device, instead of the frame clock
    // (see AdNetwork). Before the first request.
    static void UseWallClock(bool wall);
};
