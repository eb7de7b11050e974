/*
 * Checks how game, app and engine events travel through their services into AnalyticsLog, which
 * appends them to analytics.jsonl and keeps them in memory. The services hold their state in
 * statics, so the fixture resets that state, the key variables and the data folder around each
 * test. The paths differ: game events are dropped and counted until both keys are given, app
 * events wait in a queue until collection is enabled, and engine events are written at once. App
 * tests that start the worker call Shutdown or ResetAll before they look at results, because that
 * wait makes the outcome fixed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/AppAnalyticsService.h"
#include "platform/sdk/EngineAnalyticsService.h"
#include "platform/sdk/GameAnalyticsService.h"
#include "platform/services/DataFolder.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;

namespace {
// These must match the names GameAnalyticsSettings reads, or the environment cases fail.
constexpr const char* kGameKeyVar = "HUNT_GA_GAME_KEY";
constexpr const char* kSecretKeyVar = "HUNT_GA_SECRET_KEY";

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string, so a
// search for a forbidden word would pass on it; callers must also check that something was
// written.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A missing file gives no lines, and a last line without a newline still counts.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The newline after each line keeps the end of one message from joining the start of the next into
// a false match.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

class AnalyticsServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Keys set in the shell that runs the tests would otherwise win over the settings files
        // written here.
        unsetenv(kGameKeyVar);
        unsetenv(kSecretKeyVar);
        // The reset comes before the folder and the capture are set, so nothing it clears can undo
        // them.
        StaticState::ResetAll();
        dataDir = MakeTempDir("hunt-analytics");
        DataFolder::Set(dataDir);
        Debug::StartCapture();
    }
    void TearDown() override {
        // The reset waits for a running app worker, so it must come before the folder is removed;
        // otherwise a late event could still be written there.
        StaticState::ResetAll();
        unsetenv(kGameKeyVar);
        unsetenv(kSecretKeyVar);
        std::error_code ec;
        // The error_code overload reports failure without throwing, so a leftover folder cannot
        // fail a test that passed.
        fs::remove_all(dataDir, ec);
    }

    void WriteSettings(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before Read can open it. An earlier file is replaced.
        std::ofstream(dataDir / "settings.json", std::ios::binary | std::ios::trunc) << text;
    }
    fs::path LogFile() const { return dataDir / "analytics.jsonl"; }

    fs::path dataDir;
};

// --- settings ---------------------------------------------------------------

TEST_F(AnalyticsServicesTest, SettingsComeFromEnvironmentFirstThenFile) {
    struct Case {
        const char* what;
        const char* envGame;  // nullptr: unset
        const char* envSecret;
        const char* file;  // nullptr: no settings.json
        // Game key first, then secret key; nullopt means that Read returns no settings at all,
        // which differs from a pair with an empty half.
        std::optional<std::pair<std::string, std::string>> expected;
    };
    // In the environment, nullptr and "" are different inputs: the first leaves the variable
    // unset, the second sets it to nothing, and both must lead to the file. The last case returns
    // {"g-file", ""}, because Read only collects the keys and Initialize is what refuses an
    // incomplete pair.
    const std::vector<Case> cases = {
        {"nothing anywhere", nullptr, nullptr, nullptr, std::nullopt},
        {"environment only", "g-env", "s-env", nullptr, std::pair{"g-env", "s-env"}},
        {"file only", nullptr, nullptr,
         R"({"game_analytics": {"game_key": "g-file", "secret_key": "s-file"}})",
         std::pair{"g-file", "s-file"}},
        {"environment wins over the file", "g-env", "s-env",
         R"({"game_analytics": {"game_key": "g-file", "secret_key": "s-file"}})",
         std::pair{"g-env", "s-env"}},
        {"empty environment falls back to the file", "", "",
         R"({"game_analytics": {"game_key": "g-file", "secret_key": "s-file"}})",
         std::pair{"g-file", "s-file"}},
        {"file with other settings only", nullptr, nullptr, R"({"audio": {"volume": 3}})",
         std::nullopt},
        {"file with empty keys", nullptr, nullptr,
         R"({"game_analytics": {"game_key": "", "secret_key": ""}})", std::nullopt},
        {"half a key pair is still returned", nullptr, nullptr,
         R"({"game_analytics": {"game_key": "g-file"}})", std::pair{"g-file", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Variables last for the whole process, so a case without them would otherwise see those
        // of the case before.
        unsetenv(kGameKeyVar);
        unsetenv(kSecretKeyVar);
        if (c.envGame) setenv(kGameKeyVar, c.envGame, 1);
        if (c.envSecret) setenv(kSecretKeyVar, c.envSecret, 1);
        // Removing a file that is not there is no error, so the first case needs no check.
        fs::remove(dataDir / "settings.json");
        if (c.file) WriteSettings(c.file);

        auto settings = GameAnalyticsSettings::Read();
        // This must be an ASSERT: the block below dereferences expected whenever settings has a
        // value, so the two have to agree first.
        ASSERT_EQ(settings.has_value(), c.expected.has_value());
        if (settings) {
            EXPECT_EQ(settings->gameKey, c.expected->first);
            EXPECT_EQ(settings->secretKey, c.expected->second);
        }
        // Absent files, absent keys and half a pair are all normal and stay quiet. Captured
        // warnings add up over the loop, so one warning also fails the cases after it.
        EXPECT_TRUE(Debug::Warnings().empty());
    }
}

TEST_F(AnalyticsServicesTest, MalformedSettingsFileIsOneLineNamingFileAndNeverTheKey) {
    // Each text breaks in a different way: bad syntax on a known line, an empty file, a wrong type
    // at each level, and a number out of range. 1e999 is well-formed JSON but too large for a
    // double, so it must be reported as a range fault and not as a syntax error.
    struct Case {
        const char* text;
        const char* problem;  // expected in the message
    };
    // "sekrit" stands for a key; a message quoting what the parser read would leak it.
    const std::vector<Case> cases = {
        {R"({"game_analytics": {"game_key": "sekrit)", "line 1"},
        {"{\n  \"game_analytics\": {\"secret_key\": \"sekrit\",,}\n}", "line 2"},
        {"", "not valid JSON"},
        {R"({"game_analytics": {"game_key": "sekrit", "secret_key": 1e999}})", "out of range"},
        {R"(["sekrit"])", "top level"},
        {R"({"game_analytics": "sekrit"})", "game_analytics must be an object"},
        {R"({"game_analytics": {"game_key": 12, "secret_key": "sekrit"}})",
         "game_analytics.game_key must be a string"},
        {R"({"game_analytics": {"game_key": "sekrit", "secret_key": ["x"]}})",
         "game_analytics.secret_key must be a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this the count below would include the warnings of earlier cases.
        Debug::ClearCaptured();
        WriteSettings(c.text);

        EXPECT_FALSE(GameAnalyticsSettings::Read().has_value());
        auto warnings = Debug::Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        // The full path is expected, so that a player can find the file to mend.
        EXPECT_NE(warnings[0].find((dataDir / "settings.json").string()), std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find("sekrit"), std::string::npos) << warnings[0];
        // Some of the texts hold newlines; the warning must not carry them over.
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos);
    }
}

// The start scene and the ad manager both ask for the keys: one bad file is one
// warning, and a file changed to another fault is told again.
TEST_F(AnalyticsServicesTest, AnUnusableSettingsFileIsToldOnceHoweverOftenItIsAsked) {
    WriteSettings("{broken");
    EXPECT_FALSE(GameAnalyticsService::InitializeFromSettings());
    EXPECT_FALSE(GameAnalyticsService::InitializeFromSettings());
    // Two failed calls, one warning: the second call meets the same fault and stays quiet.
    ASSERT_EQ(Debug::Warnings().size(), 1u);

    // A folder under the same name is a different fault at the same path, so it has to be told
    // although this path was already complained about.
    fs::remove(dataDir / "settings.json");
    fs::create_directory(dataDir / "settings.json");
    EXPECT_FALSE(GameAnalyticsService::InitializeFromSettings());
    EXPECT_FALSE(GameAnalyticsService::InitializeFromSettings());
    const auto warnings = Debug::Warnings();
    // The capture was not cleared, so this is one warning for the broken text and one for the
    // folder.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1], "Game analytics: ignoring " + (dataDir / "settings.json").string() +
                               ": is a folder, not a file");
}

TEST_F(AnalyticsServicesTest, MalformedFileIsNotReadWhenTheEnvironmentHasKeys) {
    // With both variables set the file is not consulted. If it were parsed anyway, this text would
    // produce a warning.
    WriteSettings("{broken");
    setenv(kGameKeyVar, "g", 1);
    setenv(kSecretKeyVar, "s", 1);
    EXPECT_TRUE(GameAnalyticsSettings::Read().has_value());
    EXPECT_TRUE(Debug::Warnings().empty());
}

TEST_F(AnalyticsServicesTest, KeysNeverReachTheAnalyticsFileOrTheLogs) {
    const std::string gameKey = "GAMEKEY-3f9a1c";
    const std::string secretKey = "SECRET-77d0be";
    // The keys take a different route in each pass, and neither may leave a trace.
    for (bool fromEnvironment : {true, false}) {
        SCOPED_TRACE(fromEnvironment ? "environment" : "file");
        // The first pass leaves the service initialized, so without a reset the second would not
        // show that the file's keys work. The folder and the capture are then set again, as in
        // SetUp.
        StaticState::ResetAll();
        DataFolder::Set(dataDir);
        Debug::StartCapture();
        // The log appends, so the first pass's lines would raise the count of three below.
        fs::remove(LogFile());
        unsetenv(kGameKeyVar);
        unsetenv(kSecretKeyVar);
        if (fromEnvironment) {
            setenv(kGameKeyVar, gameKey.c_str(), 1);
            setenv(kSecretKeyVar, secretKey.c_str(), 1);
        } else {
            // The keys are pasted in without escaping, which gives valid JSON only because they
            // contain no quotes or backslashes.
            WriteSettings(R"({"game_analytics": {"game_key": ")" + gameKey +
                          R"(", "secret_key": ")" + secretKey + R"("}})");
        }

        ASSERT_TRUE(GameAnalyticsService::InitializeFromSettings());
        GameAnalyticsService::Initialize(gameKey, secretKey);  // again: harmless
        GameAnalyticsService::DesignEvent("Shot");
        GameAnalyticsService::ProgressionEvent(ProgressionStatus::Start, "_Deer", "Level_1");
        GameAnalyticsService::ResourceEvent(ResourceFlowType::Sink, "Coins", 5, "Ammo", "");

        const std::string everything =
            ReadText(LogFile()) + Joined(Debug::Captured()) + Joined(Debug::Warnings());
        // Shows that the three events really were written; on an empty text the two searches below
        // would pass without proving anything.
        ASSERT_EQ(ReadLines(LogFile()).size(), 3u);
        EXPECT_EQ(everything.find(gameKey), std::string::npos) << everything;
        EXPECT_EQ(everything.find(secretKey), std::string::npos) << everything;
    }
}

TEST_F(AnalyticsServicesTest, InitializeFromSettingsIsFalseWithoutUsableKeys) {
    EXPECT_FALSE(GameAnalyticsService::InitializeFromSettings());
    // Read returns this half pair, but initialization needs both keys, so the result is still
    // false.
    WriteSettings(R"({"game_analytics": {"game_key": "g"}})");  // no secret key
    EXPECT_FALSE(GameAnalyticsService::InitializeFromSettings());
    EXPECT_FALSE(GameAnalyticsService::IsInitialized());
}

// --- game service -----------------------------------------------------------

TEST_F(AnalyticsServicesTest, GameServiceDropsEventsUntilInitializedWithBothKeys) {
    // Sends one event of each kind, so every call moves either the dropped count or the log by
    // three.
    auto sendAll = [] {
        GameAnalyticsService::DesignEvent("d");
        GameAnalyticsService::ProgressionEvent(ProgressionStatus::Fail, "_Deer");
        GameAnalyticsService::ResourceEvent(ResourceFlowType::Source, "Coins", 1, "t", "i");
    };
    sendAll();
    GameAnalyticsService::Initialize("", "secret");
    sendAll();
    GameAnalyticsService::Initialize("game", "");
    sendAll();
    EXPECT_FALSE(GameAnalyticsService::IsInitialized());
    // Three rounds of three events: before any Initialize, after one without a game key, and after
    // one without a secret key.
    EXPECT_EQ(GameAnalyticsService::DroppedEventCount(), 9u);
    EXPECT_TRUE(AnalyticsLog::Events().empty());
    EXPECT_FALSE(fs::exists(LogFile()));

    GameAnalyticsService::Initialize("game", "secret");
    GameAnalyticsService::Initialize("", "");  // a later call does not undo it
    sendAll();
    EXPECT_TRUE(GameAnalyticsService::IsInitialized());
    // Only the last round is here. The nine dropped events are gone for good, unlike app events,
    // which are queued and written later.
    EXPECT_EQ(AnalyticsLog::Events().size(), 3u);
    EXPECT_EQ(GameAnalyticsService::DroppedEventCount(), 9u);

    StaticState::ResetAll();
    EXPECT_FALSE(GameAnalyticsService::IsInitialized());
    EXPECT_EQ(GameAnalyticsService::DroppedEventCount(), 0u);
}

// --- analytics.jsonl ----------------------------------------------------------

TEST_F(AnalyticsServicesTest, EachEventIsOneJsonLineInTheDataFolder) {
    // A line left by an earlier session must survive, which shows that the log appends and does
    // not truncate.
    std::ofstream(LogFile()) << R"({"service":"engine","kind":"custom","name":"earlier"})"
                             << "\n";

    // Both switches are needed: without keys the game events would be dropped, and without
    // collection the app event would stay queued.
    GameAnalyticsService::Initialize("game", "secret");
    AppAnalyticsService::SetAnalyticsCollectionEnabled(true);
    GameAnalyticsService::DesignEvent("Shot");
    GameAnalyticsService::ProgressionEvent(ProgressionStatus::Complete, "_Bear", "_Level_2");
    // An empty level between two others keeps its place as "", giving ["a", "", "c"], while the
    // missing third level of the call above is left out of its array.
    GameAnalyticsService::ProgressionEvent(ProgressionStatus::Start, "a", "", "c");
    // 0.1f widened to double is about 0.100000001, which does not equal 0.1. The expected amount
    // therefore holds only if the log writes the short decimal form.
    GameAnalyticsService::ResourceEvent(ResourceFlowType::Sink, "_Coins_", 0.1f, "Rifle", "r1");
    AppAnalyticsService::LogEvent("Opened");
    EngineAnalyticsService::CustomEvent("Custom");

    const std::vector<nlohmann::json> expected = {
        {{"service", "engine"}, {"kind", "custom"}, {"name", "earlier"}},
        {{"service", "game"}, {"kind", "design"}, {"name", "Shot"}},
        {{"service", "game"},
         {"kind", "progression"},
         {"status", "Complete"},
         {"progression", {"_Bear", "_Level_2"}}},
        {{"service", "game"},
         {"kind", "progression"},
         {"status", "Start"},
         {"progression", {"a", "", "c"}}},
        {{"service", "game"},
         {"kind", "resource"},
         {"flow", "Sink"},
         {"currency", "_Coins_"},
         {"amount", 0.1},
         {"item_type", "Rifle"},
         {"item_id", "r1"}},
        {{"service", "app"}, {"kind", "named"}, {"name", "Opened"}},
        {{"service", "engine"}, {"kind", "custom"}, {"name", "Custom"}},
    };
    auto lines = ReadLines(LogFile());
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Parsed values are compared, so key order does not matter here; the next check looks at
        // the raw text because only there the order shows. rfind with position 0 is a test for a
        // prefix.
        EXPECT_EQ(nlohmann::json::parse(lines[i]), expected[i]) << lines[i];
        EXPECT_EQ(lines[i].rfind(R"({"service":)", 0), 0u) << "service comes first: " << lines[i];
    }
    // Memory holds this session's events, the same as the file's new lines.
    auto events = AnalyticsLog::Events();
    // The line from the earlier session is in the file but not in memory, so event i matches line
    // i + 1.
    ASSERT_EQ(events.size(), lines.size() - 1);
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].Line(), lines[i + 1]);

    // Clear empties memory only; the file keeps its seven lines.
    AnalyticsLog::Clear();
    EXPECT_TRUE(AnalyticsLog::Events().empty());
    EXPECT_EQ(ReadLines(LogFile()).size(), expected.size());
}

TEST_F(AnalyticsServicesTest, UnopenableFileIsReportedOnceAndEventsStayInMemory) {
    // A regular file stands where a parent folder would be needed, so the data folder cannot be
    // created and the log cannot be opened, whatever the user's rights.
    const fs::path blocker = dataDir / "not-a-folder";
    std::ofstream(blocker) << "x";
    DataFolder::Set(blocker / "data");

    EngineAnalyticsService::CustomEvent("one");
    EngineAnalyticsService::CustomEvent("two");

    auto warnings = Debug::Warnings();
    // The second event meets the same failure and adds no warning, so a long session does not
    // flood the output.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find((blocker / "data" / "analytics.jsonl").string()), std::string::npos)
        << warnings[0];
    EXPECT_EQ(AnalyticsLog::Events().size(), 2u);
}

TEST_F(AnalyticsServicesTest, NamesThatAreNotUtf8AreWrittenNotThrown) {
    // The bytes 0xFF and 0xFE never occur in UTF-8, and nlohmann::json throws by default when it
    // dumps such a string.
    EXPECT_NO_THROW(EngineAnalyticsService::CustomEvent("bad\xff\xfe name"));
    auto lines = ReadLines(LogFile());
    ASSERT_EQ(lines.size(), 1u);
    // With exceptions off, a bad line comes back as a discarded value, which the next check can
    // report together with its text.
    auto json = nlohmann::json::parse(lines[0], nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << lines[0];
    // Each bad byte becomes one U+FFFD; the text around them is unchanged.
    EXPECT_EQ(json["name"], "bad\uFFFD\uFFFD name");
}

TEST_F(AnalyticsServicesTest, LinesFromManyThreadsStayWhole) {
    constexpr int kThreads = 8, kPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Names of 208 characters make the lines long, so writes that are not kept apart would
            // likely mix and fail to parse.
            const std::string name = "thread_" + std::to_string(t) + std::string(200, 'x');
            for (int i = 0; i < kPerThread; ++i) EngineAnalyticsService::CustomEvent(name);
        });
    }
    for (auto& thread : threads) thread.join();

    auto lines = ReadLines(LogFile());
    // 8 threads with 200 events each make 1600 lines: a lost line shows in the count, a torn one
    // in the parse below.
    ASSERT_EQ(lines.size(), size_t{kThreads * kPerThread});
    for (const auto& line : lines) {
        auto json = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << line;
        EXPECT_EQ(json["kind"], "custom");
    }
    // 1600 is below the 4096 events that memory keeps, so both sides hold everything.
    EXPECT_EQ(AnalyticsLog::Events().size(), lines.size());
}

// --- app service --------------------------------------------------------------

std::vector<std::string> AppNames() {
    // Gives the names of app events in the order they reached the log. Queued events are not in it
    // yet.
    std::vector<std::string> names;
    for (const auto& e : AnalyticsLog::Events())
        if (e.service == "app") names.push_back(e.fields["name"].get<std::string>());
    return names;
}

TEST_F(AnalyticsServicesTest, DependencyCheckCallsBackOnAWorkerThread) {
    std::thread::id callbackThread;
    std::optional<DependencyStatus> reported;
    // A status other than the default Available shows that the callback gets the check's result
    // and not a fixed value.
    AppAnalyticsService::SetDependencyStatusForTesting(DependencyStatus::UnavailableUpdateRequired);
    AppAnalyticsService::CheckAndFixDependenciesAsync([&](DependencyStatus status) {
        callbackThread = std::this_thread::get_id();
        reported = status;
    });
    // Waits for the worker. The callback writes to locals of this test by reference, so they may
    // be read, or go out of scope, only after this.
    AppAnalyticsService::Shutdown();

    EXPECT_EQ(reported, DependencyStatus::UnavailableUpdateRequired);
    // A default id belongs to no thread, so it would mean that the callback never ran.
    EXPECT_NE(callbackThread, std::thread::id{});
    EXPECT_NE(callbackThread, std::this_thread::get_id());
}

TEST_F(AnalyticsServicesTest, PrepareEnablesCollectionAndQueuedEventsComeOutInOrder) {
    EXPECT_FALSE(AppAnalyticsService::IsAnalyticsCollectionEnabled());
    AppAnalyticsService::LogEvent("first");
    AppAnalyticsService::LogEvent("second");
    EXPECT_EQ(AppAnalyticsService::QueuedEventCount(), 2u);
    EXPECT_TRUE(AnalyticsLog::Events().empty());

    AppAnalyticsService::PrepareAsync();
    // When this returns, the worker has enabled collection and written the queue, so "third" goes
    // straight to the log behind the queued two.
    AppAnalyticsService::Shutdown();
    AppAnalyticsService::LogEvent("third");

    EXPECT_TRUE(AppAnalyticsService::IsAnalyticsCollectionEnabled());
    EXPECT_EQ(AppAnalyticsService::QueuedEventCount(), 0u);
    EXPECT_EQ(AppNames(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(
        Debug::Captured(),
        (std::vector<std::string>{"App analytics: dependencies available, collection enabled"}));
    EXPECT_EQ(ReadLines(LogFile()).size(), 3u);
}

TEST_F(AnalyticsServicesTest, UnavailableDependenciesLeaveCollectionOffAndEventsQueued) {
    AppAnalyticsService::SetDependencyStatusForTesting(DependencyStatus::UnavailableMissing);
    AppAnalyticsService::LogEvent("waiting");
    AppAnalyticsService::PrepareAsync();
    AppAnalyticsService::Shutdown();

    EXPECT_FALSE(AppAnalyticsService::IsAnalyticsCollectionEnabled());
    EXPECT_TRUE(AnalyticsLog::Events().empty());
    // The event is neither written nor thrown away; it waits for a later enable.
    EXPECT_EQ(AppAnalyticsService::QueuedEventCount(), 1u);
    EXPECT_EQ(Debug::Captured(),
              (std::vector<std::string>{
                  "App analytics: could not resolve all dependencies: UnavailableMissing"}));
}

TEST_F(AnalyticsServicesTest, EventsRacingTheWorkerAreNeitherLostNorRepeated) {
    constexpr int kEvents = 500;  // under the queue's limit
    // The worker turns collection on at some point during the loop, so early events may pass
    // through the queue and later ones go straight to the log. The exact list below fails if the
    // change-over loses, repeats or reorders one.
    AppAnalyticsService::PrepareAsync();
    for (int i = 0; i < kEvents; ++i) AppAnalyticsService::LogEvent(std::to_string(i));
    AppAnalyticsService::Shutdown();

    std::vector<std::string> expected;
    for (int i = 0; i < kEvents; ++i) expected.push_back(std::to_string(i));
    EXPECT_EQ(AppNames(), expected);
    EXPECT_EQ(AppAnalyticsService::QueuedEventCount(), 0u);
}

TEST_F(AnalyticsServicesTest, ResetJoinsARunningCheckAndStartsOver) {
    AppAnalyticsService::LogEvent("queued");
    AppAnalyticsService::SetDependencyStatusForTesting(DependencyStatus::UnavailableOther);
    // The pause makes it likely that the reset arrives while the callback runs. If the reset
    // cleared the state before joining, the late enable would leave collection on after it.
    AppAnalyticsService::CheckAndFixDependenciesAsync([](DependencyStatus) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        AppAnalyticsService::SetAnalyticsCollectionEnabled(true);
    });
    StaticState::ResetAll();  // must wait for the worker, not race it

    EXPECT_FALSE(AppAnalyticsService::IsAnalyticsCollectionEnabled());
    EXPECT_EQ(AppAnalyticsService::QueuedEventCount(), 0u);
    std::optional<DependencyStatus> reported;
    AppAnalyticsService::CheckAndFixDependenciesAsync([&](DependencyStatus s) { reported = s; });
    AppAnalyticsService::Shutdown();
    // The forced status is part of the state that is reset, so the check reports its default
    // again.
    EXPECT_EQ(reported, DependencyStatus::Available);
}
}  // namespace

// Hours of play write tens of thousands of events: the file keeps them all,
// memory only the latest.
TEST_F(AnalyticsServicesTest, MemoryKeepsTheLatestEventsAndTheFileAll) {
    for (int i = 0; i < 5000; ++i) AnalyticsLog::Write("game", "design", {{"n", i}});
    const auto events = AnalyticsLog::Events();
    // 5000 events go in and 4096 stay, so n from 0 to 903 are gone from memory and the oldest one
    // left is 904.
    ASSERT_EQ(events.size(), 4096u);
    EXPECT_EQ(events.front().fields["n"], 5000 - 4096);
    EXPECT_EQ(events.back().fields["n"], 4999);
    std::ifstream in(LogFile());
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    EXPECT_EQ(lines, 5000);
}
