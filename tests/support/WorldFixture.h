#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/World.h"

// A fresh world for every test: class-wide state reset, debug lines captured,
// a private data folder, fixed 1/60 s frames.
class WorldFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    World& world() { return World::Get(); }
    void Step(int frames = 1) { World::Get().RunFrames(frames); }
    void RunFor(double seconds) { World::Get().RunFor(seconds); }
    std::vector<std::string> Lines() const { return Debug::Captured(); }

    std::filesystem::path dataDir;
};

// A fresh empty folder under the test temp dir, removed by the caller.
std::filesystem::path MakeTempDir(const std::string& prefix);
