/*
 * Writes a fixed set of int prefs as one record and reads it back in two ways, through the store
 * and straight from the SQLite file, so that a test can tell an old, a new and a mixed state
 * apart. Put and Get go through PrefsStore, while OnDisk opens the file itself and Reaches repeats
 * that until the wanted record appears. The rest counts matching warnings and captures stderr in a
 * file.
 */
#include "faults/FaultSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/core/Debug.h"
#include "state/PrefsKeys.h"

namespace fs = std::filesystem;

// Slot i of a Record belongs to entry i here, in all the functions below; a new order changes what
// existing records mean.
const std::array<const PrefKey<int>*, 11> kRecord = {&Keys::israte,
                                                     &Keys::level,
                                                     &Keys::_level_snow,
                                                     &Keys::level_new,
                                                     &Keys::_level_new_snow,
                                                     &Keys::_level_safari,
                                                     &Keys::_level_safari_snow,
                                                     &Keys::coins,
                                                     &Keys::rateUs,
                                                     &Keys::score,
                                                     &Keys::player1};

void Put(PrefsStore& store, const Record& record) {
    for (std::size_t i = 0; i < kRecord.size(); ++i) store.Set(*kRecord[i], record[i]);
}

Record Get(const PrefsStore& store) {
    Record record{};
    for (std::size_t i = 0; i < kRecord.size(); ++i) record[i] = store.Get(*kRecord[i]);
    return record;
}

// Turns a record from OnDisk, with kAbsent for missing keys, into one that holds each key's own
// absent value instead.
Record AsRead(Record record) {
    for (std::size_t i = 0; i < kRecord.size(); ++i)
        if (record[i] == kAbsent) record[i] = kRecord[i]->absent;
    return record;
}

// A record that is neither empty, kOld nor kNew is spelled out in kRecord's order with "-" for a
// missing key, as in "a mix: 3 - 1".
std::string Text(const Record& record) {
    if (std::all_of(record.begin(), record.end(), [](int v) { return v == kAbsent; }))
        return "none";
    if (record == kOld) return "old";
    if (record == kNew) return "new";
    std::string text = "a mix:";
    for (int value : record) text += ' ' + (value == kAbsent ? "-" : std::to_string(value));
    return text;
}

Record OnDisk(const fs::path& file) {
    Record record;
    record.fill(kAbsent);
    if (!fs::exists(file)) return record;
    sqlite3* db = nullptr;
    // Naming the "unix" VFS makes this read independent of whichever VFS is the default.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return record;
    }
    // Closing the last connection would otherwise checkpoint the -wal into the file and delete it,
    // so that looking would change the state under test.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* select = nullptr;
    // A store whose making failed has no table yet: it holds no record.
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &select, nullptr) !=
            SQLITE_OK &&
        std::string_view(sqlite3_errmsg(db)) != "no such table: prefs") {
        ADD_FAILURE() << "cannot read " << file << ": " << sqlite3_errmsg(db);
    }
    // After a failed prepare `select` is null and the record stays all absent.
    for (std::size_t i = 0; select && i < kRecord.size(); ++i) {
        const std::string_view key = kRecord[i]->name;
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(select) == SQLITE_ROW) record[i] = sqlite3_column_int(select, 0);
        // A statement must be reset before the next key can be bound.
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return record;
}

// Polls for about 10 seconds, reopening the file at each try.
bool Reaches(const fs::path& file, const Record& record) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (OnDisk(file) != record) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

int CountWith(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

int Said(const std::string& part) {
    return CountWith(Debug::Warnings(), part);
}

// Redirects the descriptor, so output that bypasses stdio is caught too. The flush first sends
// earlier text to the old target.
StderrToFile::StderrToFile(fs::path file) : file_(std::move(file)) {
    std::fflush(stderr);
    std::FILE* out = std::fopen(file_.c_str(), "w");
    if (!out) {
        ADD_FAILURE() << "cannot write " << file_;
        return;
    }
    saved_ = dup(STDERR_FILENO);
    dup2(fileno(out), STDERR_FILENO);
    // Descriptor 2 keeps the file open.
    std::fclose(out);
}

// A second call skips the restoring and just reads the file again.
std::vector<std::string> StderrToFile::Stop() {
    if (saved_ >= 0) {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::ifstream in(file_, std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\n', at);
        // Without a last newline, substr cuts the huge length down to the rest: "a\nb" gives two
        // lines, "a\n" one.
        lines.push_back(all.substr(at, end - at));
        at = end == std::string::npos ? all.size() : end + 1;
    }
    return lines;
}
