#pragma once
#include <string>

#include "ads/AdmobAdsManager.h"
#include "platform/core/GameObject.h"
#include "state/SceneNames.h"
#include "support/AdsMachine.h"
#include "support/SceneFixture.h"

// The game's real scenes on the ad tests' machine.
class AdsSceneFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        AdsMachine::Enter();
    }
    void TearDown() override {
        AdsMachine::Leave();
        SceneFixture::TearDown();
    }
    void Network(const std::string& json) { ASSERT_TRUE(AdsMachine::Network(json)); }
    // The start scene, with the manager it makes initialised and its start-up
    // requests answered.
    AdmobAdsManager* Launch() {
        world().LoadNow(Scenes::kStart);
        RunFor(2);
        return GameObject::FindObjectOfType<AdmobAdsManager>();
    }
};
