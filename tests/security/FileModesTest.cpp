#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/services/DataFolder.h"
#include "support/Process.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;

std::string Octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// The game run with no umask at all, so that only the modes it asks for count.
class FileModes : public ::testing::Test {
  protected:
    void SetUp() override {
        top = MakeTempDir("hunt-modes");
        saved = ::umask(0);
    }
    void TearDown() override {
        ::umask(saved);
        std::error_code ec;
        fs::remove_all(top, ec);
    }

    // "name mode" for everything under top, and the mode it should have.
    std::vector<std::string> Wrong() {
        std::vector<std::string> wrong;
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            struct stat info {};
            if (::lstat(entry.path().c_str(), &info) != 0) {
                wrong.push_back(entry.path().string() + " cannot be examined");
                continue;
            }
            const mode_t want = S_ISDIR(info.st_mode) ? 0700 : 0600;
            if ((info.st_mode & 07777) != want)
                wrong.push_back(fs::relative(entry.path(), top).string() + " " +
                                Octal(info.st_mode) + ", not " + Octal(want));
        }
        return wrong;
    }

    fs::path top;
    mode_t saved = 0;
};

TEST_F(FileModes, AFreshDataFolderAndEveryFileInItAreTheOwnersOnly) {
    // Two levels that do not exist yet, as ~/.local/share/hunt on a new account.
    const fs::path dir = top / "share" / "hunt";
    auto run =
        RunHuntBinary({"--headless", "--data-dir", dir.string(), "--script",
                       std::string(HUNT_SOURCE_DIR) + "/tests/scenarios/frontend_first_level.hunt",
                       "--seconds", "2"});
    ASSERT_EQ(run.code, 0) << run.err;
    // Then the tools, which open the same files again.
    for (std::vector<std::string> tool : {std::vector<std::string>{"prefs", "set", "extra", "1"},
                                          {"reminders"},
                                          {"ads", "report"}}) {
        tool.insert(tool.end(), {"--data-dir", dir.string()});
        auto r = RunHuntBinary(tool);
        EXPECT_EQ(r.code, 0) << tool[0] << ": " << r.err;
    }

    // Every kind of file a session makes is there to be checked.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    for (const char* made : {"prefs.sqlite", "debug.log", "analytics.jsonl", "notifications.json"})
        EXPECT_TRUE(names.count(made)) << made;
    EXPECT_EQ(Wrong(), std::vector<std::string>{});
}

// The files that may be written before the store has made the folder (a test,
// a tool) make it themselves, for the owner only too.
TEST_F(FileModes, EachWriterMakesAMissingFolderForTheOwnerOnly) {
    const fs::path analytics = top / "analytics" / "hunt";
    DataFolder::Set(analytics);
    AnalyticsLog::Write("game", "design", {{"name", "x"}});
    AnalyticsLog::Clear();

    std::string problem;
    EXPECT_TRUE(
        Notifications::Schedule{}.Write(top / "reminders" / "hunt" / "notifications.json", problem))
        << problem;

    fs::create_directories(top / "log");
    ::chmod((top / "log").c_str(), 0700);
    Debug::OpenFile(top / "log" / "debug.log");
    Debug::Log("a line");
    Debug::Reset();
    World::Reset();  // closes the analytics file

    EXPECT_TRUE(fs::exists(analytics / "analytics.jsonl"));
    EXPECT_TRUE(fs::exists(top / "log" / "debug.log"));
    EXPECT_EQ(Wrong(), std::vector<std::string>{});
}

}  // namespace
