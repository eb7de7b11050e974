/*
 * Tests the saved-preferences store against real files, mostly through the fixture, which gives
 * each test its own temporary folder and opens stores on it. A typical test writes values or
 * plants a damaged file, opens the store, then checks the values, the notice and the bytes left on
 * disk. Kills, full disks and possible hangs are played out in forked children, which report back
 * through their wait status or through files. The helpers read and patch store files as raw bytes
 * or through separate SQLite connections, so a check doesn't rest on the store's own answers
 * alone.
 */
#include "platform/store/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/store/SqlitePrefsStore.h"

namespace fs = std::filesystem;

namespace {
// A file that can't be opened reads as an empty string, since the iterator on a failed stream is
// at its end at once. Callers that need the file to be there check for a non-empty result.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed when the statement ends. The bytes can be
// read back, or opened by a store, right after the call.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Compares floats by their bits, because == can't do it here: -0.0f == 0.0f is true although the
// sign differs, and a NaN is unequal even to itself.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Runs body in a fresh child process and returns its wait status. The parent
// must have no store open, so that no writer thread is running at the fork.
int RunInChild(const std::function<void()>& body) {
    // Output still in stdio buffers would be copied into the child by the fork and could then be
    // written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            // An exception must not climb out of here in the child: it would return into the test
            // runner, and two processes would go on running the tests. Exit code 90 marks this
            // case for the parent.
            body();
        } catch (...) {
            _exit(90);
        }
        // _exit skips the exit handlers and static destructors copied from the parent, and it
        // doesn't flush stdio, so a body that needs its standard error on disk flushes it first.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// In a child: every file stops growing at 64 KiB, as on a full disk, and
// standard error goes to `errors`. Returns the limit that lifts it again.
rlimit FillTheDisk(const fs::path& errors) {
    // Growing a file past RLIMIT_FSIZE raises this signal, which ends the process by default.
    // Ignored, the write fails with an error instead, as the store would see on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Copied before the change, so that the caller can pass it to setrlimit and let files grow
    // again.
    const rlimit full = limit;
    // Lowers the soft limit and leaves the hard one as it was, because a process without
    // privileges may raise its soft limit again only as far as the hard one.
    limit.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::freopen(errors.c_str(), "w", stderr);
    return full;
}

// The path named after "moved aside to " in a notice.
fs::path MovedTo(const std::string& notice) {
    // The 15 is the length of "moved aside to ". The path runs to the next space, so a path that
    // itself holds a space would be cut there. With no space after it, the count becomes huge and
    // substr stops at the end of the notice. Other notices give an empty path.
    const auto to = notice.find("moved aside to ");
    if (to == std::string::npos) return {};
    return notice.substr(to + 15, notice.find(' ', to + 15) - to - 15);
}

// Takes the path by value and appends to its last name: "prefs.sqlite" becomes "prefs.sqlite-wal".
// The / operator would make it a file in a folder instead.
fs::path WithWal(fs::path file) {
    file += "-wal";
    return file;
}

// Tells the planned kill from other ends. A normal exit, such as code 90 for an exception, and a
// death by another signal, such as the one from alarm, both give false.
bool KilledBySigkill(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Gives each test an empty folder, and with Open a store on it. A test may call Open repeatedly;
// each call makes a new store on the same file, and a store returned into a temporary is closed at
// the end of that statement.
class PrefsStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable string that ends with them.
        // The folder gets a name nobody else uses, so parallel runs don't meet.
        std::string pattern = testing::TempDir() + "prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // A failed clean-up is left unsaid, so that it can't turn a passing test into a failing
        // one or throw out of TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path File() const { return dir_ / "prefs.sqlite"; }
    // The notice is optional. Tests that expect one pass a string and compare its text; the others
    // drop it.
    std::unique_ptr<PrefsStore> Open(std::string* notice = nullptr) {
        return PrefsStore::Open(dir_, notice);
    }

    // The bytes of a real store of ours, closed cleanly, made in a folder of its own.
    std::string StoreBytes(int keys) {
        // Key i holds 100 copies of one letter, 'a' + i % 26, so key0 holds a's and key27 holds
        // b's. Tests can thus work out the right value from the key alone. The folder lies inside
        // dir_ and is removed again before the bytes are returned.
        const fs::path other = dir_ / "source";
        {
            // The inner scope destroys the store before the file is read. While it is open, part
            // of the values may still be in the WAL, and the main file alone would be incomplete.
            auto store = PrefsStore::Open(other);
            for (int i = 0; i < keys; ++i) {
                store->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
            }
        }
        std::string bytes = ReadBytes(other / "prefs.sqlite");
        fs::remove_all(other);
        return bytes;
    }

    fs::path dir_;
};

// Runs the same steps on a store with a file and on one in memory, so that both keep one contract:
// a read gives the default when the key is missing or holds another type.
TEST_F(PrefsStoreTest, ReadsReturnTheDefaultUnlessTheTypeMatches) {
    for (bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "sqlite" : "in memory");
        auto store = onDisk ? Open() : PrefsStore::InMemory();
        EXPECT_EQ(store->GetInt("missing", 7), 7);
        EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
        EXPECT_EQ(store->GetString("missing", "none"), "none");
        EXPECT_FALSE(store->HasKey("missing"));

        store->SetInt("shots", 3);
        EXPECT_EQ(store->GetInt("shots", 7), 3);
        // The stored int 3 is not converted: asking for a float gives the default 2.5f, and asking
        // for a string gives "none".
        EXPECT_EQ(store->GetFloat("shots", 2.5f), 2.5f);
        EXPECT_EQ(store->GetString("shots", "none"), "none");

        store->SetString("shots", "three");  // a later write may change the type
        EXPECT_EQ(store->GetInt("shots", 7), 7);
        EXPECT_EQ(store->GetString("shots"), "three");

        // A PrefKey carries the key's name, type and default together, so Get needs no default of
        // its own: 0.8f before the first Set, 0.25f after it.
        const PrefKey<float> volume{"volume", 0.8f};
        EXPECT_EQ(store->Get(volume), 0.8f);
        store->Set(volume, 0.25f);
        EXPECT_EQ(store->Get(volume), 0.25f);

        store->DeleteKey("shots");
        // Deleting a key that was never set must be harmless.
        store->DeleteKey("never-set");
        EXPECT_FALSE(store->HasKey("shots"));
        EXPECT_TRUE(store->HasKey("volume"));
        store->DeleteAll();
        EXPECT_TRUE(store->List().empty());
        // The two kinds differ in this answer: a store with no file must say that the values live
        // in memory only, rather than claim they are on disk.
        EXPECT_EQ(store->Save(),
                  onDisk ? PrefsStore::SaveResult::Durable : PrefsStore::SaveResult::MemoryOnly);
    }
}

// The keys go in as c, b, a, d and must come out by name. Each value must be printed as a person
// would write it.
TEST_F(PrefsStoreTest, ListIsSortedAndPrintable) {
    auto store = Open();
    store->SetString("c.name", "Red Fox");
    store->SetFloat("b.volume", 0.1f);
    store->SetInt("a.score", -7);
    store->SetFloat("d.big", 1e30f);

    const auto entries = store->List();
    ASSERT_EQ(entries.size(), 4u);
    // Floats must print in short form. Widened to a double, 0.1f would show as
    // 0.10000000149011612, so "0.1" shows that the text is made from the float.
    const std::pair<PrefsStore::Type, std::string> expected[] = {
        {PrefsStore::Type::Int, "-7"},
        {PrefsStore::Type::Float, "0.1"},
        {PrefsStore::Type::String, "Red Fox"},
        {PrefsStore::Type::Float, "1e+30"},
    };
    const char* keys[] = {"a.score", "b.volume", "c.name", "d.big"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, keys[i]);
        EXPECT_EQ(entries[i].type, expected[i].first);
        EXPECT_EQ(entries[i].value, expected[i].second);
    }
}

TEST_F(PrefsStoreTest, ValuesComeBackExactlyAfterReopening) {
    // The borders of the int range, plus zero and -1. None of them is 1, the default used when
    // reading back, so a lost key can't pass for a kept one.
    const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // Values that a detour through text or a careless comparison would change: signed zero, the
    // smallest denormal, both infinities and NaN. 16777216 is 2^24, the point beyond which a float
    // can't hold every whole number.
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            16777216.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The explicit length 10 keeps the bytes after the NUL; built from the bare literal, the
    // string would end after "nul". The 200000 characters are far more than one database page
    // holds.
    const std::string strings[] = {"", std::string("nul\0inside", 10), "Jäger über Öde",
                                   std::string(200000, 'x')};
    {
        auto store = Open();
        for (int i : ints) store->SetInt("int" + std::to_string(i), i);
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            store->SetFloat("float" + std::to_string(i), floats[i]);
        }
        for (std::size_t i = 0; i < std::size(strings); ++i) {
            store->SetString("string" + std::to_string(i), strings[i]);
        }
        store->SetInt("", 42);  // odd keys are keys too
        // A key of four bytes with a NUL inside. If the store cut it at the NUL it would be kept
        // as "k", which the HasKey check after reopening rules out.
        store->SetInt(std::string("k\0ey", 4), 43);
    }  // no Save: closing is durable too

    auto store = Open();
    for (int i : ints) EXPECT_EQ(store->GetInt("int" + std::to_string(i), 1), i);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // Compared as bits, so that -0.0f must keep its sign and the NaN can be compared at all.
        EXPECT_EQ(Bits(store->GetFloat("float" + std::to_string(i), 1.0f)), Bits(floats[i]))
            << floats[i];
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(store->GetString("string" + std::to_string(i), "?"), strings[i]);
    }
    EXPECT_EQ(store->GetInt(""), 42);
    EXPECT_EQ(store->GetInt(std::string("k\0ey", 4)), 43);
    EXPECT_FALSE(store->HasKey("k"));
}

// The first store stays open while others read the same file. What Save has returned for must be
// visible to them, deletions and changes of type included.
TEST_F(PrefsStoreTest, SavedChangesAreSeenByASecondStore) {
    auto first = Open();
    first->SetInt("kept", 1);
    first->SetInt("deleted", 2);
    first->Save();
    // This second store is a temporary and is closed again at once, before the first one goes on
    // writing.
    EXPECT_EQ(Open()->GetInt("deleted"), 2);

    first->DeleteKey("deleted");
    first->SetString("kept", "now a string");
    first->Save();
    auto second = Open();
    EXPECT_FALSE(second->HasKey("deleted"));
    EXPECT_EQ(second->GetString("kept"), "now a string");

    // A write after DeleteAll in the same batch must outlive the delete.
    first->DeleteAll();
    // Order within a batch matters: if the pending DeleteAll were carried out after this write,
    // the file would end up empty. One entry named "after" must be left.
    first->SetInt("after", 3);
    first->Save();
    const auto entries = Open()->List();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "after");
}

// Save's promise is that the values are on disk when it returns. The child is killed straight
// after it, and the parent looks for the values with a store of its own.
TEST_F(PrefsStoreTest, SavedValuesSurviveAKillRightAfterSave) {
    const int status = RunInChild([&] {
        auto store = Open();
        for (int i = 0; i < 300; ++i) store->SetInt("trophy" + std::to_string(i), i);
        store->SetString("name", "stag");
        store->Save();
        // SIGKILL can't be caught, so no destructor runs and closing the store can't write what
        // Save might have missed.
        raise(SIGKILL);
    });
    ASSERT_TRUE(KilledBySigkill(status)) << status;

    auto store = Open();
    for (int i = 0; i < 300; ++i) ASSERT_EQ(store->GetInt("trophy" + std::to_string(i), -1), i);
    EXPECT_EQ(store->GetString("name"), "stag");
}

// No Save is called here, so the values can reach the disk only through the store's own timed
// write, which must have happened within the 1.1 seconds before the kill.
TEST_F(PrefsStoreTest, UnsavedValuesSurviveAKillASecondLater) {
    const int status = RunInChild([&] {
        auto store = Open();
        store->SetInt("level", 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        raise(SIGKILL);
    });
    ASSERT_TRUE(KilledBySigkill(status)) << status;
    EXPECT_EQ(Open()->GetInt("level"), 4);
}

// Values set one after another are written together even when the main thread
// is slow between them, so the file never holds half of a record: the writer
// waits for a pause in the changes, not only for the first change to age.
TEST_F(PrefsStoreTest, ABurstOfChangesIsNeverWrittenInHalves) {
    using namespace std::chrono_literals;
    // Eleven values of 1 are the starting point, so the sum on disk is 11. Once they are all
    // rewritten as 2 it is 22, and a sum from 12 to 21 shows that a part of the burst was written
    // alone.
    auto store = Open();
    for (int i = 0; i < 11; ++i) store->SetInt("value" + std::to_string(i), 1);
    ASSERT_EQ(store->Save(), PrefsStore::SaveResult::Durable);
    // What a fresh connection finds in the file.
    auto query = [&](const char* sql) {
        // Opens a separate read-only connection for each query, so the answer comes from what has
        // been committed and not from the values the store holds in memory.
        sqlite3* db = nullptr;
        sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        sqlite3_step(stmt);
        const int result = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return result;
    };
    // The LIKE pattern leaves out "other" and "slider", which would spoil the sum.
    auto onDisk = [&] { return query("SELECT sum(value) FROM prefs WHERE key LIKE 'value%'"); };

    store->SetInt("other", 1);  // the first change of the batch, written ~250 ms from now
    // With a first change due after about 250 ms, this wait ends just before that moment. The
    // eleven writes, 3 ms apart, then take some 33 ms and run from about 240 to 273 ms, across it.
    std::this_thread::sleep_for(240ms);
    for (int i = 0; i < 11; ++i) {  // across the moment that first change is due
        store->SetInt("value" + std::to_string(i), 2);
        std::this_thread::sleep_for(3ms);
    }
    // Read before the Save below, which would complete the batch and hide a half-written one. Both
    // whole states are right: the burst may or may not be on disk yet.
    const int total = onDisk();
    EXPECT_TRUE(total == 11 || total == 22) << total << ": some of the values only";
    ASSERT_EQ(store->Save(), PrefsStore::SaveResult::Durable);
    EXPECT_EQ(onDisk(), 22);

    // Waiting for a pause does not hold back a steady stream (a dragged slider).
    for (int i = 0; i < 120; ++i) {
        // 120 steps of 10 ms make 1.2 seconds without a longer pause. A writer that waited for
        // silence alone would have written nothing by then, so there must be a limit to the
        // waiting. Save is not called, as it would write the key itself.
        store->SetInt("slider", i);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(query("SELECT count(*) FROM prefs WHERE key = 'slider'"), 1)
        << "nothing written in 1.2 s";
}

// Numbers in the SQLite header are stored with the high byte first, whatever the machine. The
// shifts are 24, 16, 8 and 0, so 0x12345678 is written as the bytes 12 34 56 78.
void PutBigEndian(std::string& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (24 - 8 * i));
}

// Offsets in the SQLite file header.
constexpr std::size_t kUserVersionAt = 60;
// Together with the user version this is what the damage cases below patch: a file can be given a
// foreign mark or another schema number without SQLite's help.
constexpr std::size_t kApplicationIdAt = 68;
// The page size the byte offsets in these tests count with. SQLite numbers pages from 1, so page n
// begins at (n - 1) * 4096, and the bytes from 4096 on are past page 1.
constexpr std::size_t kPageSize = 4096;

// Renames the table inside the schema, which starts on page 1. Both words have five letters, so
// the lengths and offsets SQLite stores stay right and the file still opens. The loop ends at the
// first match past page 1, or when there is none, since npos is larger than any offset. Rows on
// later pages are not touched.
std::string RenameTable(std::string bytes) {
    for (auto at = bytes.find("prefs"); at < kPageSize; at = bytes.find("prefs", at)) {
        bytes.replace(at, 5, "otter");
    }
    return bytes;
}

// Files that aren't a store this code can use must be moved away as they are, a fresh store put in
// their place and the move told in one line. None of these cases keeps a value.
TEST_F(PrefsStoreTest, ADamagedFileIsMovedAsideUntouched) {
    const std::string ours = StoreBytes(400);
    // Makes sure that the source store spreads over several pages, so that the patched header
    // isn't the whole of it.
    ASSERT_GE(ours.size(), 8 * kPageSize);
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
    };
    const Case cases[] = {
        {"garbage", [] { return std::string(5000, '\x5a'); }},
        {"text file", [] { return std::string("volume=0.8\nname=stag\n"); }},
        {"someone else's database",
         [&] {
             // With both marks set to zero and the table renamed, nothing in the header or the
             // schema names the file as a store.
             std::string bytes = RenameTable(ours);
             PutBigEndian(bytes, kApplicationIdAt, 0);
             PutBigEndian(bytes, kUserVersionAt, 0);
             return bytes;
         }},
        {"another application id",
         [&] {
             std::string bytes = ours;
             PutBigEndian(bytes, kApplicationIdAt, 0x12345678);
             return bytes;
         }},
        {"our mark without our table", [&] { return RenameTable(ours); }},
        {"newer schema",
         [&] {
             std::string bytes = ours;
             // A schema number above the one StoreBytes writes. Such a file is moved aside whole
             // rather than read in part.
             PutBigEndian(bytes, kUserVersionAt, 2);
             return bytes;
         }},
        {"an application id two bytes off",
         [&] {
             std::string bytes = ours;
             PutBigEndian(bytes, kApplicationIdAt, 0x48554F55);
             return bytes;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder between cases, or the files moved aside by an earlier case would lie
        // beside those of this one.
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        const std::string damaged = c.bytes();
        WriteBytes(File(), damaged);

        std::string notice;
        {
            auto store = Open(&notice);
            // The fresh store starts empty, and what is set now must be there after the reopening
            // below.
            EXPECT_TRUE(store->List().empty());
            store->SetInt("fresh", 1);
        }
        EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
        EXPECT_NE(notice.find(File().string()), std::string::npos) << notice;
        const auto to = notice.find("moved aside to ");
        ASSERT_NE(to, std::string::npos) << notice;
        const fs::path moved = notice.substr(to + 15, notice.find(' ', to + 15) - to - 15);
        // The file keeps its name inside a folder of its own,
        // DIR/prefs.sqlite.damaged-.../prefs.sqlite, so dir_ is two levels up.
        EXPECT_EQ(moved.parent_path().parent_path(), dir_);
        EXPECT_TRUE(moved.parent_path().filename().string().starts_with("prefs.sqlite.damaged-"))
            << moved;
        EXPECT_EQ(moved.filename(), "prefs.sqlite");
        EXPECT_EQ(ReadBytes(moved), damaged);

        std::string again;
        // The second start finds the fresh store and has nothing to say; the damage is not
        // reported again.
        EXPECT_EQ(Open(&again)->GetInt("fresh"), 1);
        EXPECT_EQ(again, "");
    }
}

// Three damaged files in quick succession each need a folder of their own. If the names were made
// from the time alone, moves within one second would collide, and a later file could replace an
// earlier one.
TEST_F(PrefsStoreTest, MovingAsideNeverOverwritesAnEarlierDamagedFile) {
    for (const char* bytes : {"first damaged file", "second damaged file", "third"}) {
        WriteBytes(File(), bytes);
        std::string notice;
        // The returned store is dropped at once and so closed. It leaves a fresh file behind,
        // which the next round overwrites with new damage.
        Open(&notice);
        ASSERT_FALSE(notice.empty());
    }
    // Compared as a set, because a directory is listed in no fixed order.
    std::set<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) {
            kept.insert(ReadBytes(entry.path() / "prefs.sqlite"));
        }
    }
    EXPECT_EQ(kept, (std::set<std::string>{"first damaged file", "second damaged file", "third"}));
}

// A WAL left next to a fresh file would be replayed into it or dropped.
TEST_F(PrefsStoreTest, ADamagedFileTakesItsWalAlong) {
    const int status = RunInChild([&] {
        // A temporary store, closed at the end of the statement. The value is therefore in the
        // main file before the next store opens.
        Open()->SetInt("in.the.file", 1);  // closing folds the WAL into the file
        auto store = Open();
        store->SetInt("in.the.wal", 2);
        store->Save();
        raise(SIGKILL);  // no checkpoint: the last change stays in prefs.sqlite-wal
    });
    ASSERT_TRUE(KilledBySigkill(status)) << status;
    const fs::path wal = dir_ / "prefs.sqlite-wal";
    const std::string walBytes = ReadBytes(wal);
    ASSERT_FALSE(walBytes.empty());
    // Overwrites the main file at its full length and leaves the WAL alone, so the file is beyond
    // reading while a WAL with real changes lies next to it.
    WriteBytes(File(), std::string(fs::file_size(File()), 'Z'));

    std::string notice;
    EXPECT_TRUE(Open(&notice)->List().empty());
    ASSERT_FALSE(notice.empty());
    // Together in one folder, where SQLite finds the one beside the other.
    const fs::path moved = MovedTo(notice);
    // Compares with == inside EXPECT_TRUE, so that a mismatch doesn't print the whole binary log.
    EXPECT_TRUE(ReadBytes(WithWal(moved)) == walBytes);
    EXPECT_FALSE(fs::exists(wal));
}

// A file of zero bytes is a valid empty database to SQLite, so it is a new store and not damage:
// no notice and nothing moved aside.
TEST_F(PrefsStoreTest, AnEmptyFileBecomesAStoreWithoutNotice) {
    WriteBytes(File(), "");
    std::string notice;
    Open(&notice)->SetInt("x", 5);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(Open(&notice)->GetInt("x"), 5);
    EXPECT_EQ(notice, "");
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.sqlite.damaged-"));
    }
}

// When the folder or file can't be used at all, Open must throw a PrefsStoreError of one line that
// names the path, with the reason after a colon.
TEST_F(PrefsStoreTest, AnUnusableDataFolderIsOneClearError) {
    WriteBytes(dir_ / "file.txt", "x");
    const fs::path readOnly = dir_ / "read-only";
    fs::create_directory(readOnly);
    // Mode 0555 lets the folder be listed and entered, but no file can be made in it. The other
    // folder is the opposite case: the folder can be written and the file in it can't.
    chmod(readOnly.c_str(), 0555);
    const fs::path readOnlyStore = dir_ / "read-only-store";
    fs::create_directory(readOnlyStore);
    WriteBytes(readOnlyStore / "prefs.sqlite", "");
    chmod((readOnlyStore / "prefs.sqlite").c_str(), 0444);

    const bool root = geteuid() == 0;  // root writes regardless of permission bits
    const struct {
        fs::path folder;
        std::string error;
        // The first two cases fail for any user, because a regular file stands where a folder is
        // needed. The other two rest on permission bits and are skipped for root.
        bool evenForRoot;
    } cases[] = {
        {dir_ / "file.txt" / "sub", "cannot create data folder " + (dir_ / "file.txt/sub").string(),
         true},
        {dir_ / "file.txt", "cannot create data folder " + (dir_ / "file.txt").string(), true},
        {readOnly, "cannot write to data folder " + readOnly.string(), false},
        {readOnlyStore,
         "cannot write to progress store " + (readOnlyStore / "prefs.sqlite").string(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        if (root && !c.evenForRoot) continue;
        try {
            PrefsStore::Open(c.folder);
            // Reached only if Open came back without throwing.
            ADD_FAILURE() << "no error";
        } catch (const PrefsStoreError& error) {
            const std::string line = error.what();
            EXPECT_TRUE(line.starts_with(c.error + ": ")) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
    chmod(readOnly.c_str(), 0755);
}

TEST_F(PrefsStoreTest, AFailedWriteKeepsTheValueAndIsRetried) {
    const fs::path errors = dir_ / "stderr.txt";
    // 300000 bytes can't fit under the 64 KiB limit, so a write that includes this value fails
    // until the limit is lifted.
    const std::string big(300000, 'b');
    const int status = RunInChild([&] {
        auto store = Open();
        store->SetInt("small", 1);
        using Result = PrefsStore::SaveResult;
        // The bits are handed over in the exit status, which holds eight of them. They are 1 to 32
        // for the Save calls and 128 for the reason; 64 stands alone for lost values. A status of
        // 18, for example, means that the calls marked 2 and 16 were wrong.
        int wrong = 0;  // a bit per Save that answered wrongly
        if (store->Save() != Result::Durable) wrong |= 1;
        const rlimit full = FillTheDisk(errors);

        store->SetString("big", big);
        if (store->Save() != Result::Failed) wrong |= 2;
        // A small change must fail too, because the large one is still waiting with it. An answer
        // of Durable here would hide that "big" isn't on disk.
        store->SetInt("small", 2);
        if (store->Save() != Result::Failed) wrong |= 4;
        if (store->Save() != Result::Failed) wrong |= 8;  // nothing new, still not on disk
        const bool toldWhy = !store->SaveProblem().empty();
        // Read while the disk still refuses: the failed writes must not have cost the values in
        // memory.
        const bool kept = store->GetString("big") == big && store->GetInt("small") == 2;
        setrlimit(RLIMIT_FSIZE, &full);
        // With room again, the same Save must write what had been kept back, without the caller
        // setting the values a second time.
        if (store->Save() != Result::Durable) wrong |= 16;
        if (store->Save() != Result::Durable) wrong |= 32;  // nothing pending
        // The reason must be there while saving fails and gone after a save that worked, or a
        // caller would show an old problem.
        if (!toldWhy || !store->SaveProblem().empty()) wrong |= 128;
        std::fflush(stderr);
        // Leaves without destroying the store, so closing can't write anything. What the parent
        // finds was put there by Save.
        _exit(kept ? wrong : 64);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits of the Save calls that answered wrongly";

    // The caller of a failed commit says so, with SaveProblem's reason; the
    // store itself adds no second line.
    EXPECT_EQ(ReadBytes(errors), "");
    auto store = Open();
    EXPECT_EQ(store->GetString("big"), big);
    EXPECT_EQ(store->GetInt("small"), 2);
}

// With no commit waiting, the writer's own timed write is the one to say
// that the disk refused: once, however often its retries fail.
TEST_F(PrefsStoreTest, ABackgroundWriteThatFailsIsToldOnce) {
    // The child's standard error goes to this file, where the parent counts the lines after the
    // child has ended.
    const fs::path errors = dir_ / "stderr.txt";
    const int status = RunInChild([&] {
        auto store = Open();
        const rlimit full = FillTheDisk(errors);
        store->SetString("big", std::string(300000, 'b'));
        std::this_thread::sleep_for(std::chrono::milliseconds(2600));  // the write, two retries
        // Lifts the limit before the Save, which must then succeed: the failed background writes
        // have to leave the value waiting.
        setrlimit(RLIMIT_FSIZE, &full);
        const bool saved = store->Save() == PrefsStore::SaveResult::Durable;
        std::fflush(stderr);
        _exit(saved ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string reported = ReadBytes(errors);
    // One newline in all, although the write was tried more than once in that time.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
    EXPECT_TRUE(reported.starts_with("progress store " + File().string() +
                                     ": could not save 1 change(s) ("))
        << reported;
    EXPECT_NE(reported.find("); keeping them in memory and retrying"), std::string::npos)
        << reported;
}

// Closing tries to write what is pending, but it must give up when the disk keeps refusing, and
// say that changes were lost.
TEST_F(PrefsStoreTest, ClosingWhileWritesFailDoesNotHang) {
    const fs::path errors = dir_ / "stderr.txt";
    const int status = RunInChild([&] {
        alarm(10);  // a hang fails the test instead of stalling it
        auto store = Open();
        // The returned limit is dropped on purpose: the disk stays full until the child ends.
        FillTheDisk(errors);
        store->SetString("big", std::string(300000, 'b'));
        // Destroys the store while its value can't be written; this is the call that must come
        // back.
        store.reset();
        std::fflush(stderr);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_NE(ReadBytes(errors).find("lost at close"), std::string::npos) << ReadBytes(errors);
}

// Follows the store that the rest of the program shares. It begins as one without a file, shown by
// an empty File(), and goes back to that on a reset.
TEST_F(PrefsStoreTest, CurrentStoreIsReplacedAndReset) {
    EXPECT_TRUE(PrefsStore::Current().File().empty());
    PrefsStore::SetCurrent(Open());
    EXPECT_EQ(PrefsStore::Current().File(), File());
    PrefsStore::Current().SetInt("coins", 9);
    PrefsStore::SetCurrent(PrefsStore::InMemory());  // the old store is flushed on the way out
    // Reads through a new store, so the value must have reached the file when the earlier current
    // store was replaced.
    EXPECT_EQ(Open()->GetInt("coins"), 9);

    PrefsStore::Current().SetInt("coins", 10);
    // The reset must drop the values too. The current store outlives a single test, so "coins"
    // would otherwise leak into the next one.
    StaticState::ResetAll();
    EXPECT_TRUE(PrefsStore::Current().File().empty());
    EXPECT_FALSE(PrefsStore::Current().HasKey("coins"));
}
// Changes a closed store behind its back, as another tool or a bad disk would.
void ExecSql(const fs::path& file, const std::string& sql) {
    // Works on a file that no store has open. Closing this last connection folds its WAL into the
    // main file, so the change is in the bytes the tests read next. A failed ASSERT here returns
    // from this function only, not from the test.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    // sqlite3_free does nothing for a null pointer, which is what error still is after a success.
    sqlite3_free(error);
    sqlite3_close(db);
}

// One row the loader can't accept must not cost the rest. The original is moved aside, the four
// good values go into a new file, and the notice names what was dropped.
TEST_F(PrefsStoreTest, AnOddRowIsLeftOutAndEverythingElseIsKept) {
    struct Case {
        const char* name;
        std::string sql;
        std::string named;  // how the notice names the dropped keys
    };
    // Each row breaks one rule. 4294967296 is 2^32, too large for an int. The double 0.1 has no
    // exact float equal to it. X'6b6579' is a blob with the bytes of "key". In the last case the
    // keys sort as text, so odd10 comes before odd2, and eight of twelve are named, leaving "4
    // more".
    const Case cases[] = {
        {"text under the int type", "INSERT INTO prefs VALUES('mycoins', 0, 'lots')",
         R"(("mycoins"))"},
        {"an int beyond 32 bits", "INSERT INTO prefs VALUES('level', 0, 4294967296)",
         R"(("level"))"},
        {"an unknown type code", "INSERT INTO prefs VALUES('volume', 7, 1)", R"(("volume"))"},
        {"a type that is no number", "INSERT INTO prefs VALUES('t', 'int', 1)", R"(("t"))"},
        {"a double where a float belongs", "INSERT INTO prefs VALUES('slider_value', 1, 0.1)",
         R"(("slider_value"))"},
        {"a key that is no text", "INSERT INTO prefs VALUES(X'6b6579', 0, 5)", R"(("key"))"},
        {"control bytes in the key",
         "INSERT INTO prefs VALUES('bad' || char(10) || char(27) || '[2J', 2, X'00')",
         R"(("bad\n\x1b[2J"))"},
        {"twelve odd rows",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12)"
         " INSERT INTO prefs SELECT 'odd' || i, 9, i FROM n",
         R"(("odd1", "odd10", "odd11", "odd12", "odd2", "odd3", "odd4", "odd5" and 4 more))"},
    };
    const fs::path noticeFile = dir_ / "notice.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        {
            auto store = Open();
            store->SetInt("coins", 250);
            store->SetInt("_level_snow", 7);
            store->SetString("name", "stag");
            store->SetFloat("sensitivity", 2.5f);
        }
        ExecSql(File(), c.sql);
        // Checks that the row is in the main file and not in a log beside it, since the next line
        // takes these bytes as the whole original.
        ASSERT_FALSE(fs::exists(dir_ / "prefs.sqlite-wal"));
        const std::string original = ReadBytes(File());

        // Killed right after opening: the kept values must already be in the new file.
        const int status = RunInChild([&] {
            std::string notice;
            auto store = Open(&notice);
            // The child is about to be killed, so it hands the notice over in a file. The kernel
            // already has the bytes once the write returns, and the kill doesn't undo that.
            WriteBytes(noticeFile, notice);
            raise(SIGKILL);
        });
        ASSERT_TRUE(KilledBySigkill(status)) << status;

        const std::string notice = ReadBytes(noticeFile);
        EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
        // The key with control bytes must appear escaped. A raw escape byte could change the
        // terminal that shows the line.
        EXPECT_EQ(notice.find('\x1b'), std::string::npos) << notice;
        EXPECT_TRUE(notice.starts_with("progress store " + File().string() + " holds ")) << notice;
        EXPECT_NE(notice.find(c.named), std::string::npos) << notice;
        EXPECT_TRUE(notice.ends_with(" and keeping the other 4 value(s)")) << notice;
        const fs::path moved = MovedTo(notice);
        EXPECT_EQ(moved.parent_path().parent_path(), dir_) << notice;
        EXPECT_EQ(ReadBytes(moved), original);

        // The kill may have come before the line was shown: it is said again
        // until a store has closed.
        std::string again;
        auto store = Open(&again);
        // The second opening reads the new file, which is in order, and still gives the same
        // words: the notice has to be stored until it can count as shown.
        EXPECT_EQ(again, notice);
        EXPECT_EQ(store->List().size(), 4u);
        EXPECT_EQ(store->GetInt("coins"), 250);
        EXPECT_EQ(store->GetInt("_level_snow"), 7);
        EXPECT_EQ(store->GetString("name"), "stag");
        EXPECT_EQ(store->GetFloat("sensitivity"), 2.5f);
        // A clean close is what ends the repetition, so the opening after it is silent.
        store.reset();
        std::string after;
        EXPECT_EQ(Open(&after)->List().size(), 4u);
        EXPECT_EQ(after, "");
    }
    fs::remove(noticeFile);
}

// If no row can be accepted there is nothing to keep, and the notice must end with the words for a
// fresh start instead of a count of kept values.
TEST_F(PrefsStoreTest, OnlyOddRowsStartFromDefaults) {
    Open()->SetInt("coins", 1);
    ExecSql(File(), "UPDATE prefs SET type = 5");
    std::string notice;
    EXPECT_TRUE(Open(&notice)->List().empty());
    EXPECT_TRUE(notice.ends_with(" and starting from defaults")) << notice;
    EXPECT_NE(notice.find(R"(("coins"))"), std::string::npos) << notice;
}

// A read or write with another type than the stored one gives one warning per key, however often
// it happens. The warning has to name both types, and say whether the old value is still there or
// has just been replaced.
TEST_F(PrefsStoreTest, AValueOfAnotherTypeIsReportedOnceBeforeItIsReplaced) {
    using Store = PrefsStore;
    struct Case {
        const char* name;
        std::function<void(Store&)> stored;
        std::function<void(Store&)> use;  // twice: reads must give the default
        std::string line;                 // after "progress store FILE: "
    };
    // Bytes that must not reach a log line raw: a newline, an escape, the two bytes c2 9b that
    // encode a C1 control, and ff, which is never valid UTF-8. The ä is valid and printable, so it
    // stays as it is in the expected text.
    const std::string oddKey =
        "a\nb\x1b\xc2\x9b\xff"
        "ä";  // a C1 control, a stray byte
    const Case cases[] = {
        {"string read as int", [](Store& s) { s.SetString("mycoins", "lots"); },
         [](Store& s) { EXPECT_EQ(s.GetInt("mycoins", 3), 3); },
         R"("mycoins" is stored as a string, not an int; reads give the default until it is )"
         "written again"},
        {"int read as float", [](Store& s) { s.SetInt("slider_value", 2); },
         [](Store& s) { EXPECT_EQ(s.GetFloat("slider_value"), 0.0f); },
         R"("slider_value" is stored as an int, not a float; reads give the default until )"
         "it is written again"},
        {"float read as string", [](Store& s) { s.SetFloat("LastRewardTime", 1.5f); },
         [](Store& s) { EXPECT_EQ(s.GetString("LastRewardTime", "none"), "none"); },
         R"("LastRewardTime" is stored as a float, not a string; reads give the default )"
         "until it is written again"},
        {"overwritten unread", [](Store& s) { s.SetString("level", "7"); },
         [](Store& s) { s.SetInt("level", 8); },
         R"("level" is stored as a string and is now replaced by an int)"},
        {"odd bytes in the key", [&](Store& s) { s.SetInt(oddKey, 1); },
         [&](Store& s) { EXPECT_EQ(s.GetString(oddKey), ""); },
         R"("a\nb\x1b\xc2\x9b\xffä" is stored as an int, not a string; reads give the default )"
         "until it is written again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        c.stored(*Open());
        // Drops warnings captured before this point, so that the comparison below sees those of
        // the second store alone.
        Debug::ClearCaptured();
        auto store = Open();  // the value comes from the file
        c.use(*store);
        // The same use again must add no second warning.
        c.use(*store);
        EXPECT_EQ(Debug::Warnings(),
                  (std::vector<std::string>{"progress store " + File().string() + ": " + c.line}));
    }

    // The game's own cycle: read, get the default, write the new value back.
    Debug::ClearCaptured();
    auto store = PrefsStore::InMemory();
    store->SetString("mycoins", "lots");
    // The string can't be read as an int, so GetInt gives its default of 0 and coins becomes 200.
    // The write then turns the key into an int.
    const int coins = store->GetInt("mycoins") + 200;
    store->SetInt("mycoins", coins);
    EXPECT_EQ(store->GetInt("mycoins"), 200);
    ASSERT_EQ(Debug::Warnings().size(), 1u);
    // A store without a file has no path to name, so the colon follows "progress store" directly.
    EXPECT_TRUE(Debug::Warnings()[0].starts_with(R"(progress store: "mycoins" is stored as)"))
        << Debug::Warnings()[0];
    Debug::ClearCaptured();
}

// A folder, link or pipe at the store's path, or at the path of its log, is the player's and must
// be neither moved nor replaced. The game then runs on a store in memory and the notice gives the
// reason.
TEST_F(PrefsStoreTest, SomethingThatIsNoFileAtTheStorePathIsLeftAlone) {
    const fs::path wal = dir_ / "prefs.sqlite-wal";
    const fs::path elsewhere = dir_ / "elsewhere";
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string reason;
        // Checked after the child has ended: whatever stood in the way must still be what it was,
        // with its contents.
        std::function<bool()> untouched;
        std::size_t read = 0;  // values the run still has from the file
    };
    const Case cases[] = {
        {"a folder",
         [&] {
             fs::create_directory(File());
             WriteBytes(File() / "inside", "keep");
         },
         File().string() + " is a folder, not a file",
         [&] { return fs::is_directory(File()) && ReadBytes(File() / "inside") == "keep"; }},
        {"a dangling link", [&] { fs::create_symlink(elsewhere, File()); },
         File().string() + " is a link to " + elsewhere.string() + ", which does not exist",
         [&] { return fs::is_symlink(File()) && !fs::exists(fs::symlink_status(elsewhere)); }},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(File().c_str(), 0600), 0); },
         File().string() + " is a named pipe, not a file",
         [&] { return fs::is_fifo(fs::symlink_status(File())); }},
        {"a link to a folder",
         [&] {
             fs::create_directory(elsewhere);
             fs::create_symlink(elsewhere, File());
         },
         File().string() + " leads to a folder, not a file",
         [&] { return fs::is_symlink(File()) && fs::is_empty(elsewhere); }},
        {"a named pipe for its log", [&] { ASSERT_EQ(mkfifo(wal.c_str(), 0600), 0); },
         wal.string() + " is a named pipe, not a file",
         [&] { return fs::is_fifo(fs::symlink_status(wal)) && !fs::exists(File()); }},
        // The store itself reads: this run has its values, and the line says
        // what to move away.
        {"a folder for the log of a store that reads",
         [&] {
             // The one case where the main file is good. Its three values must be read even though
             // the log's path is blocked.
             WriteBytes(File(), StoreBytes(3));
             fs::create_directory(wal);
         },
         wal.string() + " is a folder, not a file",
         [&] { return fs::is_directory(wal) && fs::file_size(File()) > 0; }, 3},
    };
    const fs::path noticeFile = dir_ / "notice.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        c.make();
        // Runs in a child because opening a named pipe can wait forever for the other end.
        const int status = RunInChild([&] {
            alarm(10);  // a hang fails the case instead of stalling the test
            std::string notice;
            auto store = Open(&notice);
            WriteBytes(noticeFile, notice);
            store->SetInt("level", 3);  // the game plays on from memory
            // An empty File() shows that the store has no file behind it. The list holds what was
            // read plus "level": one value in most cases, four where three were read.
            const bool ok = store->File().empty() && store->GetInt("level") == 3 &&
                            store->List().size() == c.read + 1 &&
                            store->Save() == PrefsStore::SaveResult::MemoryOnly;
            _exit(ok ? 0 : 1);
        });
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string notice = ReadBytes(noticeFile);
        EXPECT_TRUE(notice.starts_with("progress store " + File().string() + " cannot be used (" +
                                       c.reason + "); "))
            << notice;
        EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
        if (c.read > 0) {
            EXPECT_NE(notice.find("its " + std::to_string(c.read) + " value(s) read"),
                      std::string::npos)
                << notice;
            // Tells the player what to clear away, as this store would work again without the
            // folder in its log's place.
            EXPECT_TRUE(notice.ends_with(" until prefs.sqlite-wal is moved away")) << notice;
        }
        EXPECT_TRUE(c.untouched());
    }
    fs::remove(noticeFile);

    // A link to a real store is a store.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    // The target has another name than the store, so this works only if Open follows the link to
    // it.
    WriteBytes(dir_ / "real.sqlite", StoreBytes(1));
    fs::create_symlink(dir_ / "real.sqlite", File());
    std::string notice;
    auto store = Open(&notice);
    EXPECT_EQ(notice, "");
    EXPECT_FALSE(store->File().empty());
    EXPECT_EQ(store->GetString("key0"), std::string(100, 'a'));
}

// Gives the number of a process that has just ended. The wait reaps the child, so the number
// belongs to no process until the system hands it out again.
pid_t DeadPid() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST_F(PrefsStoreTest, WriteProbesLeftByAKilledRunAreRemoved) {
    // The name a probe file has for a given process number. The parameter is generic, so plain
    // ints work as well as pid_t.
    const auto probe = [&](auto pid) { return dir_ / (".write-probe-" + std::to_string(pid)); };
    // A leftover is removed only if its number belongs to no other running process and its content
    // is what a probe can hold. Process 1 always runs, 100 bytes are too many, and "notes" is no
    // number; those files stay.
    const struct {
        fs::path file;
        std::string bytes;
        bool removed;
    } cases[] = {
        {probe(DeadPid()), "x", true},
        {probe(getpid()), "", true},  // our own number, left by an earlier run
        {probe(1), "x", false},       // a running process may be probing right now
        {probe(DeadPid()), std::string(100, 'x'), false},  // not what a probe holds
        {dir_ / ".write-probe-notes", "x", false},
    };
    for (const auto& c : cases) WriteBytes(c.file, c.bytes);
    // Opening the store is what clears the leftovers away.
    Open()->SetInt("x", 1);
    for (const auto& c : cases) EXPECT_EQ(!fs::exists(c.file), c.removed) << c.file;
}

// The mask keeps the permission bits and drops the file type. A path that can't be read gives 0,
// which matches no expected mode, so a missing file fails the comparison.
mode_t Mode(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// What the store makes holds progress and is readable by its owner only, even
// under an umask that takes nothing away; what the player made keeps its mode.
TEST_F(PrefsStoreTest, FilesTheStoreMakesAreItsOwnersOnly) {
    // With an umask of 0, a file's mode is exactly what its maker asked for, so a careless 0666
    // would show. The umask belongs to the whole process, so it is put back at the end.
    const mode_t umaskBefore = umask(0);
    // Neither of the two levels exists yet. Open has to make both, and both must be closed to
    // others.
    const fs::path fresh = dir_ / "new" / "data";
    const fs::path players = dir_ / "players";
    fs::create_directory(players);
    chmod(players.c_str(), 0755);
    WriteBytes(players / "prefs.sqlite", "");
    chmod((players / "prefs.sqlite").c_str(), 0644);
    const fs::path damaged = dir_ / "damaged";
    fs::create_directory(damaged);
    chmod(damaged.c_str(), 0750);
    // 4096 bytes that are no database, so the file is moved aside and a new one made. The old mode
    // 0644 must not pass to the new file.
    WriteBytes(damaged / "prefs.sqlite", std::string(4096, 'x'));
    chmod((damaged / "prefs.sqlite").c_str(), 0644);

    const struct {
        fs::path folder;
        mode_t folderMode;
        mode_t fileMode;  // the store, its -wal and -shm while it is open
    } cases[] = {
        {fresh, 0700, 0600},
        {players, 0755, 0644},
        {damaged, 0750, 0600},  // the file made in place of the moved one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        std::string notice;
        auto store = PrefsStore::Open(c.folder, &notice);
        store->SetInt("level", 2);
        // Saving while the store is open makes sure that the -wal and -shm files exist when their
        // modes are read.
        ASSERT_EQ(store->Save(), PrefsStore::SaveResult::Durable);
        EXPECT_EQ(Mode(c.folder), c.folderMode);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            EXPECT_EQ(Mode(c.folder / ("prefs.sqlite" + std::string(suffix))), c.fileMode)
                << suffix;
        }
    }
    EXPECT_EQ(Mode(dir_ / "new"), 0700);
    for (const auto& entry : fs::directory_iterator(damaged)) {
        if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) {
            // The folder made for the damaged file is closed to others, although the file inside
            // is still readable by its own mode.
            EXPECT_EQ(Mode(entry.path()), 0700);
            EXPECT_EQ(Mode(entry.path() / "prefs.sqlite"), 0644) << "the moved file keeps its mode";
        }
    }
    umask(umaskBefore);
}
}  // namespace

// Files the fuzzer made that once stopped start-up, left the game unable to
// save, or put a raw control byte in the notice: each is moved aside with one
// printable line, what can still be read is kept, and the fresh file saves.
TEST_F(PrefsStoreTest, FilesTheFuzzerFoundAreMovedAsideAndTheStoreSaves) {
    // A file from the crash folder, a piece of text its notice must hold, and the number of values
    // that can still be read from it.
    struct Case {
        const char* file;
        const char* said;
        std::size_t kept;
    };
    const Case cases[] = {
        {"prefs_store-schema-format-5.sqlite", "(unsupported file format)", 0},
        {"prefs_store-corrupt-but-looks-empty.sqlite", "corruption", 0},
        {"prefs_store-write-version-3.sqlite", "(write version 3) is one this game cannot write",
         5},
        {"prefs_store-write-version-101-rollback-journal.sqlite", "(write version 101)", 5},
        {"prefs_store-control-byte-in-notice.sqlite", "unrecognized token: \"\\x08\"", 0},
    };
    const fs::path crashes = fs::path(HUNT_SOURCE_DIR) / "tests/fuzz/crashes";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Removes the log files too: SQLite could take a WAL left by an earlier case as part of
        // the next file.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(File().string() + suffix);
        fs::copy_file(crashes / c.file, File());
        std::string notice;
        std::unique_ptr<PrefsStore> store;
        ASSERT_NO_THROW(store = Open(&notice));
        EXPECT_NE(notice.find(c.said), std::string::npos) << notice;
        EXPECT_NE(notice.find("moved aside to"), std::string::npos) << notice;
        // Bytes below 0x20 are control characters, newline included. The cast is needed where char
        // is signed, as the bytes of a UTF-8 letter would be negative there and fail the test.
        EXPECT_TRUE(std::all_of(notice.begin(), notice.end(), [](char ch) {
            return static_cast<unsigned char>(ch) >= 0x20;
        })) << notice;
        EXPECT_EQ(store->List().size(), c.kept);
        store->SetInt("after", 1);
        EXPECT_EQ(store->Save(), PrefsStore::SaveResult::Durable);
        // Closes the store before the next Open. Assigned directly, the new store would be opened
        // while the old one still had the file.
        store.reset();
        notice.clear();
        store = Open(&notice);
        EXPECT_EQ(notice, "");
        EXPECT_EQ(store->List().size(), c.kept + 1);
    }
}

namespace {
// Replaces the one place `from` is stored in the file (a key of equal length),
// as a flipped bit would.
void Flip(const fs::path& file, const std::string& from, const std::string& to) {
    // A failed ASSERT in here ends this function only; the caller goes on with the file unchanged.
    std::string bytes = ReadBytes(file);
    const auto at = bytes.find(from, kPageSize);  // past the schema on page 1
    ASSERT_NE(at, std::string::npos) << from;
    // A second match would leave one copy of the key intact, and the file would not have the
    // damage the case describes.
    ASSERT_EQ(bytes.find(from, at + 1), std::string::npos) << from;
    // The lengths are equal, so no offset in the page moves and the file stays well formed apart
    // from the key's order.
    bytes.replace(at, from.size(), to);
    WriteBytes(file, bytes);
}

// What a lookup through the file's index answers for key, as SQLite gives it.
std::optional<int> LookUp(const fs::path& file, const std::string& key) {
    // Asks by key, so SQLite searches the tree instead of reading all rows. Where two rows share a
    // key, the answer is the one that the search meets. No row gives nullopt.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<int> value;
    if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

// Returns -1 when the query can't be run, so a broken file isn't taken for one with no matching
// rows. The condition goes into the SQL as it is written.
int CountRows(const fs::path& file, const std::string& where) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, ("SELECT count(*) FROM prefs WHERE " + where).c_str(), -1, &stmt,
                       nullptr);
    const int count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// The step to die at. It is a global because the hook is a plain function and can't carry it. Only
// a child sets it; in the parent it stays null and the hook does nothing.
const char* killAt = nullptr;
void KillAtStep(const char* step) {
    if (killAt && std::strcmp(step, killAt) == 0) raise(SIGKILL);
}
}  // namespace

// An index out of order passes SQLite's quick check; the loader met two rows
// for one key and kept the first, so a value written since (through the index)
// was lost and a flip between two guns' keys went unsaid. The file is damage:
// one line, moved aside, and the row kept is the one a lookup returns.
TEST_F(PrefsStoreTest, TwoRowsForOneKeyKeepTheOneALookupFinds) {
    struct Case {
        const char* name;
        std::string from, to;  // the key as written, and as the flip leaves it
        std::string named;     // in the notice
        std::map<std::string, std::optional<int>> expected;  // nullopt: as a lookup finds it
    };
    // In the first case two rows named k030 hold 30 and 31. In the second, two rows named Vehicle2
    // hold 0 and 1. In the third no key is doubled, but k0s1 now stands before k032 although 's'
    // sorts after the digits.
    const Case cases[] = {
        {"a key flipped onto its neighbour",
         "k031",
         "k030",
         R"(two rows for one key ("k030"), the one a lookup finds kept)",
         {{"k030", std::nullopt}, {"k029", 29}, {"k032", 32}}},
        {"gun 5's key flipped onto gun 1's",
         "Vehicle6",
         "Vehicle2",
         R"(("Vehicle2"))",
         {{"Vehicle2", std::nullopt}, {"Vehicle5", 0}}},
        {"a key flipped out of its place",
         "k031",
         "k0s1",
         R"(keys out of order ("k0s1", "k032"))",
         {{"k0s1", 31}, {"k030", 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        {
            auto store = Open();
            for (int i = 0; i < 100; ++i) {
                // The letter, three digits and the closing NUL take five bytes, so eight are
                // enough for i up to 99. The zeros in front keep the keys in number order when
                // sorted as text.
                char key[8];
                std::snprintf(key, sizeof key, "k%03d", i);
                store->SetInt(key, i);
            }
            for (int gun = 2; gun <= 6; ++gun)
                store->SetInt("Vehicle" + std::to_string(gun), gun == 6 ? 1 : 0);
        }
        Flip(File(), c.from, c.to);
        const std::string damaged = ReadBytes(File());
        // A copy, filled in by asking SQLite itself where the case has no fixed value. This must
        // come before Open, which moves the damaged file away.
        std::map<std::string, std::optional<int>> expected = c.expected;
        for (auto& [key, value] : expected)
            if (!value) value = LookUp(File(), key);

        std::string notice;
        {
            auto store = Open(&notice);
            EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
            EXPECT_NE(notice.find(c.named), std::string::npos) << notice;
            EXPECT_TRUE(ReadBytes(MovedTo(notice)) == damaged) << notice;
            for (const auto& [key, value] : expected)
                EXPECT_EQ(store->GetInt(key, -1), *value) << key;
            // The key as it was before the flip is no longer in the file, and the store must not
            // invent it.
            EXPECT_FALSE(store->HasKey(c.from));
            // The prefs tool's own round: set, commit, start again.
            store->SetInt(c.to, 555);
            // Writes the key that had two rows. After the reopening there must be one row with
            // 555; a second row left in the new file could bring the old value back.
            ASSERT_EQ(store->Save(), PrefsStore::SaveResult::Durable);
        }
        std::string again;
        auto store = Open(&again);
        EXPECT_EQ(again, "");
        EXPECT_EQ(store->GetInt(c.to), 555);
        EXPECT_EQ(CountRows(File(), "key = '" + c.to + "'"), 1);
    }
}

// Damage SQLite reports, in the header or in a page, costs only the rows it
// hides: every row that still reads is kept, each with its own value.
TEST_F(PrefsStoreTest, DamageCostsOnlyTheRowsItHides) {
    constexpr int kKeys = 400;
    const std::string ours = StoreBytes(kKeys);
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        // A lower bound, since how many rows a page holds is SQLite's affair. Of 400 keys, the
        // overwritten page must leave at least 300 and the halved file at least 133; the lost root
        // page may leave none.
        int atLeast;  // values kept
        const char* said;
    };
    const Case cases[] = {
        {"one bit of the application id",
         [&] {
             std::string bytes = ours;
             // Flips one bit in the last of the four bytes of the id. The rows are untouched, so
             // all 400 must be kept, unlike with a file whose id is wholly different.
             bytes[kApplicationIdAt + 3] ^= 0x10;
             return bytes;
         },
         kKeys, "its header is damaged: application id"},
        {"one bit of the schema number",
         [&] {
             std::string bytes = ours;
             PutBigEndian(bytes, kUserVersionAt, 0);
             return bytes;
         },
         kKeys, "its header is damaged: schema 0"},
        {"an overwritten page",
         [&] {
             std::string bytes = ours;
             // Offset 3 * 4096 is the start of page 4, so the header, the schema and the root page
             // stay readable.
             bytes.replace(3 * kPageSize, kPageSize, std::string(kPageSize, '\x7f'));
             return bytes;
         },
         kKeys * 3 / 4, "could not be read whole ("},
        {"the last pages cut off", [&] { return ours.substr(0, ours.size() / 2); }, kKeys / 3,
         "could not be read whole ("},
        {"the root page overwritten",
         [&] {
             std::string bytes = ours;
             // Offset 4096 is page 2, the table's root. Without it the way down to the other pages
             // is lost, which is why this case demands no values.
             bytes.replace(kPageSize, kPageSize, std::string(kPageSize, '\x7f'));
             return bytes;
         },
         0, "could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        const std::string damaged = c.bytes();
        WriteBytes(File(), damaged);

        std::string notice;
        std::size_t kept = 0;
        {
            auto store = Open(&notice);
            EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
            EXPECT_NE(notice.find(c.said), std::string::npos) << notice;
            EXPECT_TRUE(ReadBytes(MovedTo(notice)) == damaged) << notice;
            const auto entries = store->List();
            kept = entries.size();
            EXPECT_GE(kept, static_cast<std::size_t>(c.atLeast));
            for (const auto& e : entries) {
                // Takes the number behind "key" and works out the value StoreBytes gave it: key27
                // gives 27 % 26 = 1, so 100 b's. A value that had slipped to another key would
                // fail here.
                const int i = std::stoi(e.key.substr(3));
                EXPECT_EQ(e.value, std::string(100, 'a' + i % 26)) << e.key;
            }
            if (kept > 0) {
                EXPECT_TRUE(notice.ends_with(" and keeping the " + std::to_string(kept) +
                                             " value(s) that still read"))
                    << notice;
            }
            store->SetInt("after", 1);
            EXPECT_EQ(store->Save(), PrefsStore::SaveResult::Durable);
        }
        std::string again;
        // The values kept, plus "after". They come from the new file, and the silent opening shows
        // that it is in order.
        EXPECT_EQ(Open(&again)->List().size(), kept + 1);
        EXPECT_EQ(again, "");
    }
}

// A kill between any two steps of putting a mended store in place: the next
// start finishes the move, the damaged file keeps its -wal beside it (all its
// values readable there), the values kept are all there, and the notice is
// said again. Nothing is left half-made.
TEST_F(PrefsStoreTest, AKillAtAnyStepOfAMendLosesNothing) {
    const fs::path wal = dir_ / "prefs.sqlite-wal";
    auto damage = [&] {
        // Leaves one good value in the main file. The child below adds another and an odd row that
        // stay in the WAL, so a mend has to read both files.
        Open()->SetInt("in.the.file", 1);  // closing folds the WAL into the file
        const int status = RunInChild([&] {
            auto store = Open();
            store->SetInt("in.the.wal", 2);
            store->Save();
            sqlite3* db = nullptr;  // an odd row, in the WAL as well
            // A second connection, opened while the store still is, so that its row goes to the
            // same WAL. Neither is closed before the kill, so nothing folds the log into the file.
            sqlite3_open(File().c_str(), &db);
            sqlite3_exec(db, "INSERT INTO prefs VALUES('odd', 9, 1)", nullptr, nullptr, nullptr);
            raise(SIGKILL);
        });
        ASSERT_TRUE(KilledBySigkill(status)) << status;
        ASSERT_TRUE(fs::exists(wal));
    };
    // The names come from the store itself, so a step added to the list there is tested here
    // without a change.
    const std::vector<std::string> steps = SqlitePrefsStore::MendSteps();
    ASSERT_FALSE(steps.empty());
    for (const std::string& step : steps) {
        SCOPED_TRACE("killed after: " + step);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        damage();
        const std::string fileBytes = ReadBytes(File());
        const std::string walBytes = ReadBytes(wal);

        // Sets the hook in the child, so the parent's stores run without it. Open starts the mend
        // and dies at the chosen step.
        const int status = RunInChild([&] {
            killAt = step.c_str();
            SqlitePrefsStore::SetMendHook(KillAtStep);
            Open();
            // Reached only if the step never came. The exit is then no SIGKILL, and the ASSERT
            // below fails instead of the step passing untested.
            _exit(3);
        });
        ASSERT_TRUE(KilledBySigkill(status)) << status;
        // A mend done again names its folder by the second it is done in; a
        // notice left by the killed one would then show as a second notice.
        if (step == "notice kept") std::this_thread::sleep_for(std::chrono::milliseconds(1100));

        std::string notice;
        {
            auto store = Open(&notice);
            EXPECT_NE(notice.find(R"(holds 1 value(s) of unknown kind ("odd"), left out)"),
                      std::string::npos)
                << notice;
            // "; then " is looked for as the mark of two notices joined in one line.
            EXPECT_EQ(notice.find("; then "), std::string::npos) << "said twice: " << notice;
            EXPECT_EQ(store->List().size(), 2u);
            EXPECT_EQ(store->GetInt("in.the.file"), 1);
            EXPECT_EQ(store->GetInt("in.the.wal"), 2);
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        // Only the store and one folder may be left: no half-made file, no second folder and, with
        // the store closed, no log.
        ASSERT_EQ(names.size(), 2u) << testing::PrintToString(names);
        EXPECT_EQ(names[0], "prefs.sqlite");
        EXPECT_TRUE(names[1].starts_with("prefs.sqlite.damaged-")) << names[1];
        // A name that still ends in ".moving" would be a move that was begun and not finished.
        EXPECT_FALSE(names[1].ends_with(".moving")) << names[1];
        const fs::path moved = dir_ / names[1] / "prefs.sqlite";
        EXPECT_EQ(MovedTo(notice), moved) << notice;
        EXPECT_TRUE(ReadBytes(moved) == fileBytes);
        EXPECT_TRUE(ReadBytes(WithWal(moved)) == walBytes);
        // Both rows were in the WAL alone, so finding them shows that SQLite takes up the log
        // beside the moved file. This comes after the byte comparisons, because a connection may
        // change the files it opens.
        EXPECT_EQ(CountRows(moved, "key IN ('odd', 'in.the.wal')"), 2);

        std::string again;
        EXPECT_EQ(Open(&again)->List().size(), 2u);
        EXPECT_EQ(again, "");
    }
}

// What stands between the player and the store is said, not only SQLite's
// bare words: whose file it is, or that the disk is full.
TEST_F(PrefsStoreTest, AStoreOfAnotherUserSaysWhose) {
    // Only root can give up its user for another one in the child, so the test is skipped for
    // everyone else.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
    const struct {
        mode_t mode;
        std::string line;
    } cases[] = {
        {0600, "cannot open progress store " + File().string() +
                   ": unable to open database file (permission denied: prefs.sqlite (mode 0600) "
                   "belongs to user root (uid 0), and the game runs as "},
        {0644, "cannot write to progress store " + File().string() +
                   ": permission denied: prefs.sqlite (mode 0644) belongs to user root (uid 0), "
                   "and the game runs as "},
    };
    const fs::path said = dir_ / "said.txt";
    // Opens the folder to all, so that the mode of the store's file is the one thing in the way.
    // With 0600 the other user can't even read it; with 0644 reading works and writing fails,
    // hence the two different openings of the message.
    chmod(dir_.c_str(), 0777);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        fs::remove(File());
        WriteBytes(File(), StoreBytes(1));
        chmod(File().c_str(), c.mode);
        WriteBytes(said, "");
        // Made by root and opened to all beforehand, as the child has to write its message here
        // after giving up root.
        chmod(said.c_str(), 0666);
        const int status = RunInChild([&] {
            // The group goes first: once the user is no longer root, the process may not change
            // its group. Exit codes 4 and 5 tell a failed switch from a store that opened without
            // an error.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(4);
            try {
                Open();
            } catch (const PrefsStoreError& error) {
                WriteBytes(said, error.what());
                _exit(0);
            }
            _exit(5);
        });
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const std::string line = ReadBytes(said);
        EXPECT_TRUE(line.starts_with(c.line)) << line;
        // The line must also name the user the game runs as, not only the owner of the file.
        EXPECT_NE(line.find("(uid 65534)"), std::string::npos) << line;
    }
    chmod(dir_.c_str(), 0700);
}
