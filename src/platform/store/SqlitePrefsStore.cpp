#include "platform/store/SqlitePrefsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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
#include <fstream>
#include <functional>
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

// Below this much room a failed write is taken for a full disk: SQLite says
// "disk I/O error" when it cannot grow its -shm file, for one.
constexpr std::uint64_t kNearlyFull = 1024 * 1024;

// SQLite's words, and what the system said where those hide it.
std::string Explained(sqlite3* db, const fs::path& file) {
    const std::string said = Said(db);
    const int code = sqlite3_extended_errcode(db) & 0xff;
    if (code != SQLITE_IOERR && code != SQLITE_CANTOPEN) return said;
    // Set for these two codes only; for others it would be an older error's.
    const int error = sqlite3_system_errno(db);
    if (error == ENOSPC || error == EDQUOT) return said + ": the disk is full";
    struct statvfs disk {};
    if (code == SQLITE_IOERR && ::statvfs(file.parent_path().c_str(), &disk) == 0) {
        const std::uint64_t room = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
        if (room < kNearlyFull)
            return said + ": the disk is full (" + std::to_string(room / 1024) + " KiB free)";
    }
    if (error != 0) return said + " (" + std::strerror(error) + ")";
    return said;
}

std::string UserName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    std::string name = "uid " + std::to_string(uid);
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        name = "user " + EscapedText(found->pw_name) + " (" + name + ")";
    return name;
}

// Why this process may not read and write the store or a file beside it, in
// words a player can act on; empty when nothing stands in the way.
std::string AccessProblem(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path path = file;
        path += suffix;
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) continue;
        if (::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0) continue;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        std::string why = "permission denied: " + path.filename().string() + " (mode " + mode +
                          ") belongs to " + UserName(info.st_uid);
        if (info.st_uid != ::geteuid()) why += ", and the game runs as " + UserName(::geteuid());
        return why;
    }
    return {};
}

class Connection {
  public:
    Connection() = default;
    explicit Connection(const fs::path& file) {
        CreateOwnerOnly(file);
        const int rc = sqlite3_open_v2(file.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            std::string reason = db_ ? Explained(db_, file) : sqlite3_errstr(rc);
            if (const std::string access = AccessProblem(file); !access.empty())
                reason = (db_ ? Said(db_) : std::string(sqlite3_errstr(rc))) + " (" + access + ")";
            Close();
            Fail("cannot open progress store " + file.string() + ": " + reason);
        }
        // SQLite quietly opens a file it may not write read-only; every write would fail.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            Close();
            const std::string access = AccessProblem(file);
            Fail("cannot write to progress store " + file.string() + ": " +
                 (access.empty() ? "Permission denied" : access));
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
            Fail("cannot open progress store " + file.string() + ": " + Explained(db, file));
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

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

// What reading a store of ours found. Damage SQLite reports, in the header or
// in a page, costs only the rows it hides: the rest is kept.
struct Findings {
    std::map<std::string, Value, std::less<>> values;  // every row that reads as one we write
    std::vector<std::string> dropped;                  // rows we never write
    std::vector<std::string> doubled;     // keys with two rows: the index is out of order
    std::vector<std::string> disordered;  // neighbours met out of order
    std::string damage;                   // what stopped a read, or a damaged header

    bool Clean() const {
        return dropped.empty() && doubled.empty() && disordered.empty() && damage.empty();
    }
};

// The prefs table with our three columns, whatever the header says.
bool HasOurTable(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "SELECT group_concat(name) FROM pragma_table_info('prefs')", -1, &raw,
                       nullptr);
    Statement stmt(raw);
    if (!raw || sqlite3_step(raw) != SQLITE_ROW) return false;
    const auto* names = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    return names && std::string_view(names) == "key,type,value";
}

// A damaged header rather than another program's mark: one byte off ours.
bool OneByteOff(std::int64_t id) {
    int differ = 0;
    for (int shift = 0; shift < 32; shift += 8)
        differ += ((id >> shift) & 0xff) != ((kApplicationId >> shift) & 0xff);
    return differ == 1 && (id >> 32) == 0;
}

// Reads every row into `found`, past damage: a scan from the front stops at a
// bad page, one from the back then reads what lies beyond it. A key met twice
// (an index out of order, which quick_check does not see) keeps the row a
// lookup of that key returns, the one every write since has replaced.
void ReadRows(sqlite3* db, const fs::path& file, Findings& found) {
    std::set<std::string, std::less<>> seen;
    auto scan = [&](const char* sql, bool forward) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        Statement rows(raw);
        if ((rc & 0xff) == SQLITE_ERROR) throw Damaged{Said(db)};  // no such table/column
        Check(rc, db, file);
        std::set<std::string, std::less<>> thisScan;
        std::optional<std::string> previous;
        for (;;) {
            const int step = sqlite3_step(rows.get());
            if (step == SQLITE_DONE) return true;
            if (step != SQLITE_ROW && IsDamage(step)) {
                if (found.damage.empty()) found.damage = Said(db);
                return false;
            }
            Check(step, db, file);
            std::string key = KeyBytes(rows.get());
            const bool textKey = sqlite3_column_type(rows.get(), 0) == SQLITE_TEXT;
            if (!thisScan.insert(key).second) {
                if (std::find(found.doubled.begin(), found.doubled.end(), key) ==
                    found.doubled.end())
                    found.doubled.push_back(key);
                continue;
            }
            if (!seen.insert(key).second) continue;  // the front scan read it already
            if (forward && textKey && previous && key < *previous) {
                for (const std::string* k : {&*previous, &key})
                    if (std::find(found.disordered.begin(), found.disordered.end(), *k) ==
                        found.disordered.end())
                        found.disordered.push_back(*k);
            }
            if (textKey) previous = key;
            Value value;
            if (textKey && ReadValue(rows.get(), value)) {
                found.values.emplace(std::move(key), std::move(value));
            } else {
                found.dropped.push_back(std::move(key));
            }
        }
    };
    if (!scan("SELECT key, type, value FROM prefs", true))
        scan("SELECT key, type, value FROM prefs ORDER BY key DESC", false);

    for (const std::string& key : found.doubled) {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs WHERE key = ?", -1, &raw,
                           nullptr);
        Statement lookup(raw);
        if (!raw) continue;
        sqlite3_bind_text64(raw, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (sqlite3_step(raw) != SQLITE_ROW) continue;  // the lookup misses both: keep the first
        Value value;
        if (ReadValue(raw, value)) {
            found.values.insert_or_assign(key, std::move(value));
        } else if (found.values.erase(key) > 0) {
            found.dropped.push_back(key);
        }
    }
}

// Reads a store of ours into `found`; throws Damaged for a file that is none
// of ours, or whose rows cannot be reached at all.
Found Examine(sqlite3* db, const fs::path& file, Findings& found) {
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
    const bool ourTable = HasOurTable(db);
    if (applicationId != kApplicationId && !(ourTable && OneByteOff(applicationId)))
        throw Damaged{"not a progress store of this game"};
    if (version > kSchemaVersion) {
        throw Damaged{"written by a newer version of the game, schema " + std::to_string(version)};
    }
    if (version < kSchemaVersion && !ourTable)
        throw Damaged{"unknown schema " + std::to_string(version)};
    if (applicationId != kApplicationId) {
        found.damage = "its header is damaged: application id " + std::to_string(applicationId);
    } else if (version < kSchemaVersion) {
        found.damage = "its header is damaged: schema " + std::to_string(version);
    }
    try {
        QuickCheck(db, file);
    } catch (const Damaged& damaged) {
        if (found.damage.empty()) found.damage = damaged.reason;
    }
    ReadRows(db, file, found);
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

// Key, type and value as we store them; the value only for a write.
void Bind(sqlite3_stmt* stmt, const std::string& key, const Value* value) {
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (!value) return;
    sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()));
    if (const int* i = std::get_if<int>(value)) {
        sqlite3_bind_int(stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(value)) {
        if (std::isnan(*f)) {
            sqlite3_bind_int64(stmt, 3, std::bit_cast<std::uint32_t>(*f));
        } else {
            sqlite3_bind_double(stmt, 3, *f);
        }
    } else {
        const std::string& text = std::get<std::string>(*value);
        sqlite3_bind_text64(stmt, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
}

// The files SQLite keeps beside a store; a -journal is a rollback journal.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Replacing a damaged store, in steps a kill may come between; the next start
// finishes or undoes what it finds (FinishInterruptedMend):
//   the mended store is written and made durable as prefs.sqlite.new, and the
//   notice as prefs.sqlite.notice; the damaged file and the files SQLite keeps
//   beside it go into the folder prefs.sqlite.damaged-STAMP.moving, which then
//   loses its ".moving" in one step; prefs.sqlite.new becomes prefs.sqlite.
// So a file never loses its -wal, and a new file never finds an old one's.
const char* const kMendSteps[] = {
    "mended store written", "notice kept",    "aside folder made",  "file moved", "-wal moved",
    "-shm moved",           "-journal moved", "aside folder named", "switched",
};
void (*mendHook)(const char*) = nullptr;

void Reached(const char* step) {
    if (mendHook) mendHook(step);
}

struct MendNames {
    explicit MendNames(const fs::path& store)
        : file(store), fresh(WithSuffix(store, ".new")), notice(WithSuffix(store, ".notice")) {}
    fs::path file, fresh, notice;
};

constexpr std::string_view kMoving = ".moving";

// Says why a step of moving the store aside failed; the next start carries on.
[[noreturn]] void MendFailed(const fs::path& file, const std::string& what, int error) {
    Fail("progress store " + file.string() + " could not be mended: " + what + ": " +
         std::strerror(error));
}

void Sync(const fs::path& path, const fs::path& file) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) MendFailed(file, "cannot open " + path.string(), errno);
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0) MendFailed(file, "cannot sync " + path.string(), error);
}

void Rename(const fs::path& from, const fs::path& to, const fs::path& file) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        MendFailed(file, "cannot rename " + from.string() + " to " + to.string(), errno);
}

// Our own leftovers of a mend a kill cut short: a half-written new store.
void RemoveUnfinished(const fs::path& fresh) {
    std::error_code ignored;
    fs::remove(fresh, ignored);
    for (const char* suffix : kCompanions) fs::remove(WithSuffix(fresh, suffix), ignored);
}

// prefs.sqlite.damaged-YYYYMMDD-HHMMSS[-N], not yet taken by anything.
fs::path AsideName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path base = WithSuffix(file, std::string(".damaged-") + stamp);
    fs::path target = base;
    for (int n = 2; Exists(target) || Exists(WithSuffix(target, "-wal")) ||
                    Exists(WithSuffix(target, std::string(kMoving)));
         ++n) {
        target = WithSuffix(base, "-" + std::to_string(n));
    }
    return target;
}

// The moving folder, filled, gets its final name in one step.
void NameAside(const fs::path& moving, const fs::path& file) {
    fs::path aside = moving.string().substr(0, moving.string().size() - kMoving.size());
    if (Exists(aside)) aside = AsideName(file);
    Sync(moving, file);
    Rename(moving, aside, file);
    Sync(file.parent_path(), file);
}

// The damaged file and what SQLite keeps beside it, into the moving folder; the
// file first, so that a kill never leaves it in place without its -wal.
void MoveInto(const fs::path& moving, const fs::path& file, bool steps) {
    const fs::path inside = moving / file.filename();
    if (Exists(file)) Rename(file, inside, file);
    if (steps) Reached(kMendSteps[3]);
    for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
        const fs::path companion = WithSuffix(file, kCompanions[i]);
        if (Exists(companion)) Rename(companion, WithSuffix(inside, kCompanions[i]), file);
        if (steps) Reached(kMendSteps[4 + i]);
    }
}

// A store file holding `values`, complete and on the disk when this returns.
// Written in rollback mode: no -wal to lose when it is renamed; opening it
// as the store turns WAL on, as for any store of ours.
void WriteStore(const fs::path& target, const std::map<std::string, Value, std::less<>>& values,
                const fs::path& file) {
    RemoveUnfinished(target);
    {
        Connection db(target);
        db.KeepCheckpointOnClose(true);
        sqlite3* handle = db.get();
        auto failed = [&] {
            Fail("progress store " + file.string() + " could not be mended: cannot write " +
                 target.string() + ": " + Explained(handle, target));
        };
        if (sqlite3_exec(handle, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr,
                         nullptr, nullptr) != SQLITE_OK)
            failed();
        const std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateTable +
                                ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                                ";PRAGMA user_version=" + std::to_string(kSchemaVersion);
        if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) failed();
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(handle, "INSERT INTO prefs(key, type, value) VALUES(?, ?, ?)", -1, &raw,
                           nullptr);
        Statement insert(raw);
        if (!raw) failed();
        for (const auto& [key, value] : values) {
            Bind(raw, key, &value);
            if (sqlite3_step(raw) != SQLITE_DONE) failed();
            sqlite3_reset(raw);
            sqlite3_clear_bindings(raw);
        }
        if (sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) failed();
    }
    for (const char* suffix : kCompanions) {
        if (Exists(WithSuffix(target, suffix)))
            MendFailed(file, "its journal " + WithSuffix(target, suffix).string() + " stayed", EIO);
    }
    Sync(target, file);
}

void WriteNotice(const fs::path& path, const std::string& line, const fs::path& file) {
    const fs::path part = WithSuffix(path, ".part");
    const int fd =
        ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) MendFailed(file, "cannot write " + part.string(), errno);
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    const int error = written ? 0 : errno;
    ::close(fd);
    if (!written) MendFailed(file, "cannot write " + part.string(), error ? error : EIO);
    Sync(part, file);
    Rename(part, path, file);
}

// Puts a store holding `values` in place of the damaged one (closed by now),
// which goes aside with what lies beside it; the notice, made by `say` from
// where the file goes, is said again at each start until a store closes
// cleanly. Returns where the damaged file is now.
fs::path Mend(const fs::path& file, const std::map<std::string, Value, std::less<>>& values,
              const std::function<std::string(const fs::path&)>& say) {
    const MendNames names(file);
    const fs::path dir = file.parent_path();
    const fs::path aside = AsideName(file);
    const fs::path moving = WithSuffix(aside, std::string(kMoving));
    WriteStore(names.fresh, values, file);
    Sync(dir, file);
    Reached(kMendSteps[0]);
    WriteNotice(names.notice, say(aside / file.filename()), file);
    Sync(dir, file);
    Reached(kMendSteps[1]);
    if (::mkdir(moving.c_str(), 0700) != 0)
        MendFailed(file, "cannot make " + moving.string(), errno);
    Sync(dir, file);
    Reached(kMendSteps[2]);
    MoveInto(moving, file, true);
    NameAside(moving, file);
    Reached(kMendSteps[7]);
    Rename(names.fresh, file, file);
    Sync(dir, file);
    Reached(kMendSteps[8]);
    return aside / file.filename();
}

// What a kill left of a mend, finished or undone, before anything else looks at
// the store; returns the notice of a mend not yet known to be said.
std::string FinishInterruptedMend(const fs::path& file) {
    const MendNames names(file);
    const std::string prefix = file.filename().string() + ".damaged-";
    std::error_code error;
    std::vector<fs::path> movings;
    for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (name.starts_with(prefix) && name.ends_with(kMoving) &&
            fs::is_directory(fs::symlink_status(it->path(), ignored)))
            movings.push_back(it->path());
    }
    for (const fs::path& moving : movings) {
        if (Exists(moving / file.filename())) {
            // The damaged file went first: what is still beside it is its own.
            MoveInto(moving, file, false);
            NameAside(moving, file);
        } else if (::rmdir(moving.c_str()) != 0) {
            NameAside(moving, file);  // not empty, yet not ours to judge: kept aside whole
        } else {
            // Nothing moved yet: the damaged file is in place and is mended again.
            RemoveUnfinished(names.fresh);
            fs::remove(names.notice, error);
        }
    }
    if (Exists(names.fresh)) {
        // Complete once its notice is written; then only the last rename was missing.
        if (!Exists(file) && Exists(names.notice)) {
            bool strays = false;
            for (const char* suffix : kCompanions)
                strays = strays || Exists(WithSuffix(file, suffix));
            if (strays) {
                // Not the new store's: they go aside too rather than into it.
                const fs::path moving = WithSuffix(AsideName(file), std::string(kMoving));
                if (::mkdir(moving.c_str(), 0700) != 0)
                    MendFailed(file, "cannot make " + moving.string(), errno);
                MoveInto(moving, file, false);
                NameAside(moving, file);
            }
            Rename(names.fresh, file, file);
            Sync(file.parent_path(), file);
        } else {
            // Nothing moved yet: the damaged file is mended again and says so
            // anew. A notice written after the unfinished store is that mend's,
            // naming a folder never made; an older one is kept to be said.
            std::error_code noTime;
            const auto freshTime = fs::last_write_time(names.fresh, noTime);
            if (!noTime && Exists(names.notice) &&
                fs::last_write_time(names.notice, error) >= freshTime && !error)
                fs::remove(names.notice, error);
            RemoveUnfinished(names.fresh);
        }
    }
    fs::remove(WithSuffix(names.notice, ".part"), error);
    if (!fs::is_regular_file(fs::symlink_status(names.notice, error))) return {};
    std::ifstream in(names.notice, std::ios::binary);
    std::string line(4096, '\0');
    in.read(line.data(), static_cast<std::streamsize>(line.size()));
    line.resize(static_cast<std::size_t>(in.gcount()));
    // Written by us, already printable; a byte that is not stays off the terminal.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return line;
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
        // A store that ran and closed has had its notice said.
        std::error_code ignored;
        fs::remove(WithSuffix(file, ".notice"), ignored);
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
            if (error.empty()) error = Explained(handle, file);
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
            Bind(value ? upsert.get() : remove.get(), key, value ? &*value : nullptr);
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

// What a store that cannot be saved still serves for this run.
class MemoryCopy final : public MapPrefsStore {
  public:
    explicit MemoryCopy(Map values) { values_ = std::move(values); }
};

// The values of a store we may only read, as they are in its file: SQLite is
// told the file cannot change, so it looks for no -wal or -shm beside it.
std::map<std::string, Value, std::less<>> ReadOnlyValues(const fs::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Findings found;
    try {
        if (rc == SQLITE_OK) Examine(raw, file, found);
    } catch (const Damaged&) {
        found.values.clear();
    } catch (const PrefsStoreError&) {
        found.values.clear();
    }
    sqlite3_close_v2(raw);
    return std::move(found.values);
}

bool ReadPastDamage(sqlite3* db, const fs::path& file, Findings& found) {
    try {
        Exec(db, "PRAGMA writable_schema=ON", file);  // only read; the file is moved aside
        Examine(db, file, found);
        return true;
    } catch (const Damaged&) {
        return false;
    } catch (const PrefsStoreError&) {
        return false;
    }
}

std::string Count(std::size_t n) {
    return std::to_string(n) + " value(s)";
}
}  // namespace

void SqlitePrefsStore::SetMendHook(void (*hook)(const char* step)) {
    mendHook = hook;
}

std::vector<std::string> SqlitePrefsStore::MendSteps() {
    return {std::begin(kMendSteps), std::end(kMendSteps)};
}

std::unique_ptr<PrefsStore> SqlitePrefsStore::Open(const fs::path& dataDir, std::string* notice) {
    PrepareFolder(dataDir);
    const fs::path file = dataDir / kFileName;
    // A notice a kill may have kept from being said; said again until a store closes.
    const std::string pending = FinishInterruptedMend(file);
    auto say = [&](std::string line) {
        if (!pending.empty() && line != pending)
            line = line.empty() ? pending : pending + "; then " + line;
        if (!line.empty()) Report(line, notice);
    };

    // Not ours to move or replace: the game plays on without saving.
    if (auto reason = NotAFile(file)) {
        say("progress store " + file.string() + " cannot be used (" + *reason +
            "); left as it is, starting from defaults, and progress is not saved this run");
        return PrefsStore::InMemory();
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (auto reason = NotAFile(WithSuffix(file, suffix))) {
            // The store itself still reads: this run keeps what it holds.
            Map values = Exists(file) ? ReadOnlyValues(file) : Map();
            say("progress store " + file.string() + " cannot be used (" + *reason + "); " +
                (values.empty() ? std::string("left as it is, starting from defaults,")
                                : "left as it is, its " + Count(values.size()) + " read,") +
                " and progress is not saved this run until " +
                WithSuffix(file, suffix).filename().string() + " is moved away");
            return std::make_unique<MemoryCopy>(std::move(values));
        }
    }

    Findings found;
    Found kind = Found::Empty;
    std::string problem;  // what is wrong with the file, when it is mended
    std::string keeping;  // how the kept values are named
    {
        Connection connection(file);
        try {
            try {
                kind = Examine(connection.get(), file, found);
            } catch (const Damaged& damaged) {
                // SQLite refuses a file shorter than its header says, and a
                // schema it cannot parse, unless told to look past them.
                found = {};
                if (!ReadPastDamage(connection.get(), file, found) || found.values.empty()) throw;
                if (found.damage.empty()) found.damage = damaged.reason;
            }
            std::vector<std::string> held;
            if (!found.dropped.empty())
                held.push_back(std::to_string(found.dropped.size()) +
                               " value(s) of unknown kind (" + KeyList(found.dropped) +
                               "), left out");
            if (!found.doubled.empty())
                held.push_back("two rows for one key (" + KeyList(found.doubled) +
                               "), the one a lookup finds kept");
            if (!found.disordered.empty())
                held.push_back("keys out of order (" + KeyList(found.disordered) + ")");
            std::string holds;
            for (const std::string& part : held) holds += (holds.empty() ? "" : "; ") + part;
            if (!found.damage.empty()) {
                problem = "could not be read whole (" + found.damage + ")" +
                          (holds.empty() ? "" : " and holds " + holds);
                keeping = "keeping the " + Count(found.values.size()) + " that still read";
            } else if (auto format = UnwritableFormat(file)) {
                problem =
                    "cannot be written: " + *format + (holds.empty() ? "" : "; it holds " + holds);
                keeping = "keeping its " + Count(found.values.size());
            } else if (!holds.empty()) {
                problem = "holds " + holds;
                keeping = (found.dropped.empty() ? "keeping its " : "keeping the other ") +
                          Count(found.values.size());
            }
        } catch (const Damaged& damaged) {
            problem = "could not be read (" + damaged.reason + ")";
            found.values.clear();
        }
        // Closed before the file moves; until the file is known to be ours,
        // closing checkpoints nothing into it.
        if (!problem.empty()) connection.Close();
        if (problem.empty()) {
            std::unique_ptr<Backend> backend;
            try {
                Exec(connection.get(), "PRAGMA journal_mode=WAL", file);
                if (kind == Found::Empty) Create(connection.get(), file);
                // Off the main thread except for Save, so a commit may wait for the disk.
                Exec(connection.get(), "PRAGMA synchronous=FULL", file);
                connection.KeepCheckpointOnClose(true);
                backend = std::make_unique<Backend>(std::move(connection), file);
            } catch (const Damaged& damaged) {
                Fail("cannot create progress store " + file.string() + ": " + damaged.reason);
            }
            say({});
            return std::unique_ptr<SqlitePrefsStore>(
                new SqlitePrefsStore(std::move(backend), std::move(found.values)));
        }
    }

    // Damaged: what still reads goes into a new file first, then the old one
    // goes aside with what lies beside it. Said before the switch, so a kill
    // cannot lose the line (it is said again at the next start).
    const std::string tail =
        found.values.empty() ? " and starting from defaults" : " and " + keeping;
    std::string line;
    Mend(file, found.values, [&](const fs::path& moved) {
        line = "progress store " + file.string() + " " + problem + "; moved aside to " +
               moved.string() + tail;
        return line;
    });

    Connection connection(file);
    Findings again;
    try {
        kind = Examine(connection.get(), file, again);
        if (!again.Clean() || again.values.size() != found.values.size())
            throw Damaged{"the mended file does not read back"};
        Exec(connection.get(), "PRAGMA journal_mode=WAL", file);
        Exec(connection.get(), "PRAGMA synchronous=FULL", file);
    } catch (const Damaged& damaged) {
        Fail("cannot create progress store " + file.string() + ": " + damaged.reason);
    }
    connection.KeepCheckpointOnClose(true);
    auto backend = std::make_unique<Backend>(std::move(connection), file);
    say(line);
    return std::unique_ptr<SqlitePrefsStore>(
        new SqlitePrefsStore(std::move(backend), std::move(again.values)));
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
