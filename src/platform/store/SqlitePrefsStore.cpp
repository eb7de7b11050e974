#include "platform/store/SqlitePrefsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/PrintableText.h"
#include "platform/core/PrivateFile.h"

namespace fs = std::filesystem;

namespace {
// Marks the file as this game's store; "HUNT".
constexpr std::int32_t kApplicationId = 0x48554E54;
// Raised with each change to the table layout.
constexpr int kSchemaVersion = 1;
// Writes wait this long so a burst of them goes to disk in one transaction,
// and then for a pause in the changes, so that values set one after another
// (the progress record's eleven) are never written in halves, even when the
// main thread is slow between them; a steady stream waits no longer than the
// longest delay.
constexpr auto kFlushDelay = std::chrono::milliseconds(250);
constexpr auto kQuietDelay = std::chrono::milliseconds(50);
constexpr auto kLongestDelay = std::chrono::milliseconds(750);
constexpr auto kRetryDelay = std::chrono::seconds(1);
// Bounds how long another program holding the file can stall us.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kFileName = "prefs.sqlite";
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)"
    " WITHOUT ROWID";

using Clock = std::chrono::steady_clock;
using Value = MapPrefsStore::Value;

// The file exists but is not a readable store of ours: it is moved aside.
struct Damaged {
    std::string reason;
};

[[noreturn]] void Fail(const std::string& line) {
    throw PrefsStoreError(line);
}

// One line, without SQLite's "*** in database main ***" headings.
std::string OneLine(std::string_view text) {
    std::string line;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto part = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (part.empty() || part.starts_with("***")) continue;
        if (!line.empty()) line += "; ";
        line += part;
    }
    return line;
}

// The store holds the player's progress: a file we make is theirs alone. SQLite
// gives its -wal, -shm and -journal files the main file's mode, so making this
// one 0600 first covers them all; the umask could only take bits away, so the
// mode is set on the open file as well. A file already there keeps its mode.
void CreateOwnerOnly(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;  // there already, or SQLite says what is wrong when it opens it
    ::fchmod(fd, 0600);
    ::close(fd);
}

// SQLite's message, which may quote bytes of a damaged file, as one printable line.
std::string Said(sqlite3* db) {
    return EscapedText(sqlite3_errmsg(db));
}

class Connection {
  public:
    Connection() = default;
    explicit Connection(const fs::path& file) {
        CreateOwnerOnly(file);
        const int rc = sqlite3_open_v2(file.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            std::string reason = db_ ? Said(db_) : sqlite3_errstr(rc);
            Close();
            Fail("cannot open progress store " + file.string() + ": " + reason);
        }
        // SQLite quietly opens a file it may not write read-only; every write would fail.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            Close();
            Fail("cannot write to progress store " + file.string() + ": Permission denied");
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // Until the file is known to be ours, closing must not checkpoint a WAL
        // into it: a file we move aside keeps its bytes.
        KeepCheckpointOnClose(false);
    }
    Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Close();
            db_ = std::exchange(other.db_, nullptr);
        }
        return *this;
    }
    ~Connection() { Close(); }

    sqlite3* get() const { return db_; }
    void KeepCheckpointOnClose(bool keep) {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 0 : 1, nullptr);
    }
    void Close() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

class Statement {
  public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept {
        std::swap(stmt_, other.stmt_);
        return *this;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Sorts SQLite's answers while looking at a file: damage moves the file aside,
// anything else (locked, unreadable, disk full) stops start-up.
void Check(int rc, sqlite3* db, const fs::path& file) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            throw Damaged{Said(db)};
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            Fail("progress store " + file.string() + " is in use by another program");
        default:
            Fail("cannot open progress store " + file.string() + ": " + Said(db));
    }
}

Statement Prepare(sqlite3* db, const char* sql, const fs::path& file) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    Statement statement(stmt);
    Check(rc, db, file);
    return statement;
}

void Exec(sqlite3* db, const char* sql, const fs::path& file) {
    Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, file);
}

void QuickCheck(sqlite3* db, const fs::path& file) {
    Statement stmt = Prepare(db, "PRAGMA quick_check(1)", file);
    const int rc = sqlite3_step(stmt.get());
    Check(rc, db, file);
    if (rc != SQLITE_ROW) return;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    std::string_view result = text ? text : "";
    if (result != "ok") throw Damaged{EscapedText(OneLine(result))};
}

// False for anything we never write.
bool ReadValue(sqlite3_stmt* row, Value& out) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return false;
    const std::int64_t type = sqlite3_column_int64(row, 1);
    const int stored = sqlite3_column_type(row, 2);
    if (type == 0 && stored == SQLITE_INTEGER) {
        const std::int64_t value = sqlite3_column_int64(row, 2);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }
    if (type == 1 && stored == SQLITE_FLOAT) {
        const double value = sqlite3_column_double(row, 2);
        const auto narrow = static_cast<float>(value);
        if (static_cast<double>(narrow) != value) return false;  // we only write floats
        out = narrow;
        return true;
    }
    if (type == 1 && stored == SQLITE_INTEGER) {
        // A NaN, kept as its bits: SQLite turns a NaN REAL into NULL.
        const std::int64_t bits = sqlite3_column_int64(row, 2);
        if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return false;
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isnan(value)) return false;
        out = value;
        return true;
    }
    if (type == 2 && stored == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        out = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
        return true;
    }
    return false;
}

// The key of a row as stored, whatever its SQLite type.
std::string KeyBytes(sqlite3_stmt* row) {
    const void* bytes = sqlite3_column_type(row, 0) == SQLITE_BLOB
                            ? sqlite3_column_blob(row, 0)
                            : static_cast<const void*>(sqlite3_column_text(row, 0));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, 0));
    return bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
}

enum class Found { Empty, Ours };

// A write version in the header that SQLite does not know (a flipped byte, or a
// format of the future) makes it open the file read-only: every change would be
// refused, run after run. Read from the file itself; null when it is one SQLite
// writes.
std::optional<std::string> UnwritableFormat(const fs::path& file) {
    unsigned char header[20] = {};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    constexpr char kMagic[] = "SQLite format 3";  // and its NUL
    if (got < static_cast<ssize_t>(sizeof header) ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    if (header[18] <= 2) return std::nullopt;
    return "its file format (write version " + std::to_string(header[18]) +
           ") is one this game cannot write";
}

// Reads a store of ours into `values`; throws Damaged for anything else. Rows we
// never write are left out and their keys added to `dropped`: one odd value must
// not cost the player everything else.
Found Examine(sqlite3* db, const fs::path& file, std::map<std::string, Value, std::less<>>& values,
              std::vector<std::string>& dropped) {
    // Here an error means a schema SQLite cannot read ("unsupported file
    // format", a malformed schema): the file, not the folder, is at fault.
    auto pragma = [&](const char* sql) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        Statement stmt(raw);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
        if ((rc & 0xff) == SQLITE_ERROR) throw Damaged{Said(db)};
        Check(rc, db, file);
        return rc == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : std::int64_t{0};
    };
    const auto applicationId = pragma("PRAGMA application_id");
    const auto version = pragma("PRAGMA user_version");
    const auto objects = pragma("SELECT count(*) FROM sqlite_schema");
    if (applicationId == 0 && version == 0 && objects == 0) {
        // A new file, or damage that reads as one: only the check tells them apart.
        QuickCheck(db, file);
        return Found::Empty;
    }
    if (applicationId != kApplicationId) throw Damaged{"not a progress store of this game"};
    if (version > kSchemaVersion) {
        throw Damaged{"written by a newer version of the game, schema " + std::to_string(version)};
    }
    if (version < kSchemaVersion) throw Damaged{"unknown schema " + std::to_string(version)};
    QuickCheck(db, file);

    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr);
    Statement rows(raw);
    if ((rc & 0xff) == SQLITE_ERROR) throw Damaged{Said(db)};  // no such table/column
    Check(rc, db, file);
    for (;;) {
        const int step = sqlite3_step(rows.get());
        Check(step, db, file);
        if (step == SQLITE_DONE) break;
        Value value;
        const bool textKey = sqlite3_column_type(rows.get(), 0) == SQLITE_TEXT;
        const bool known = ReadValue(rows.get(), value);
        std::string key = KeyBytes(rows.get());
        if (textKey && known) {
            values.emplace(std::move(key), std::move(value));
        } else {
            dropped.push_back(std::move(key));
        }
    }
    return Found::Ours;
}

// "a", "b" and 3 more: the keys a player can look for in the moved file.
std::string KeyList(const std::vector<std::string>& keys) {
    constexpr std::size_t kNamed = 8;
    std::string list;
    for (std::size_t i = 0; i < keys.size() && i < kNamed; ++i) {
        if (i > 0) list += ", ";
        list += QuotedKey(keys[i]);
    }
    if (keys.size() > kNamed) list += " and " + std::to_string(keys.size() - kNamed) + " more";
    return list;
}

// Why the thing at path is no file SQLite can use, or nothing when it is one or
// is absent. Looked at before opening: SQLite would block reading a named pipe
// and would create the target of a dangling link wherever it points.
std::optional<std::string> NotAFile(const fs::path& path) {
    std::error_code error;
    const fs::file_status own = fs::symlink_status(path, error);
    if (own.type() == fs::file_type::not_found) return std::nullopt;
    if (error) return path.string() + " cannot be examined: " + error.message();
    fs::file_status target = own;
    if (fs::is_symlink(own)) {
        target = fs::status(path, error);
        if (target.type() == fs::file_type::not_found) {
            const fs::path to = fs::read_symlink(path, error);
            return path.string() + " is a link to " + (error ? "a missing file" : to.string()) +
                   ", which does not exist";
        }
        if (error) return path.string() + " is a link that cannot be followed: " + error.message();
    }
    const char* what = nullptr;
    switch (target.type()) {
        case fs::file_type::regular:
            return std::nullopt;
        case fs::file_type::directory:
            what = "a folder";
            break;
        case fs::file_type::fifo:
            what = "a named pipe";
            break;
        case fs::file_type::socket:
            what = "a socket";
            break;
        case fs::file_type::block:
        case fs::file_type::character:
            what = "a device";
            break;
        default:
            what = "something else";
            break;
    }
    return path.string() + (fs::is_symlink(own) ? " leads to " : " is ") + what + ", not a file";
}

void Create(sqlite3* db, const fs::path& file) {
    // Table and marks go in together, so no half-made store is ever left behind.
    const std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateTable +
                            ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                            ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string reason = Said(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        Fail("cannot create progress store " + file.string() + ": " + reason);
    }
}

constexpr std::string_view kProbePrefix = ".write-probe-";

// A run killed during its write probe leaves the probe behind. Only files that
// look exactly like one (our name, at most the one byte we write, a process
// that is gone) are removed.
void RemoveStaleProbes(const fs::path& dir) {
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kProbePrefix)) continue;
        const std::string_view digits = std::string_view(name).substr(kProbePrefix.size());
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        const auto pid = static_cast<pid_t>(std::stol(std::string(digits)));
        if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH))
            continue;  // still running
        std::error_code ignored;
        const fs::file_status status = fs::symlink_status(it->path(), ignored);
        if (!fs::is_regular_file(status) || fs::file_size(it->path(), ignored) > 1) continue;
        fs::remove(it->path(), ignored);
    }
}

void PrepareFolder(const fs::path& dir) {
    std::error_code error;
    CreatePrivateFolders(dir, error);
    if (error) Fail("cannot create data folder " + dir.string() + ": " + error.message());
    RemoveStaleProbes(dir);

    // Permission bits say nothing for root or on a read-only mount: try it.
    const fs::path probe = dir / (std::string(kProbePrefix) + std::to_string(::getpid()));
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    int problem = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::write(fd, "x", 1) != 1) problem = errno;
        if (::close(fd) != 0 && problem == 0) problem = errno;
        ::unlink(probe.c_str());
    }
    if (problem != 0) {
        Fail("cannot write to data folder " + dir.string() + ": " + std::strerror(problem));
    }
}

fs::path WithSuffix(fs::path file, const std::string& suffix) {
    file += suffix;
    return file;
}

bool Exists(const fs::path& file) {
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error));
}

// Renames the file (and its WAL, which would otherwise be replayed into the new
// store) to prefs.sqlite.damaged-YYYYMMDD-HHMMSS[-N]. Never deletes anything.
fs::path MoveAside(const fs::path& file, const std::string& reason) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    const fs::path base = WithSuffix(file, std::string(".damaged-") + stamp);
    fs::path target = base;
    for (int n = 2; Exists(target) || Exists(WithSuffix(target, "-wal")); ++n) {
        target = WithSuffix(base, "-" + std::to_string(n));
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path from = WithSuffix(file, suffix);
        if (*suffix && !Exists(from)) continue;
        std::error_code error;
        fs::rename(from, WithSuffix(target, suffix), error);
        if (error) {
            Fail("progress store " + file.string() + " could not be read (" + reason +
                 ") nor moved aside: " + error.message());
        }
    }
    return target;
}

struct Pending {
    bool clearAll = false;                                             // applied before `changes`
    std::map<std::string, std::optional<Value>, std::less<>> changes;  // empty: delete
};
}  // namespace

// Owns the connection and the writer thread; the main thread only queues.
struct SqlitePrefsStore::Backend {
    Backend(Connection connection, fs::path path)
        : file(std::move(path)), db(std::move(connection)) {
        upsert = Prepare(db.get(), "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)",
                         file);
        remove = Prepare(db.get(), "DELETE FROM prefs WHERE key = ?", file);
        clear = Prepare(db.get(), "DELETE FROM prefs", file);
        writer = std::thread([this] { Run(); });
    }

    ~Backend() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_one();
        writer.join();
        upsert = {};
        remove = {};
        clear = {};
        db.KeepCheckpointOnClose(true);
        db.Close();
    }

    void Queue(std::string_view key, const Value* value) {
        std::unique_lock lock(mutex);
        auto it = pending.changes.find(key);
        if (it == pending.changes.end()) {
            it = pending.changes.emplace(std::string(key), std::nullopt).first;
        }
        if (value) {
            it->second = *value;
        } else {
            it->second.reset();
        }
        Queued(lock);
    }

    void QueueDeleteAll() {
        std::unique_lock lock(mutex);
        pending.changes.clear();
        pending.clearAll = true;
        Queued(lock);
    }

    // True once everything queued so far is on disk.
    bool Commit() {
        std::unique_lock lock(mutex);
        // A batch being written holds everything queued before it; otherwise the
        // next attempt takes all that is pending. A failed batch goes back to
        // pending, so nothing pending and nothing in flight means all is written.
        if (!hasPending && !writing) return true;
        const std::uint64_t target = hasPending ? started + 1 : started;
        if (hasPending) {
            saveWanted = true;
            wake.notify_one();
        } else {
            awaited = true;  // the batch in flight: its failure is ours to tell
        }
        done.wait(lock, [&] { return finished >= target; });
        // Any good attempt from the target on also wrote what failed before it.
        return lastWritten >= target;
    }

    // Why the last write failed; empty once one got through.
    std::string Problem() {
        std::lock_guard lock(mutex);
        return lastError;
    }

    const fs::path file;

  private:
    void Queued(std::unique_lock<std::mutex>& lock) {
        lastQueuedAt = Clock::now();
        if (hasPending) return;
        hasPending = true;
        firstPendingAt = lastQueuedAt;
        lock.unlock();
        wake.notify_one();
    }

    void Run() {
        std::unique_lock lock(mutex);
        int failuresAtClose = 0;
        for (;;) {
            if (!hasPending) {
                if (stop) return;
                wake.wait(lock, [&] { return stop || hasPending; });
                continue;
            }
            if (!stop && !saveWanted) {
                const auto settled =
                    std::min(std::max(firstPendingAt + kFlushDelay, lastQueuedAt + kQuietDelay),
                             firstPendingAt + kLongestDelay);
                const auto due = std::max(settled, retryAt);
                if (Clock::now() < due) {
                    wake.wait_until(lock, due, [&] { return stop || saveWanted; });
                    continue;
                }
            }

            Pending batch = std::exchange(pending, {});
            hasPending = false;
            awaited = saveWanted;
            saveWanted = false;
            writing = true;
            ++started;
            lock.unlock();
            std::string error;
            const bool written = Write(batch, error);
            const std::size_t count = batch.changes.size() + (batch.clearAll ? 1 : 0);
            lock.lock();

            writing = false;
            ++finished;
            if (written) {
                lastWritten = finished;
                failing = false;
                retryAt = {};
                lastError.clear();
            } else {
                lastError = error;
                // Later changes win over the failed ones; a later DeleteAll wins over all.
                if (!pending.clearAll) {
                    pending.changes.merge(batch.changes);
                    pending.clearAll = batch.clearAll;
                }
                hasPending = true;
                firstPendingAt = Clock::now();
                retryAt = firstPendingAt + kRetryDelay;
                // A commit that waits for this batch says so itself, once.
                const bool report = !failing && !awaited;
                failing = true;
                const bool giveUp = stop && ++failuresAtClose >= 2;
                const std::size_t unsaved = pending.changes.size() + (pending.clearAll ? 1 : 0);
                lock.unlock();
                if (giveUp) {
                    std::fprintf(stderr,
                                 "progress store %s: %zu unsaved change(s) lost at close (%s)\n",
                                 file.c_str(), unsaved, error.c_str());
                    done.notify_all();
                    return;
                }
                if (report) {
                    std::fprintf(
                        stderr,
                        "progress store %s: could not save %zu change(s) (%s); keeping them "
                        "in memory and retrying\n",
                        file.c_str(), count, error.c_str());
                }
                lock.lock();
            }
            done.notify_all();
        }
    }

    // One transaction; on failure nothing of the batch is on disk.
    bool Write(const Pending& batch, std::string& error) {
        sqlite3* handle = db.get();
        auto ok = [&](int rc) {
            if (rc == SQLITE_OK || rc == SQLITE_DONE) return true;
            if (error.empty()) error = Said(handle);
            return false;
        };
        auto step = [&](const Statement& stmt) {
            const bool stepped = ok(sqlite3_step(stmt.get()));
            sqlite3_reset(stmt.get());
            sqlite3_clear_bindings(stmt.get());
            return stepped;
        };

        bool good = ok(sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
        if (good && batch.clearAll) good = step(clear);
        for (auto it = batch.changes.begin(); good && it != batch.changes.end(); ++it) {
            const std::string& key = it->first;
            const std::optional<Value>& value = it->second;
            sqlite3_stmt* stmt = value ? upsert.get() : remove.get();
            sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (value) {
                sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()));
                if (const int* i = std::get_if<int>(&*value)) {
                    sqlite3_bind_int(stmt, 3, *i);
                } else if (const float* f = std::get_if<float>(&*value)) {
                    if (std::isnan(*f)) {
                        sqlite3_bind_int64(stmt, 3, std::bit_cast<std::uint32_t>(*f));
                    } else {
                        sqlite3_bind_double(stmt, 3, *f);
                    }
                } else {
                    const std::string& text = std::get<std::string>(*value);
                    sqlite3_bind_text64(stmt, 3, text.data(), text.size(), SQLITE_STATIC,
                                        SQLITE_UTF8);
                }
            }
            good = step(value ? upsert : remove);
        }
        if (good) good = ok(sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr));
        if (!good && !sqlite3_get_autocommit(handle)) {
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return good;
    }

    Connection db;
    Statement upsert;
    Statement remove;
    Statement clear;

    std::mutex mutex;
    std::condition_variable wake;  // writer: something to do
    std::condition_variable done;  // Save: an attempt finished
    Pending pending;
    bool hasPending = false;
    bool saveWanted = false;
    bool awaited = false;  // a Save waits for the batch being written
    std::string lastError;
    bool writing = false;
    bool failing = false;
    bool stop = false;
    Clock::time_point firstPendingAt;
    Clock::time_point lastQueuedAt;
    Clock::time_point retryAt;
    std::uint64_t started = 0;
    std::uint64_t finished = 0;
    std::uint64_t lastWritten = 0;  // number of the last attempt that was written

    std::thread writer;  // last: runs only once all of the above exists
};

namespace {
void Report(const std::string& line, std::string* notice) {
    if (notice) {
        *notice = line;
    } else {
        Debug::Warn(line);
    }
}
}  // namespace

std::unique_ptr<PrefsStore> SqlitePrefsStore::Open(const fs::path& dataDir, std::string* notice) {
    PrepareFolder(dataDir);
    const fs::path file = dataDir / kFileName;

    // Not ours to move or replace: the game plays on without saving.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (auto reason = NotAFile(WithSuffix(file, suffix))) {
            Report("progress store " + file.string() + " cannot be used (" + *reason +
                       "); left as it is, starting from defaults, and progress is not saved "
                       "this run",
                   notice);
            return PrefsStore::InMemory();
        }
    }

    Map values;
    Connection connection(file);
    std::string line;
    Found found = Found::Empty;
    bool keepValues = false;  // salvaged from a moved file: written to the fresh one
    auto reopen = [&](const std::string& reason) {
        connection.Close();
        const fs::path moved = MoveAside(file, reason);
        connection = Connection(file);
        Map none;
        std::vector<std::string> ignored;
        try {
            found = Examine(connection.get(), file, none, ignored);
        } catch (const Damaged& again) {
            Fail("cannot create progress store " + file.string() + ": " + again.reason);
        }
        return moved;
    };
    try {
        std::vector<std::string> dropped;
        found = Examine(connection.get(), file, values, dropped);
        if (auto format = UnwritableFormat(file)) {
            // Readable still: what it holds goes on in a fresh file.
            const fs::path moved = reopen(*format);
            line = "progress store " + file.string() + " cannot be written: " + *format +
                   "; moved aside to " + moved.string() +
                   (values.empty()
                        ? " and starting from defaults"
                        : " and keeping its " + std::to_string(values.size()) + " value(s)");
            keepValues = !values.empty();
        } else if (!dropped.empty()) {
            const std::string what = std::to_string(dropped.size()) + " value(s) of unknown kind";
            const fs::path moved = reopen("holds " + what);
            line = "progress store " + file.string() + " holds " + what + " (" + KeyList(dropped) +
                   "), left out; moved aside to " + moved.string() +
                   (values.empty()
                        ? " and starting from defaults"
                        : " and keeping the other " + std::to_string(values.size()) + " value(s)");
            keepValues = !values.empty();
        }
    } catch (const Damaged& damaged) {
        const fs::path moved = reopen(damaged.reason);
        line = "progress store " + file.string() + " could not be read (" + damaged.reason +
               "); moved aside to " + moved.string() + " and starting from defaults";
        values.clear();
    }

    std::unique_ptr<Backend> backend;
    try {
        Exec(connection.get(), "PRAGMA journal_mode=WAL", file);
        if (found == Found::Empty) Create(connection.get(), file);
        // Off the main thread except for Save, so a commit may wait for the disk.
        Exec(connection.get(), "PRAGMA synchronous=FULL", file);
        connection.KeepCheckpointOnClose(true);
        backend = std::make_unique<Backend>(std::move(connection), file);
    } catch (const Damaged& damaged) {
        Fail("cannot create progress store " + file.string() + ": " + damaged.reason);
    }
    std::unique_ptr<SqlitePrefsStore> store(
        new SqlitePrefsStore(std::move(backend), std::move(values)));
    if (keepValues) {
        // At once, so a crash now cannot lose what the moved file no longer serves.
        for (const auto& [key, value] : store->values_) store->backend_->Queue(key, &value);
        store->Save();  // a failure is reported by the writer and retried
    }
    if (!line.empty()) Report(line, notice);
    return store;
}

SqlitePrefsStore::SqlitePrefsStore(std::unique_ptr<Backend> backend, Map values)
    : backend_(std::move(backend)) {
    values_ = std::move(values);
}

SqlitePrefsStore::~SqlitePrefsStore() = default;

PrefsStore::SaveResult SqlitePrefsStore::Save() {
    return backend_->Commit() ? SaveResult::Durable : SaveResult::Failed;
}

std::string SqlitePrefsStore::SaveProblem() const {
    return backend_->Problem();
}

fs::path SqlitePrefsStore::File() const {
    return backend_->file;
}

void SqlitePrefsStore::Changed(const std::string& key, const Value& value) {
    backend_->Queue(key, &value);
}

void SqlitePrefsStore::Deleted(std::string_view key) {
    backend_->Queue(key, nullptr);
}

void SqlitePrefsStore::DeletedAll() {
    backend_->QueueDeleteAll();
}
