#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "faults/FaultSupport.h"
#include "faults/FaultVfs.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/store/PrefsStore.h"
#include "state/Preferences.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;
using Op = FaultVfs::Op;
using Mode = FaultVfs::Mode;

namespace {

class StoreFaults : public testing::Test {
  protected:
    void SetUp() override {
        root_ = MakeTempDir("hunt-faults");
        Debug::StartCapture();
    }
    void TearDown() override {
        StaticState::ResetAll();  // closes the current store before the file layer goes
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Where in a run the save falls: after others, with the log file in use,
    // or as the first of a run, which starts the log file afresh.
    enum class Start { AfterOthers, FirstOfRun };

    // A fresh store holding the old record, the current one, under a
    // Preferences that holds the new record: its next Save changes all eleven.
    void Prepare(const std::string& name, Start start) {
        StaticState::ResetAll();
        Debug::StartCapture();
        dir_ = root_ / name;
        vfs_.Disarm();
        PrefsStore::SetCurrent(PrefsStore::Open(dir_));
        Put(PrefsStore::Current(), kNew);
        ASSERT_EQ(PrefsStore::Current().Save(), PrefsStore::SaveResult::Durable);
        Preferences::Instance();  // loads the new record
        Put(PrefsStore::Current(), kOld);
        ASSERT_EQ(PrefsStore::Current().Save(), PrefsStore::SaveResult::Durable);
        if (start == Start::FirstOfRun) {
            PrefsStore::SetCurrent(PrefsStore::InMemory());
            PrefsStore::SetCurrent(PrefsStore::Open(dir_));
        }
        ASSERT_EQ(OnDisk(File()), kOld);
        ASSERT_EQ(Get(PrefsStore::Current()), kOld);
    }

    // The operations of one save of the record, by kind.
    FaultVfs::Counts CountOneSave(Start start) {
        Prepare("count", start);
        vfs_.Disarm();
        Preferences::Instance().Save();
        EXPECT_EQ(OnDisk(File()), kNew);
        return vfs_.Counted();
    }

    fs::path File() const { return dir_ / "prefs.sqlite"; }

    // Right after a save met its fault: one warning at most; with none the new
    // record is on disk, with one the old (`before`) or the new, never a mix;
    // the game plays on with the new one. Returns the warnings.
    int CheckAfterTheFault(const Record& before) {
        const int warned = Said(kNotOnDisk);
        EXPECT_LE(warned, 1);
        const Record during = OnDisk(File());
        if (warned == 0) {
            EXPECT_EQ(Text(during), "new") << "a save answered Durable";
        } else {
            EXPECT_TRUE(during == before || during == kNew) << Text(during);
        }
        EXPECT_EQ(Text(Get(PrefsStore::Current())), "new");
        return warned;
    }

    fs::path root_;
    fs::path dir_;
    FaultVfs vfs_;
};

// Every operation of one save of the record fails in turn, once or for good.
// The game plays on with the new record in memory and says so once; a save that
// answered Durable is in the file; the file holds the old record or the new,
// never a mix, while the store runs and after it closed; a passing fault is
// mended by the store's retry, a lasting one is said to lose the changes.
TEST_F(StoreFaults, EachOperationOfASaveFailingOnceOrForGood) {
    struct Kind {
        Op op;
        int code;
        const char* name;
    };
    const Kind kinds[] = {{Op::Write, SQLITE_IOERR_WRITE, "write"},
                          {Op::Write, SQLITE_FULL, "write, disk full"},
                          {Op::Sync, SQLITE_IOERR_FSYNC, "sync"},
                          {Op::Truncate, SQLITE_IOERR_TRUNCATE, "truncate"},
                          {Op::Open, SQLITE_CANTOPEN, "open"}};
    int cases = 0;
    for (Start start : {Start::AfterOthers, Start::FirstOfRun}) {
        const FaultVfs::Counts counts = CountOneSave(start);
        ASSERT_GT(counts.writes, 0);
        ASSERT_GT(counts.syncs, 0);
        for (const Kind& kind : kinds) {
            for (Mode mode : {Mode::Once, Mode::FromThenOn}) {
                for (int n = 1; n <= counts.Of(kind.op); ++n) {
                    const std::string name =
                        std::string(start == Start::FirstOfRun ? "first save of a run" : "a save") +
                        ", " + kind.name + " " + std::to_string(n) + " of " +
                        std::to_string(counts.Of(kind.op)) + " failing " + FaultVfs::Name(mode);
                    SCOPED_TRACE(name);
                    ++cases;
                    Prepare("case" + std::to_string(cases), start);
                    StderrToFile err(root_ / ("case" + std::to_string(cases) + ".stderr"));
                    const int injected = vfs_.Injected();
                    vfs_.Arm(kind.op, n, mode, kind.code);
                    Preferences::Instance().Save();
                    EXPECT_GT(vfs_.Injected(), injected) << "the fault never came";

                    const int warned = CheckAfterTheFault(kOld);

                    Record closed{};
                    if (mode == Mode::Once) {
                        EXPECT_TRUE(Reaches(File(), kNew))
                            << "not retried: " << Text(OnDisk(File()));
                        Preferences::Instance().Save();
                        EXPECT_EQ(Said(kNotOnDisk), warned);
                        PrefsStore::SetCurrent(PrefsStore::InMemory());
                        closed = OnDisk(File());
                        EXPECT_EQ(Text(closed), "new");
                    } else {
                        EXPECT_EQ(warned, 1);
                        Preferences::Instance().Save();  // still failing: nothing more said
                        EXPECT_EQ(Said(kNotOnDisk), 1);
                        PrefsStore::SetCurrent(PrefsStore::InMemory());
                        closed = OnDisk(File());
                        // A failed sync leaves the new record written but not known to be
                        // on the disk; the log keeps it whole, so a later run may find it.
                        if (kind.op == Op::Sync) {
                            EXPECT_TRUE(closed == kOld || closed == kNew) << Text(closed);
                        } else {
                            EXPECT_EQ(Text(closed), "old");
                        }
                    }
                    const std::vector<std::string> lines = err.Stop();
                    EXPECT_EQ(CountWith(lines, kLost), mode == Mode::FromThenOn ? 1 : 0);
                    // The failed commit is told once, by the record; the store adds nothing.
                    EXPECT_EQ(CountWith(lines, "could not save"), 0);
                    EXPECT_EQ(CountWith(lines, File().string()), static_cast<int>(lines.size()));

                    vfs_.Disarm();
                    std::string notice;
                    auto reopened = PrefsStore::Open(dir_, &notice);
                    EXPECT_EQ(notice, "");
                    EXPECT_EQ(Text(Get(*reopened)), Text(closed));
                }
            }
        }
    }
    std::printf("%d faults injected over %d cases\n", vfs_.Injected(), cases);
}

// Files in the folder other than the store and SQLite's own beside it: a
// store moved aside as damaged would show here.
std::vector<std::string> Others(const fs::path& dir) {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "prefs.sqlite" && name != "prefs.sqlite-wal" && name != "prefs.sqlite-shm" &&
            name != "prefs.sqlite-journal")
            others.push_back(name);
    }
    return others;
}

// Opening the store and its first save, on a disk that fails: start-up either
// stops with one line and the file as it was, never moved aside as damaged, or
// the game runs on as after any failed save.
TEST_F(StoreFaults, FaultsFromOpeningTheStoreToItsFirstSave) {
    for (bool existing : {true, false}) {
        Record before = kOld;
        if (!existing) before.fill(kAbsent);
        auto prepare = [&](const std::string& name) {
            if (existing) {
                Prepare(name, Start::AfterOthers);
                PrefsStore::SetCurrent(PrefsStore::InMemory());
            } else {
                StaticState::ResetAll();
                Debug::StartCapture();
                dir_ = root_ / name;
                Put(PrefsStore::Current(), kNew);
                Preferences::Instance();  // loads the new record; the folder is not there yet
            }
        };
        auto openAndSave = [&] {
            PrefsStore::SetCurrent(PrefsStore::Open(dir_));
            Preferences::Instance().Save();
        };

        prepare(existing ? "count-existing" : "count-new");
        vfs_.Disarm();
        openAndSave();
        const FaultVfs::Counts counts = vfs_.Counted();
        std::printf("%s store, opening and first save: %d writes, %d syncs, %d opens\n",
                    existing ? "an existing" : "a new", counts.writes, counts.syncs, counts.opens);
        ASSERT_GT(counts.opens, 0);

        int cases = 0, ran = 0, stopped = 0;
        for (Op op : {Op::Open, Op::Write, Op::Sync}) {
            for (Mode mode : {Mode::Once, Mode::FromThenOn}) {
                for (int n = 1; n <= counts.Of(op); ++n) {
                    SCOPED_TRACE(std::string(existing ? "an existing" : "a new") + " store, " +
                                 FaultVfs::Name(op) + " " + std::to_string(n) + " of " +
                                 std::to_string(counts.Of(op)) + " failing " +
                                 FaultVfs::Name(mode));
                    const std::string name =
                        (existing ? "existing" : "new") + std::to_string(++cases);
                    prepare(name);
                    StderrToFile err(root_ / (name + ".stderr"));
                    vfs_.Arm(op, n, mode, FaultVfs::DefaultCode(op));
                    bool opened = true;
                    try {
                        openAndSave();
                    } catch (const PrefsStoreError& error) {
                        opened = false;
                        const std::string line = error.what();
                        EXPECT_NE(line.find(dir_.string()), std::string::npos) << line;
                        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
                    }
                    if (opened) {
                        CheckAfterTheFault(before);
                        PrefsStore::SetCurrent(PrefsStore::InMemory());
                    }
                    const std::vector<std::string> lines = err.Stop();
                    EXPECT_LE(CountWith(lines, "could not save"), 1);
                    vfs_.Disarm();
                    if (fs::exists(dir_)) {
                        EXPECT_EQ(Others(dir_), std::vector<std::string>{});
                    }
                    const Record after = OnDisk(File());
                    std::string notice;
                    EXPECT_EQ(Get(*PrefsStore::Open(dir_, &notice)), AsRead(after));
                    EXPECT_EQ(notice, "");
                    if (opened && (Said(kNotOnDisk) == 0 || mode == Mode::Once)) {
                        EXPECT_EQ(Text(after), "new");  // closing wrote what had failed
                    } else if (opened && op != Op::Sync) {
                        EXPECT_EQ(Text(after), Text(before));
                    } else if (existing) {
                        EXPECT_TRUE(after == before || after == kNew) << Text(after);
                    }
                    ++(opened ? ran : stopped);
                    if (!opened) {
                        EXPECT_EQ(Text(after), Text(before));
                    }
                }
            }
        }
        std::printf(
            "%d cases: start-up stopped with one line in %d, the game ran on in %d; "
            "%d faults injected so far\n",
            cases, stopped, ran, vfs_.Injected());
    }
}

// Closing checkpoints the log into the store file; a fault there loses nothing
// that a save answered Durable for.
TEST_F(StoreFaults, FaultsWhileClosingLoseNothingSaved) {
    auto saved = [&](const std::string& name) {
        Prepare(name, Start::AfterOthers);
        Preferences::Instance().Save();
        ASSERT_EQ(Said(kNotOnDisk), 0);
    };
    saved("count");
    vfs_.Disarm();
    PrefsStore::SetCurrent(PrefsStore::InMemory());
    const FaultVfs::Counts counts = vfs_.Counted();
    int cases = 0;
    for (Op op : {Op::Write, Op::Sync, Op::Truncate}) {
        for (Mode mode : {Mode::Once, Mode::FromThenOn}) {
            for (int n = 1; n <= counts.Of(op); ++n) {
                SCOPED_TRACE(std::string(FaultVfs::Name(op)) + " " + std::to_string(n) + " of " +
                             std::to_string(counts.Of(op)) + " failing " + FaultVfs::Name(mode));
                saved("close" + std::to_string(++cases));
                StderrToFile err(root_ / ("close" + std::to_string(cases) + ".stderr"));
                vfs_.Arm(op, n, mode, FaultVfs::DefaultCode(op));
                PrefsStore::SetCurrent(PrefsStore::InMemory());
                vfs_.Disarm();
                EXPECT_EQ(err.Stop(), std::vector<std::string>{}) << "nothing was unsaved";
                EXPECT_EQ(Text(OnDisk(File())), "new");
                std::string notice;
                EXPECT_EQ(Text(Get(*PrefsStore::Open(dir_, &notice))), "new");
                EXPECT_EQ(notice, "");
            }
        }
    }
    EXPECT_GT(cases, 0);
    std::printf("%d cases, %d faults injected\n", cases, vfs_.Injected());
}

// Mending a damaged store on a failing disk: every write, sync and open of
// the mend fails in turn, once or for good. Start-up stops with one line or
// runs on; either way, once the disk is sound, the next start holds the values
// that still read, says why, and the damaged file is aside whole.
TEST_F(StoreFaults, MendingADamagedStoreOnAFailingDisk) {
    auto damage = [&](const std::string& name) {
        StaticState::ResetAll();
        Debug::StartCapture();
        dir_ = root_ / name;
        vfs_.Disarm();
        {
            auto store = PrefsStore::Open(dir_);
            Put(*store, kOld);
        }
        sqlite3* db = nullptr;
        sqlite3_open(File().c_str(), &db);
        sqlite3_exec(db, "INSERT INTO prefs VALUES('odd', 9, 1)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    auto asideHoldsOdd = [&] {
        int found = 0;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (!entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) continue;
            sqlite3* db = nullptr;
            sqlite3_open_v2((entry.path() / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY,
                            nullptr);
            found += sqlite3_exec(db, "SELECT 1 FROM prefs WHERE key = 'odd'", nullptr, nullptr,
                                  nullptr) == SQLITE_OK;
            sqlite3_close(db);
        }
        return found;
    };
    damage("count");
    vfs_.Disarm();
    { PrefsStore::Open(dir_); }
    const FaultVfs::Counts counts = vfs_.Counted();
    ASSERT_GT(counts.writes, 0);
    int cases = 0, stopped = 0;
    for (Op op : {Op::Write, Op::Sync, Op::Open}) {
        for (Mode mode : {Mode::Once, Mode::FromThenOn}) {
            for (int n = 1; n <= counts.Of(op); ++n) {
                SCOPED_TRACE(std::string(FaultVfs::Name(op)) + " " + std::to_string(n) + " of " +
                             std::to_string(counts.Of(op)) + " failing " + FaultVfs::Name(mode));
                damage("mend" + std::to_string(++cases));
                vfs_.Arm(op, n, mode, FaultVfs::DefaultCode(op));
                std::string notice;
                try {
                    auto store = PrefsStore::Open(dir_, &notice);
                    EXPECT_EQ(Text(Get(*store)), "old");
                } catch (const PrefsStoreError& error) {
                    ++stopped;
                    const std::string line = error.what();
                    EXPECT_NE(line.find(dir_.string()), std::string::npos) << line;
                    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
                }
                vfs_.Disarm();
                std::string again;
                auto store = PrefsStore::Open(dir_, &again);
                EXPECT_EQ(Text(Get(*store)), "old");
                EXPECT_FALSE(store->HasKey("odd"));
                EXPECT_NE((notice + again).find(R"(("odd"))"), std::string::npos)
                    << notice << " / " << again;
                EXPECT_EQ(asideHoldsOdd(), 1);
            }
        }
    }
    std::printf("%d cases, start-up stopped in %d; %d faults injected\n", cases, stopped,
                vfs_.Injected());
}

}  // namespace
