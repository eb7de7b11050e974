#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/Process.h"
#include "support/WorldFixture.h"

namespace {

class CommandLine : public ::testing::Test {
  protected:
    void SetUp() override { dir = MakeTempDir("hunt-cli"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Dir() const { return dir.string(); }
    std::string WriteScript(const std::string& text) {
        auto file = dir / "script.txt";
        std::ofstream(file) << text;
        return file.string();
    }
    std::filesystem::path dir;
};

TEST_F(CommandLine, HeadlessRunForOneSecondExitsCleanly) {
    auto r = RunHuntBinary({"--headless", "--seconds", "1", "--data-dir", Dir()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));
}

TEST_F(CommandLine, WithoutHeadlessSaysTheWindowIsMissing) {
    auto r = RunHuntBinary({"--data-dir", Dir()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(CommandLine, PrefsSetThenGetWithOptionsOnEitherSide) {
    EXPECT_EQ(RunHuntBinary({"prefs", "set", "mycoins", "300", "--data-dir", Dir()}).code, 0);
    auto r = RunHuntBinary({"--data-dir", Dir(), "prefs", "get", "mycoins"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "300\n");

    EXPECT_EQ(
        RunHuntBinary({"prefs", "set", "--float", "slider_value", "2.5", "--data-dir", Dir()}).code,
        0);
    EXPECT_EQ(
        RunHuntBinary({"prefs", "set", "--string", "LastRewardTime", "a b", "--data-dir", Dir()})
            .code,
        0);
    EXPECT_EQ(RunHuntBinary({"prefs", "set", "coins", "-5", "--data-dir", Dir()}).code, 0);
    r = RunHuntBinary({"prefs", "list", "--data-dir", Dir()});
    EXPECT_EQ(r.out,
              "LastRewardTime string a b\ncoins int -5\nmycoins int 300\nslider_value float 2.5\n");

    r = RunHuntBinary({"prefs", "get", "nothing", "--data-dir", Dir()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");

    EXPECT_EQ(RunHuntBinary({"prefs", "reset", "--data-dir", Dir()}).code, 0);
    EXPECT_EQ(RunHuntBinary({"prefs", "list", "--data-dir", Dir()}).out, "");
}

TEST_F(CommandLine, BadArgumentsExitTwoWithOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"prefs", "set", "mycoins", "lots"},
        {"prefs", "set", "mycoins", "99999999999"},
        {"prefs", "set", "--float", "x", "nan"},
        {"prefs", "get"},
        {"prefs", "frobnicate"},
        {"--seconds", "soon", "--headless"},
        {"--no-such-option"},
    };
    for (auto args : cases) {
        args.insert(args.end(), {"--data-dir", Dir()});
        auto r = RunHuntBinary(args);
        EXPECT_EQ(r.code, 2) << args[0] << " " << args[1];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(CommandLine, ABadScriptLineStopsTheRun) {
    auto r =
        RunHuntBinary({"--headless", "--data-dir", Dir(), "--script", WriteScript("jump 3\n")});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "script line 1: unknown command 'jump'\n");

    r = RunHuntBinary({"--headless", "--data-dir", Dir(), "--script",
                       WriteScript("# warm up\nwait 0.5\n\nclick Nowhere\n")});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "script line 4: no active object named Nowhere\n");
}

TEST_F(CommandLine, AnUnwritableDataFolderStopsStartUpNamingIt) {
    std::ofstream(dir / "file") << "x";
    auto bad = (dir / "file" / "data").string();  // under a regular file: fails even for root
    auto r = RunHuntBinary({"--headless", "--seconds", "0", "--data-dir", bad});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(bad), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
