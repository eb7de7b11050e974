#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/PrintableText.h"
#include "support/Process.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;

// Distinctive, so that no stretch of eight of their characters turns up by chance.
const std::string kGameKey = "gk0Zq81vTfLw3xPmC0Ra7sYdQ4";
const std::string kSecretKey = "sk9Hj4nQ2bWe9uKc6ToXr5LmV1";
constexpr std::size_t kStretch = 8;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where a stretch of a key appears in text, as "where: key[i..]", or "".
std::string Leak(const std::string& where, const std::string& text) {
    for (const auto* key : {&kGameKey, &kSecretKey})
        for (std::size_t i = 0; i + kStretch <= key->size(); ++i)
            if (text.find(key->substr(i, kStretch)) != std::string::npos)
                return where + ": " + key->substr(i, kStretch) + " (from " +
                       (key == &kGameKey ? "the game key" : "the secret key") + ")";
    return "";
}

class Secrets : public ::testing::Test {
  protected:
    void SetUp() override { dir = MakeTempDir("hunt-secrets") / "data"; }
    void TearDown() override {
        unsetenv("HUNT_GA_GAME_KEY");
        unsetenv("HUNT_GA_SECRET_KEY");
        std::error_code ec;
        fs::remove_all(dir.parent_path(), ec);
    }

    void WriteSettings(const std::string& text) {
        fs::create_directories(dir);
        std::ofstream(dir / "settings.json", std::ios::binary) << text;
    }

    // A new player from start-up through the menus into a level, won, and home.
    ProcessResult PlaySession() {
        return RunHuntBinary(
            {"--headless", "--data-dir", dir.string(), "--script",
             std::string(HUNT_SOURCE_DIR) + "/tests/scenarios/frontend_first_level.hunt",
             "--seconds", "2"});
    }

    // Every leak in the run's output and in every file it left in the data
    // folder except settings.json, which is where the operator put the keys.
    std::vector<std::string> Leaks(const ProcessResult& run) {
        std::vector<std::string> leaks;
        for (auto [where, text] : {std::pair{"stdout", &run.out}, std::pair{"stderr", &run.err}})
            if (auto leak = Leak(where, *text); !leak.empty()) leaks.push_back(leak);
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path() == dir / "settings.json") continue;
            const auto name = fs::relative(entry.path(), dir).string();
            if (auto leak = Leak(name, Slurp(entry.path())); !leak.empty()) leaks.push_back(leak);
            if (auto leak = Leak("file name " + name, name); !leak.empty()) leaks.push_back(leak);
        }
        return leaks;
    }

    fs::path dir;
};

// The keys must really be in use, or the search proves nothing.
void ExpectAnalyticsRan(const fs::path& dir) {
    EXPECT_NE(Slurp(dir / "debug.log").find("Game analytics: initialised"), std::string::npos);
    EXPECT_NE(Slurp(dir / "analytics.jsonl").find(R"("service":"game")"), std::string::npos);
}

TEST_F(Secrets, KeysFromTheEnvironmentReachNoOutputAndNoFile) {
    setenv("HUNT_GA_GAME_KEY", kGameKey.c_str(), 1);
    setenv("HUNT_GA_SECRET_KEY", kSecretKey.c_str(), 1);
    auto run = PlaySession();
    ASSERT_EQ(run.code, 0) << run.err;
    ExpectAnalyticsRan(dir);
    EXPECT_EQ(Leaks(run), std::vector<std::string>{});
}

TEST_F(Secrets, KeysFromTheSettingsFileReachNoOutputAndNoFile) {
    WriteSettings(R"({"game_analytics": {"game_key": ")" + kGameKey + R"(", "secret_key": ")" +
                  kSecretKey + "\"}}");
    auto run = PlaySession();
    ASSERT_EQ(run.code, 0) << run.err;
    ExpectAnalyticsRan(dir);
    EXPECT_EQ(Leaks(run), std::vector<std::string>{});
}

// A settings file that cannot be used is reported in one line, which says
// where it went wrong without quoting what it read there.
TEST_F(Secrets, ABadSettingsFileIsReportedWithoutItsKeys) {
    const std::string g = "\"" + kGameKey + "\"", s = "\"" + kSecretKey + "\"";
    const std::vector<std::string> files = {
        R"({"game_analytics": {"game_key": )" + g + R"(, "secret_key": )" + s,
        R"({"game_analytics": {"game_key": )" + g + R"( "secret_key": )" + s + "}}",
        R"({"game_analytics": {"game_key": ")" + kGameKey + "\xff\", \"secret_key\": " + s + "}}",
        R"({"game_analytics": {"game_key": ")" + kGameKey + "\n\", \"secret_key\": " + s + "}}",
        R"({"game_analytics": {"game_key": [)" + g + R"(], "secret_key": )" + s + "}}",
        R"({"game_analytics": {"game_key": )" + g + R"(, "secret_key": {"v": )" + s + "}}}",
        R"({"game_analytics": )" + g + s + "}",
        "[" + g + ", " + s + "]",
    };
    for (const auto& text : files) {
        WriteSettings(text);
        auto run = RunHuntBinary({"--headless", "--data-dir", dir.string(), "--seconds", "1"});
        EXPECT_EQ(run.code, 0) << EscapedText(text) << ": " << run.err;
        EXPECT_NE(run.err.find("Game analytics: ignoring"), std::string::npos)
            << EscapedText(text) << ": " << run.err;
        EXPECT_EQ(Leaks(run), std::vector<std::string>{}) << EscapedText(text);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

}  // namespace
