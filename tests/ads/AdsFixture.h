#pragma once
#include <stdlib.h>

#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/SystemInfo.h"
#include "support/AdsMachine.h"
#include "support/WorldFixture.h"

// The ad manager as the start scene adds it, on an object of its own, with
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
        manager = AdsMachine::AddManager();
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
