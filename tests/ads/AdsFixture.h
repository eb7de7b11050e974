#pragma once
#include <stdlib.h>

#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/SystemInfo.h"
#include "scenes/SceneKit.h"
#include "support/AdsMachine.h"
#include "support/WorldFixture.h"

// The ad manager on an object of its own with our sample test ids and
// analytics keys, on a machine that is online and has 2 GB.
class AdsFixture : public WorldFixture {
  protected:
    using Strings = std::vector<std::string>;

    void SetUp() override {
        WorldFixture::SetUp();
        AdsMachine::Enter();
    }
    void TearDown() override {
        AdsMachine::Leave();
        WorldFixture::TearDown();
    }
    void Network(const std::string& json) { ASSERT_TRUE(AdsMachine::Network(json)); }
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
