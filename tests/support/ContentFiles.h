#pragma once
// A copy of the shipped assets folder the game reads instead, so a test can
// change one value of a content file and see the game follow it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "scenes/ContentError.h"
#include "scenes/SceneKit.h"
#include "support/Process.h"
#include "support/SceneFixture.h"
#include "support/WorldFixture.h"

using Damage = std::function<void(nlohmann::json&)>;

class ContentFiles : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        shipped = SceneKit::AssetsFolder();
        assets = MakeTempDir("hunt-content-files");
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            std::filesystem::copy(entry.path(), assets / entry.path().filename());
        setenv("HUNT_ASSETS_DIR", assets.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("HUNT_ASSETS_DIR");
        std::filesystem::remove_all(assets);
        SceneFixture::TearDown();
    }
    nlohmann::json Shipped(const std::string& name) {
        return nlohmann::json::parse(std::ifstream(shipped / name));
    }
    void Write(const std::string& name, const Damage& change) {
        nlohmann::json copy = Shipped(name);
        change(copy);
        std::ofstream(assets / name) << copy.dump();
    }
    // The message of loading the shipped file with one change made to it,
    // without the file name in front; "" when it loads.
    template <class Content>
    std::string ErrorOf(const std::string& name, const Damage& change) {
        Write(name, change);
        const std::filesystem::path file = assets / name;
        try {
            Content::Load(file);
        } catch (const ContentError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
            return message.substr(file.string().size() + 2);
        }
        return "";
    }

    std::filesystem::path shipped, assets;
};
