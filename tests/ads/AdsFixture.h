#pragma once
#include <stdlib.h>

#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/SystemInfo.h"
#include "scenes/SceneKit.h"
#include "support/WorldFixture.h"

// The ad manager on an object of its own with our sample test ids and
// analytics keys, on a machine that is online and has 2 GB.
class AdsFixture : public WorldFixture {
  protected:
    using Strings = std::vector<std::string>;

    void SetUp() override {
        WorldFixture::SetUp();
        setenv("HUNT_GA_GAME_KEY", "test-game-key", 1);
        setenv("HUNT_GA_SECRET_KEY", "test-secret-key", 1);
        Application::reachabilityOverride = NetworkReachability::ReachableViaLocalAreaNetwork;
        SystemInfo::SetSystemMemorySize(2048);
    }
    void TearDown() override {
        unsetenv("HUNT_GA_GAME_KEY");
        unsetenv("HUNT_GA_SECRET_KEY");
        WorldFixture::TearDown();
    }
    void Network(const std::string& json) {
        std::string problem;
        auto config = AdNetworkConfig::Parse(json, "ads.json", problem);
        ASSERT_TRUE(config) << problem;
        MobileAds::Configure(*config);
    }
    AdmobAdsManager* Create() {
        world().BeginBuild();
        manager = SceneKit::Node("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
        manager->enableTestAds = true;
        manager->TestAdmob_ID = AdmobAdsManager::SampleIds("test");
        manager->AndroidAdmob_ID = AdmobAdsManager::SampleIds("production");
        world().EndBuild();
        return manager;
    }
    // Created, started, initialised and its start-up requests answered; the log
    // starts empty.
    void Ready() {
        Create();
        RunFor(1);
        Debug::ClearCaptured();
    }

    AdmobAdsManager* manager = nullptr;
};
