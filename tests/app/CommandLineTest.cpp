/*
 * Runs the game's own binary as a child process and judges it from outside, by its exit code, its
 * two output streams and what it leaves on disk. The tests share a fixture that gives them a
 * throwaway folder, usually passed as --data-dir, so state passes between the runs of one test
 * through that folder alone. The exit codes form a contract: 0 is success, 1 is a well-formed
 * request that could not be met, such as an absent key or a folder that cannot be written, and 2
 * is a refused argument or script line. Most messages are compared whole, so a change of wording
 * in the game has to be made here too.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenes/LevelContent.h"
#include "support/Process.h"
#include "support/WorldFixture.h"

namespace {

// googletest builds a new fixture object for each test, so no test sees another's folder, and
// whatever a test puts there goes with it in TearDown.
class CommandLine : public ::testing::Test {
  protected:
    void SetUp() override { dir = MakeTempDir("hunt-cli"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Dir() const { return dir.string(); }
    std::string WriteScript(const std::string& text) {
        auto file = dir / "script.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the child process reads it. The name is fixed, so a second call replaces
        // the first script; run one before writing the next.
        std::ofstream(file) << text;
        return file.string();
    }
    std::filesystem::path dir;
};

TEST_F(CommandLine, HeadlessRunForOneSecondExitsCleanly) {
    auto r = RunHuntBinary({"--headless", "--seconds", "1", "--data-dir", Dir()});
    EXPECT_EQ(r.code, 0) << r.err;
    // The run sets no preference itself, yet the store file must be there afterwards: starting the
    // game is enough to create it.
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));
}

TEST_F(CommandLine, APrefsChangeThatCannotBeSavedFails) {
    std::filesystem::create_directory(dir / "prefs.sqlite");  // no store can live there
    // Both commands that change the store are tried, since a reset that reported success here
    // would mislead as much as a lost set.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"prefs", "set", "mycoins", "300"}, {"prefs", "reset"}}) {
        args.insert(args.end(), {"--data-dir", Dir()});
        auto r = RunHuntBinary(args);
        EXPECT_EQ(r.code, 1) << args[1];
        EXPECT_NE(r.err.find("hunt: prefs: there is no usable store file; nothing was saved\n"),
                  std::string::npos)
            << r.err;
    }
    // The obstacle must survive as well: a reset may not clear the path by deleting whatever
    // stands there.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.sqlite"));
}

// Without a display the game says how to run it instead, before it writes anything.
TEST_F(CommandLine, WithoutADisplaySaysHowToRunAndWritesNothing) {
    // The child inherits this process's environment, so the variables are removed here. They stay
    // removed for later tests in the same process. SDL_VIDEODRIVER is among them because it could
    // choose a driver that needs no display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
    auto r = RunHuntBinary({"--data-dir", Dir()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "hunt: no display to open the game window on; run with --headless, or under a "
              "virtual display (xvfb-run -a -s \"-screen 0 1280x720x24\" hunt)\n");
    EXPECT_FALSE(std::filesystem::exists(Dir() + "/prefs.sqlite"));
}

TEST_F(CommandLine, WindowOptionsAreRefusedWhereTheyCannotWork) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--headless", "--screenshot-at", "1", "a.png"},
         "hunt: --screenshot-at, --record and --frames-report need the window; drop "
         "--headless\n"},
        // Repeatable: two pictures get as far as the headless refusal.
        {{"--headless", "--screenshot-at", "1", "a.png", "--screenshot-at", "2", "b.png"},
         "hunt: --screenshot-at, --record and --frames-report need the window; drop "
         "--headless\n"},
        {{"--headless", "--record", "r.hunt"},
         "hunt: --screenshot-at, --record and --frames-report need the window; drop "
         "--headless\n"},
        {{"--screenshot-at", "soon", "a.png"},
         "hunt: --screenshot-at: 'soon' is not a number of seconds from 0 to 86400\n"},
        {{"--screenshot-at", "1", ""}, "hunt: --screenshot-at: the file name is empty\n"},
        {{"--record", "r.hunt", "--script", "s.hunt"},
         "hunt: --record writes what a player does; it does not go with --script\n"},
    };
    for (auto& [args, expected] : cases) {
        // The table is const, so the data folder is appended to a copy.
        auto with = args;
        with.insert(with.end(), {"--data-dir", Dir()});
        auto r = RunHuntBinary(with);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_EQ(r.err, expected);
    }
}

TEST_F(CommandLine, PrefsSetThenGetWithOptionsOnEitherSide) {
    EXPECT_EQ(RunHuntBinary({"prefs", "set", "mycoins", "300", "--data-dir", Dir()}).code, 0);
    auto r = RunHuntBinary({"--data-dir", Dir(), "prefs", "get", "mycoins"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "300\n");

    // The type given at set time is stored with the value, which the listing below shows. The
    // number 2.5 is exact in binary, so it prints back without rounding digits.
    EXPECT_EQ(
        RunHuntBinary({"prefs", "set", "--float", "slider_value", "2.5", "--data-dir", Dir()}).code,
        0);
    EXPECT_EQ(
        RunHuntBinary({"prefs", "set", "--string", "LastRewardTime", "a b", "--data-dir", Dir()})
            .code,
        0);
    // A value with a leading dash must be taken as the number, not as an unknown option.
    EXPECT_EQ(RunHuntBinary({"prefs", "set", "coins", "-5", "--data-dir", Dir()}).code, 0);
    r = RunHuntBinary({"prefs", "list", "--data-dir", Dir()});
    // Keys come out in byte order, which puts the capital L ahead of the lower-case names,
    // whatever order they were set in.
    EXPECT_EQ(r.out,
              "LastRewardTime string a b\ncoins int -5\nmycoins int 300\nslider_value float 2.5\n");

    r = RunHuntBinary({"prefs", "get", "nothing", "--data-dir", Dir()});
    // An absent key gives 1 rather than 2, because the command itself was well formed, and prints
    // nothing that could be mistaken for a value.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");

    EXPECT_EQ(RunHuntBinary({"prefs", "reset", "--data-dir", Dir()}).code, 0);
    EXPECT_EQ(RunHuntBinary({"prefs", "list", "--data-dir", Dir()}).out, "");
}

TEST_F(CommandLine, BadArgumentsExitTwoWithOneLine) {
    // The second value is all digits but exceeds the 32-bit maximum of 2147483647, and nan is text
    // that number parsers commonly accept, so both need a check beyond parsing.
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
        // Reading args[1] is valid even for the one-word case, because the two data folder words
        // were appended first.
        EXPECT_EQ(r.code, 2) << args[0] << " " << args[1];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Values that parse but that the game cannot honour: each is refused before
// the run starts, with one line saying which value and why, and nothing is
// written to the data folder.
TEST_F(CommandLine, ValuesTheGameCannotHonourExitTwoWithOneLine) {
    // The level count is read from the game's content so that the limit follows it: with N levels,
    // N + 1 must be refused and N, at the end of this test, accepted.
    const size_t dinoJungle = LevelContent::Load(AssetPath("levels.json")).Set(1, 0).size();
    // This folder is deliberately not created; its absence after each refusal is the proof that
    // nothing was written.
    const auto data = (dir / "data").string();
    const auto folder = (dir / "folder").string();
    std::filesystem::create_directory(folder);
    const auto fifo = (dir / "fifo").string();
    // Opening a pipe that has no writer blocks, and /dev/zero never ends, so a game that read a
    // script before checking the file's type would hang here instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto big = (dir / "big.hunt").string();
    // 1048576 characters and a newline make 1048577 bytes, one past the limit.
    std::ofstream(big) << std::string(1024 * 1024, '#') << '\n';
    const auto missing = (dir / "missing.hunt").string();
    const std::string seconds = "hunt: --seconds: must be a number of seconds from 0 to 86400\n";

    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--seconds", "nan"}, seconds},
        {{"--seconds", "inf"}, seconds},
        {{"--seconds", "-0.5"}, seconds},
        {{"--seconds", "1e400"}, seconds},
        {{"--seconds", "86400.5"}, seconds},
        {{"--play", "dino", "jungle", std::to_string(dinoJungle + 1)},
         "hunt: --play: dino jungle has " + std::to_string(dinoJungle) +
             " levels, so there is no level " + std::to_string(dinoJungle + 1) + "\n"},
        {{"--script", folder}, "hunt: --script " + folder + " is a folder, not a file\n"},
        {{"--script", "/dev/zero"},
         "hunt: --script /dev/zero is not a regular file (a device, a pipe or a socket)\n"},
        {{"--script", fifo},
         "hunt: --script " + fifo + " is not a regular file (a device, a pipe or a socket)\n"},
        {{"--script", big}, "hunt: --script " + big + " is larger than 1 MiB\n"},
        {{"--script", missing}, "hunt: --script " + missing + " does not exist\n"},
        {{"--seed", ""}, "hunt: --seed: is empty; give a whole number\n"},
        {{"--ads", ""}, "hunt: --ads is empty; give a file\n"},
        {{"--store-trace", ""}, "hunt: --store-trace is empty; give a file\n"},
        {{"--record", ""}, "hunt: --record is empty; give a file\n"},
        {{"--frames-report", ""}, "hunt: --frames-report is empty; give a file\n"},
        // A soak's report is known to be writable before its minutes of play.
        {{"--bot", "--play", "free", "0", "--seconds", "480", "--soak-report", ""},
         "hunt: --soak-report is empty; give a file\n"},
        {{"--bot", "--play", "free", "0", "--seconds", "480", "--soak-report", folder},
         "hunt: --soak-report " + folder + " cannot be written: Is a directory\n"},
        {{"--bot", "--play", "free", "0", "--seconds", "480", "--soak-report", missing + "/r.json"},
         "hunt: --soak-report " + missing +
             "/r.json cannot be written: No such file or "
             "directory\n"},
    };
    for (auto args : cases) {
        // Putting --headless first keeps the display check out of the way and leaves the option
        // and its value at positions 1 and 2 for the failure messages.
        args.first.insert(args.first.begin(), "--headless");
        args.first.insert(args.first.end(), {"--data-dir", data});
        auto r = RunHuntBinary(args.first);
        EXPECT_EQ(r.code, 2) << args.first[1] << " " << args.first[2];
        EXPECT_EQ(r.err, args.second);
        EXPECT_FALSE(std::filesystem::exists(data)) << args.first[1] << " " << args.first[2];
    }

    // The other side of each limit: a script of exactly 1 MiB, the last level.
    std::filesystem::resize_file(big, 1024 * 1024);
    // The cut removes just the final newline, leaving one long comment line of 1048576 bytes. With
    // zero seconds to play, exit code 0 means that both the script and the last level were
    // accepted.
    auto r = RunHuntBinary({"--headless", "--script", big, "--seconds", "0", "--play", "dino",
                            "jungle", std::to_string(dinoJungle), "--data-dir", data});
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(CommandLine, AnEmptyDataFolderIsRefused) {
    // An empty folder joined to a file name gives a path relative to the current directory, so the
    // store would land wherever the command was run. Both the game and the prefs commands must
    // refuse it.
    for (auto args : std::vector<std::vector<std::string>>{{"--headless", "--seconds", "0"},
                                                           {"prefs", "list"}}) {
        args.insert(args.end(), {"--data-dir", ""});
        auto r = RunHuntBinary(args);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_EQ(r.err, "hunt: --data-dir is empty; give a folder\n");
    }
}

TEST_F(CommandLine, ListingsAndMessagesKeepControlBytesOffTheTerminal) {
    auto set = [&](const std::string& key, const std::string& value) {
        return RunHuntBinary({"prefs", "set", "--string", key, value, "--data-dir", Dir()}).code;
    };
    ASSERT_EQ(set("two\nlines", "ring\x07 \x1b[2Jclear\\"), 0);
    // The first two bytes after caf are a valid UTF-8 letter and must print unchanged; the lone ff
    // byte is not valid UTF-8 and must be escaped.
    ASSERT_EQ(set("a key", "caf\xc3\xa9\xff"), 0);
    auto r = RunHuntBinary({"prefs", "list", "--data-dir", Dir()});
    // A space inside a key is escaped because spaces separate the columns, while one in the value,
    // the last column, stays. The backslash is doubled so that real text cannot pass for an
    // escape.
    EXPECT_EQ(r.out,
              "a\\x20key string caf\xc3\xa9\\xff\n"
              "two\\nlines string ring\\x07 \\x1b[2Jclear\\\\\n");
    // The key is given raw and still matches, so escaping belongs to the output and not to what is
    // stored.
    r = RunHuntBinary({"prefs", "get", "two\nlines", "--data-dir", Dir()});
    EXPECT_EQ(r.out, "ring\\x07 \\x1b[2Jclear\\\\\n");

    // Refusals quote what the user typed, so they need the same escaping. The long value is 100
    // nines and a newline; it is cut to 64 characters and marked with dots, which also drops the
    // newline.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"prefs", "set", "k", "\x1b[31m1"},
         "hunt: prefs set: '\\x1b[31m1' is not a 32-bit integer (use --float or --string for "
         "other values)\n"},
        {{"prefs", "set", "--float", "k", std::string(100, '9') + "\n"},
         "hunt: prefs set: '" + std::string(64, '9') + "...' is not a number\n"},
        {{"--headless", "--seed", "\x1b[31m"}, "hunt: Could not convert: --seed = \\x1b[31m\n"},
        {{"--headless", "--play", "free", "\x1b[31m"},
         "hunt: --play free: the variant must be 0 to 5, not '\\x1b[31m'\n"},
    };
    for (auto& [args, expected] : cases) {
        auto withDir = args;
        withDir.insert(withDir.end(), {"--data-dir", Dir()});
        auto refused = RunHuntBinary(withDir);
        EXPECT_EQ(refused.code, 2) << args[1];
        EXPECT_EQ(refused.err, expected);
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
    // The arguments are valid and the disk is at fault, hence 1 and not 2. The message is searched
    // for the path rather than compared whole, but it must still be a single line.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(bad), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
