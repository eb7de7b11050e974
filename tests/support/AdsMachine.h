#pragma once
#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

#include "ads/AdmobAdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/sdk/AdNetworkConfig.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/SystemInfo.h"
#include "scenes/StartScene.h"

// The machine the ad tests run on: analytics keys set, online, 2 GB unless
// told otherwise, and the simulated network from a JSON text.
namespace AdsMachine {

inline void Enter(int memoryMb = 2048) {
    setenv("HUNT_GA_GAME_KEY", "test-game-key", 1);
    setenv("HUNT_GA_SECRET_KEY", "test-secret-key", 1);
    Application::reachabilityOverride = NetworkReachability::ReachableViaLocalAreaNetwork;
    SystemInfo::SetSystemMemorySize(memoryMb);
}

inline void Leave() {
    unsetenv("HUNT_GA_GAME_KEY");
    unsetenv("HUNT_GA_SECRET_KEY");
}

// Fails the test (from the caller's ASSERT) when the text is no network.
inline ::testing::AssertionResult Network(const std::string& json) {
    std::string problem;
    auto config = AdNetworkConfig::Parse(json, "ads.json", problem);
    if (!config) return ::testing::AssertionFailure() << problem;
    MobileAds::Configure(*config);
    return ::testing::AssertionSuccess();
}

// The ad manager as the start scene adds it (our sample unit ids), built on its
// own; it starts with the next frame.
inline AdmobAdsManager* AddManager() {
    World::Get().BeginBuild();
    AddAdManager();
    World::Get().EndBuild();
    return GameObject::FindObjectOfType<AdmobAdsManager>(true);
}

}  // namespace AdsMachine
