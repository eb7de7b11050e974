/*
 * Gives each test a reset world and a temporary folder of its own, and clears both afterwards.
 */
#include "support/WorldFixture.h"

#include <stdlib.h>

#include "platform/services/DataFolder.h"

std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // Replaces the Xs in the string itself, so pattern then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void WorldFixture::SetUp() {
    World::Reset();
    dataDir = MakeTempDir("hunt-test");
    DataFolder::Set(dataDir);
    Debug::StartCapture();
}

void WorldFixture::TearDown() {
    World::Reset();
    std::error_code ec;
    // With an error code, a failed removal does not throw.
    std::filesystem::remove_all(dataDir, ec);
}
