#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/sdk/AppAnalyticsService.h"
#include "platform/sdk/GameAnalyticsService.h"
#include "platform/services/DataFolder.h"
#include "support/WorldFixture.h"

// The analytics services ready to send: the game service initialised with test
// keys, the app service collecting, their file in a private data folder and the
// debug lines captured.
class AnalyticsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticState::ResetAll();
        dataDir = MakeTempDir("hunt-analytics");
        DataFolder::Set(dataDir);
        GameAnalyticsService::Initialize("test-game-key", "test-secret-key");
        AppAnalyticsService::SetAnalyticsCollectionEnabled(true);
        Debug::StartCapture();
    }
    void TearDown() override {
        StaticState::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    std::filesystem::path dataDir;
};
