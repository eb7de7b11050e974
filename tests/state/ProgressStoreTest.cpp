/*
 * Checks how progress is kept: in the prefs file, in the Preferences record that sits in front of
 * it, and in the state that outlives a scene. ProgressStore opens a real store in the test's data
 * folder, so a test can open the same file again and see what was committed. One test forks a
 * child with a file size limit to make saves fail. The last tests check the start values of the
 * cross-scene state, the build list, and which ModeSelection component is current as scenes
 * change.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>

#include "platform/core/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "scenes/BuildList.h"
#include "state/Constantss.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "state/Preferences.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "support/WorldFixture.h"

namespace {

class ProgressStore : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Makes the file store the current one, which is where Preferences loads from and saves
        // to. It must be in place before a test first touches Preferences.
        PrefsStore::SetCurrent(PrefsStore::Open(dataDir));
    }
};

TEST_F(ProgressStore, CleanStoreReadsTheAbsentValues) {
    auto& p = Preferences::Instance();
    for (int level : {p.Level(), p.Level_snow(), p.Level_new(), p.Level_new_snow(),
                      p.Level_safari(), p.Level_safari_snow()})
        EXPECT_EQ(level, 1);
    EXPECT_EQ(p.Coins(), 0);    // vehicle-shop balance
    EXPECT_EQ(p.Player1(), 1);  // vehicle 1 counts as owned
    EXPECT_EQ(p.RateUs(), 1);
    EXPECT_EQ(p.isRate(), 0);
    EXPECT_EQ(p.Score(), 0);

    auto& store = PrefsStore::Current();
    EXPECT_EQ(store.Get(Keys::mycoins), 0);
    EXPECT_EQ(store.Get(Keys::RATING_RESPONSE), 2);  // "later", not 0
    EXPECT_EQ(store.Get(Keys::DinoUnlocked), 0);
    EXPECT_EQ(store.Get(Keys::taturial), 0);
    EXPECT_EQ(store.Get(Keys::slider_value), 0.0f);
    // The fallback comes from Keys, not from a literal here, so this checks the key scheme and its
    // absent value together.
    for (int gun = 1; gun <= 5; ++gun)
        EXPECT_EQ(store.GetInt(Keys::GunOwned(gun), Keys::kGunOwnedAbsent), 0) << gun;
    // Gun 1 is stored under "Vehicle2", not "Vehicle1". These are names in saved files: with
    // another spelling, progress stored earlier would no longer be found.
    EXPECT_EQ(Keys::GunOwned(1), "Vehicle2");
    EXPECT_EQ(Keys::VehicleOwned(12), "player12");
    // Reading creates nothing.
    EXPECT_TRUE(store.List().empty());
}

TEST_F(ProgressStore, OnePropertyWriteStoresAllElevenKeysDurably) {
    // One setter saves the whole record, so the ten keys not set here are written with their
    // absent values.
    Preferences::Instance().Level_new(2);
    // A second store on the same file sees the committed record at once.
    auto second = PrefsStore::Open(dataDir);
    auto entries = second->List();
    std::vector<std::pair<std::string, std::string>> seen;
    for (auto& e : entries) seen.emplace_back(e.key, e.value);
    // Listed in byte order of the keys, which puts the underscore before the lower-case letters.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                        {"_level_new_snow", "1"},
                        {"_level_safari", "1"},
                        {"_level_safari_snow", "1"},
                        {"_level_snow", "1"},
                        {"coins", "0"},
                        {"israte", "0"},
                        {"level", "1"},
                        {"level_new", "2"},
                        {"player1", "1"},
                        {"rateUs", "1"},
                        {"score", "0"},
                    }));
}

TEST_F(ProgressStore, RecordLoadsOnceAndIsNeverReRead) {
    // Stored before the first use of Preferences, because that use loads the record; done after
    // it, the 7 would not be seen.
    PrefsStore::Current().Set(Keys::level, 7);
    EXPECT_EQ(Preferences::Instance().Level(), 7);
    PrefsStore::Current().Set(Keys::level, 9);  // behind the record's back
    EXPECT_EQ(Preferences::Instance().Level(), 7);
    // Setting the score saves all the fields, so the 9 in the store is replaced by the 7 the
    // record still holds.
    Preferences::Instance().Score(1);  // and the record's save writes its own value back
    EXPECT_EQ(PrefsStore::Current().Get(Keys::level), 7);
}

TEST_F(ProgressStore, ASaveThatMissesTheDiskIsWarnedOncePerRunOfFailures) {
    const std::filesystem::path errors = dataDir / "stderr.txt";
    PrefsStore::SetCurrent(PrefsStore::InMemory());  // no writer thread across the fork
    // Empties the stdio buffers first, or the child would inherit pending output and could print
    // it twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Ends a child that hangs; the parent then sees death by signal and fails instead of
        // waiting for good.
        alarm(20);
        PrefsStore::SetCurrent(PrefsStore::Open(dataDir));
        auto& store = PrefsStore::Current();
        auto& record = Preferences::Instance();
        // By default, writing past the size limit kills the process. With the signal ignored, the
        // write fails with an error, as the store would meet on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit full{};
        getrlimit(RLIMIT_FSIZE, &full);
        rlimit small = full;
        // Lowers only the soft limit, so the child may raise it again without special rights.
        small.rlim_cur = 64 * 1024;  // as a full disk: files stop growing
        // From here on all of the child's error output lands in the file, so a stray line from
        // anywhere would upset the count of two.
        std::freopen(errors.c_str(), "w", stderr);

        record.Level(2);
        setrlimit(RLIMIT_FSIZE, &small);
        // 300,000 bytes cannot fit under a limit of 65,536, so the save made by Level(3) fails and
        // gives the first warning.
        store.SetString("big", std::string(300000, 'b'));
        record.Level(3);
        record.Level(4);  // still failing: no second line
        setrlimit(RLIMIT_FSIZE, &full);
        // A save that succeeds ends the run of failures; without it, the failure at Level(6) would
        // belong to the first run and stay silent.
        record.Level(5);  // through again
        setrlimit(RLIMIT_FSIZE, &small);
        store.SetString("big2", std::string(300000, 'c'));
        record.Level(6);  // a new run of failures
        setrlimit(RLIMIT_FSIZE, &full);
        record.Level(7);
        std::fflush(stderr);
        // Leaves without running exit handlers or the rest of the test program in the child. It
        // does not flush stdio either, hence the fflush before it.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // One line per run of failures, with the disk's own reason, and nothing
    // more from the store: the record's warning is the only word of it.
    std::ifstream in(errors);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string start = "progress store " + (dataDir / "prefs.sqlite").string() +
                              ": saved progress is not on disk yet (";
    const std::string end = "); it is kept in memory and written as soon as the disk allows";
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    for (const auto& line : lines) {
        EXPECT_TRUE(line.starts_with(start) && line.ends_with(end)) << line;
        // Longer than start and end together, so some reason stands between the brackets; its
        // wording is left to the system.
        EXPECT_GT(line.size(), start.size() + end.size()) << line;
    }
    // Read from the file by a new store in the parent: the last level arrived once the limit was
    // lifted.
    EXPECT_EQ(PrefsStore::Open(dataDir)->Get(Keys::level), 7);
}

TEST(CrossSceneState, StartValues) {
    // There is no fixture here, so the test resets the world itself to be free of what earlier
    // tests left.
    World::Reset();
    auto& gm = GameManager::Instance();
    EXPECT_EQ(gm.CurrentLevel, 1);
    EXPECT_FALSE(gm.GameStatus.has_value());
    EXPECT_EQ(gm.SessionStatus, 0);
    EXPECT_FALSE(gm.IsGameStart);
    EXPECT_EQ(Constantss::adsRemoteConfigStatus, "1");
    EXPECT_FALSE(Constantss::isAdPlaying);
    EXPECT_TRUE(Constantss::showInterstitial);
    gm.CurrentLevel = 4;
    Constantss::isAdPlaying = true;
    World::Reset();
    // Asks for the instance again and does not count on gm still being valid after the reset.
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    EXPECT_FALSE(Constantss::isAdPlaying);
}

class SceneChain : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Loading by number or name goes through this list, so it must be installed before a test
        // loads a scene.
        InstallBuildList();
    }
};

TEST_F(SceneChain, BuildListHasEveryScene) {
    std::vector<std::pair<int, std::string>> expected = {
        {0, "Start"},         {1, "MainMenu"}, {2, "Mode selection"},    {3, "LevelSelect"},
        {4, "Gun Selection"}, {5, "Gameplay"}, {6, "Vehicle selection"}, {7, "animals"}};
    // Each scene is loaded by number and then by name, and both must lead to the same entry. The
    // active scene is read after a step, when the load has taken effect.
    for (auto& [index, name] : expected) {
        SceneManager::LoadScene(index);
        Step();
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, index);
        EXPECT_EQ(SceneManager::GetActiveScene().name, name);
        SceneManager::LoadScene(name);
        Step();
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, index);
    }
}

TEST_F(SceneChain, SelectionAndCurrentLevelOutliveTheirScenes) {
    world().LoadNow(Scenes::kModeSelection);
    GameObject* screen = GameObject::Create("ModeSelection");
    auto* mode = screen->AddComponent<ModeSelection>();
    // Neither value is the default, so finding them later shows that the component itself was
    // kept, not made anew.
    mode->mode_index = 1;
    mode->index_envirnment = 1;
    GameManager::Instance().CurrentLevel = 3;

    SceneManager::LoadScene(std::string(Scenes::LevelSelect));
    Step();
    SceneManager::LoadScene(Scenes::kGameplay);
    Step();
    // Stops here if the component went with its scene, before the lines below use it.
    ASSERT_TRUE(ModeSelection::instance);
    EXPECT_EQ(ModeSelection::instance->mode_index, 1);
    EXPECT_EQ(ModeSelection::instance->index_envirnment, 1);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);

    // Coming back registers the new screen's component.
    SceneManager::LoadScene(Scenes::kModeSelection);
    Step();
    auto* again = GameObject::Create("ModeSelection")->AddComponent<ModeSelection>();
    // The newest component takes over as instance although the first one had survived, so the
    // choice starts again at 0.
    EXPECT_EQ(ModeSelection::instance.get(), again);
    EXPECT_EQ(ModeSelection::instance->mode_index, 0);
}

}  // namespace
