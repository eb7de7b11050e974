#include <gtest/gtest.h>
#include <sqlite3.h>

#include "faults/FaultSupport.h"
#include "faults/FaultVfs.h"
#include "platform/store/PrefsStore.h"
#include "state/Preferences.h"
#include "support/SceneFixture.h"

namespace {

constexpr int kDino = 1, kJungle = 0;
constexpr std::size_t kLevelNew = 3;  // the dinosaur jungle set's level in the record

// The file layer is made before the fixture's world and goes after it.
class SceneFaults : public SceneFixture {
  protected:
    FaultVfs vfs;
};

// A level completed while every write fails: the results show, the game says
// once that progress is not on disk, and the store's retry puts the new level
// there as soon as the disk works again.
TEST_F(SceneFaults, ALevelCompletedWhileTheDiskFailsReachesItOnceTheDiskWorks) {
    PrefsStore::SetCurrent(PrefsStore::Open(dataDir));
    const std::filesystem::path file = PrefsStore::Current().File();
    Play(kDino, kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    ASSERT_EQ(Preferences::Instance().Level_new(), 1);

    StderrToFile err(dataDir / "stderr.txt");
    vfs.Arm(FaultVfs::Op::Write, 1, FaultVfs::Mode::FromThenOn, SQLITE_IOERR_WRITE);
    ASSERT_EQ(Run("click TestObjectiveCompleteBtnClick\nclick TestObjectiveCompleteBtnClick\n"
                  "wait 5\n"),
              "");
    EXPECT_TRUE(Shown("LevelComplete"));
    EXPECT_EQ(Preferences::Instance().Level_new(), 2);
    EXPECT_GT(vfs.Injected(), 0);
    EXPECT_EQ(Said(kNotOnDisk), 1);
    EXPECT_NE(OnDisk(file)[kLevelNew], 2);

    vfs.Disarm();
    const Record wanted = Get(PrefsStore::Current());  // the whole record, as the game has it
    EXPECT_EQ(wanted[kLevelNew], 2);
    EXPECT_TRUE(Reaches(file, wanted)) << Text(OnDisk(file));
    PrefsStore::SetCurrent(PrefsStore::InMemory());
    EXPECT_EQ(OnDisk(file)[kLevelNew], 2);
    EXPECT_EQ(CountWith(err.Stop(), kLost), 0);
    EXPECT_EQ(Said(kNotOnDisk), 1);
}

}  // namespace
