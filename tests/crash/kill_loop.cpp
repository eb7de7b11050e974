// The kill loop: runs the game headless on a script that makes and commits
// progress, kills it with SIGKILL at a random moment, and checks what a player
// would find on the next start: the store opens as ours, SQLite's integrity
// check passes, and every value whose commit had returned before the kill is
// there (or a value written after it). The game's --store-trace says which
// changes were made and which commits returned.
//
//   kill_loop --hunt BIN --script FILE [--runs N] [--jobs J] [--seed S] [--work DIR]
//
// Then a damaged store (an odd row, values in its -wal) is mended once for each
// step of the mend, killed right after that step: the next start must finish
// the move, keep the damaged file with its -wal, hold every value that read,
// and say why.
//
// Exits 0 when every run passed; a failed run keeps its folder and says why.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/store/PrefsStore.h"
#include "platform/store/SqlitePrefsStore.h"

// Start hands this to posix_spawn, so the game runs with the harness's own environment.
extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A stored value as the trace and the file both name it: type and value.
using Value = std::variant<int, float, std::string>;
// No value: never set, or deleted.
using Slot = std::optional<Value>;

// The type is printed with the value because variants compare by type first: int 1 and float 1
// print the same digits but are a mismatch in Compare.
std::string Show(const Slot& slot) {
    if (!slot) return "(absent)";
    if (const int* i = std::get_if<int>(&*slot)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&*slot)) {
        std::ostringstream out;
        out << "float " << *f;
        return out.str();
    }
    return "string '" + std::get<std::string>(*slot) + "'";
}

struct Options {
    fs::path hunt;
    fs::path script;
    int runs = 50;
    // A value below 1 makes main choose half the hardware threads.
    int jobs = 0;
    // Left empty, main draws one and prints it. The kill delays and the seed given to each game
    // derive from it.
    std::optional<std::uint64_t> seed;
    fs::path work;
};

// What the trace of one run says.
struct Trace {
    std::map<std::string, Value> committed;  // the state the last returned commit made durable
    // Every later state of each key: what the disk may also hold.
    std::map<std::string, std::vector<Slot>> later;
    // A deleteall names no keys, so it cannot be entered in `later`; this flag lets Compare accept
    // any key as absent instead.
    bool laterDeleteAll = false;
    std::map<std::string, Value> final;  // after every line
    int durableCommits = 0;
    int failedCommits = 0;
    bool closed = false;
    std::string problem;
};

// Replays the trace into `state`, copies it at each "commit" and promotes the copy to `committed`
// when the answer is "durable". With set a=1, commit, durable answer, set a=2, then the kill,
// `committed` has a=1 and `later` has a=[2], so the file may hold either. A trace file that does
// not exist reads as empty and promises nothing.
Trace ReadTrace(const fs::path& file) {
    Trace trace;
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, Value> state;
    std::map<std::string, Value> atCommit;
    bool inCommit = false;
    std::size_t start = 0;
    auto later = [&](const std::string& key, const Slot& slot) {
        trace.later[key].push_back(slot);
    };
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) break;  // cut short by the kill: never acted on
        const std::string raw = text.substr(start, end - start);
        start = end + 1;
        // With exceptions turned off, a bad line comes back as a discarded value, which the next
        // check turns into a problem of this run.
        const auto line = nlohmann::json::parse(raw, nullptr, false);
        if (line.is_discarded() || !line.is_object() || !line.contains("op")) {
            trace.problem = "a trace line that is not JSON: " + raw.substr(0, 80);
            return trace;
        }
        const std::string op = line["op"];
        if (op == "set") {
            const std::string key = line["key"];
            const std::string type = line["type"];
            Value value;
            if (type == "int") {
                value = line["value"].get<int>();
            } else if (type == "float") {
                // JSON has no NaN, so a float line may carry something that is not a number. It
                // counts as 0.0, which is also what sqlite3_column_double gives for the NULL that
                // SQLite stores in place of a NaN.
                value = line["value"].is_number() ? line["value"].get<float>() : 0.0f;
            } else {
                value = line["value"].get<std::string>();
            }
            state[key] = value;
            later(key, value);
        } else if (op == "delete") {
            const std::string key = line["key"];
            state.erase(key);
            later(key, std::nullopt);
        } else if (op == "deleteall") {
            state.clear();
            trace.laterDeleteAll = true;
        } else if (op == "commit") {
            // The copy is taken at the request, not at the answer: `state` goes on changing with
            // later lines, and the commit promises nothing about those.
            atCommit = state;
            inCommit = true;
        } else if (op == "committed") {
            if (!inCommit) {
                trace.problem = "a commit's answer without its commit";
                return trace;
            }
            inCommit = false;
            if (line["result"] == "durable") {
                ++trace.durableCommits;
                trace.committed = atCommit;
                // What was set before this commit is no longer "later".
                trace.later.clear();
                trace.laterDeleteAll = false;
            } else {
                // `committed` and `later` stay as they are, so the file is still held to the last
                // durable commit.
                ++trace.failedCommits;
            }
        } else if (op == "close") {
            trace.closed = true;
        }
    }
    trace.final = state;
    return trace;
}

struct FileState {
    bool exists = false;
    std::string integrity;  // "ok", or what SQLite said
    std::map<std::string, Value> values;
    std::string problem;
};

// Opens the file as the next start would (a WAL left by the kill is recovered)
// and reads it row by row; no game code involved.
FileState ReadFile(const fs::path& file) {
    FileState state;
    std::error_code ignored;
    state.exists = fs::exists(file, ignored);
    if (!state.exists) {
        // A missing file counts as sound and empty. That passes when the kill came before the
        // first durable commit; otherwise Compare reports the committed keys as absent.
        state.integrity = "ok";
        return state;
    }
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a file that is not there is not made by the check itself.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.problem = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "no memory");
        // SQLite can hand back a handle even when opening fails, and it must still be closed;
        // closing a null one does nothing.
        sqlite3_close_v2(db);
        return state;
    }
    sqlite3_busy_timeout(db, 5000);
    // Runs one statement and calls `row` for each result row. A failed prepare skips the loop and
    // meets the same check as a failed step: anything but SQLITE_DONE is a problem, and the first
    // one is kept because later ones may just follow from it.
    auto query = [&](const char* sql, auto&& row) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
        if (rc != SQLITE_DONE && state.problem.empty())
            state.problem = std::string(sql) + ": " + sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    };
    // SQLite answers with a single row "ok" or with rows of findings. They are joined, so a sound
    // file gives exactly "ok" and Run can compare with that.
    query("PRAGMA integrity_check", [&](sqlite3_stmt* stmt) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        state.integrity += text ? text : "";
    });
    bool hasTable = false;
    // A kill before the table was made leaves a valid database without it. Asking first keeps that
    // case from being reported as a failed SELECT.
    query("SELECT 1 FROM sqlite_schema WHERE name = 'prefs'",
          [&](sqlite3_stmt*) { hasTable = true; });
    if (hasTable) {
        query("SELECT key, type, value FROM prefs", [&](sqlite3_stmt* stmt) {
            const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            // The type column, not SQLite's storage class, picks the variant's alternative: 0 is
            // int, 1 is float, the rest is read as text. A value stored under the wrong type
            // therefore differs from the trace.
            switch (sqlite3_column_int(stmt, 1)) {
                case 0:
                    state.values[key] = sqlite3_column_int(stmt, 2);
                    break;
                case 1:
                    // SQLite keeps reals as doubles. A float widened to double and narrowed again
                    // is the same float, so comparing with == is sound here.
                    state.values[key] = static_cast<float>(sqlite3_column_double(stmt, 2));
                    break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
                    state.values[key] = std::string(
                        text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
                }
            }
        });
    }
    sqlite3_close_v2(db);
    return state;
}

// Every key the file holds or the last commit promised: the file's value must
// be the committed one or one the game set after that commit.
std::vector<std::string> Compare(const Trace& trace, const FileState& file) {
    std::vector<std::string> wrong;
    // Keys from the commit reveal lost values; keys from the file reveal values that should not be
    // there, such as a deleted key that came back. A key in neither is absent on both sides and
    // needs no check.
    std::set<std::string> keys;
    for (const auto& [key, value] : trace.committed) keys.insert(key);
    for (const auto& [key, value] : file.values) keys.insert(key);
    for (const std::string& key : keys) {
        const auto c = trace.committed.find(key);
        const Slot committed = c == trace.committed.end() ? Slot() : Slot(c->second);
        const auto f = file.values.find(key);
        const Slot found = f == file.values.end() ? Slot() : Slot(f->second);
        // With a=1 committed and a=2 then a delete traced later, the file may hold 1, 2 or
        // nothing, since any of the later states may have reached the disk. A 3 is reported.
        if (found == committed) continue;
        const auto l = trace.later.find(key);
        const bool laterValue =
            l != trace.later.end() &&
            std::find(l->second.begin(), l->second.end(), found) != l->second.end();
        // A later deleteall excuses a missing key, not a wrong value.
        if (laterValue || (!found && trace.laterDeleteAll)) continue;
        wrong.push_back("'" + key + "' is " + Show(found) + ", committed " + Show(committed));
    }
    return wrong;
}

struct RunResult {
    bool killed = false;  // still running when the signal came
    int exitCode = 0;
    int durableCommits = 0;
    std::size_t valuesChecked = 0;
    std::vector<std::string> problems;
};

// Starts the game without waiting for it. The caller owns the returned pid and must collect it
// with waitpid.
pid_t Start(const Options& options, const fs::path& dataDir, const fs::path& trace,
            const fs::path& output, std::uint64_t seed) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child: descriptor 1 is opened first and then copied to
    // 2, so both streams share one file and one write position.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Keeps the seed within 0 to 999999: 1234567 is passed as "234567".
    const std::string seedText = std::to_string(seed % 1000000);
    std::vector<std::string> args = {
        options.hunt.string(),   "--headless",    "--data-dir",   dataDir.string(), "--script",
        options.script.string(), "--store-trace", trace.string(), "--seed",         seedText};
    // These pointers lead into the strings of `args`, which must stay unchanged until posix_spawn
    // has returned. The null at the end marks the end of the list.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::cerr << "kill_loop: cannot start " << options.hunt << ": " << std::strerror(rc)
                  << '\n';
        // Ends the whole harness, not just this run: a game that cannot be started would fail the
        // other runs in the same way.
        std::exit(2);
    }
    return pid;
}

// One run: start, kill after `delay` (none: let it finish), check.
RunResult Run(const Options& options, const fs::path& folder, std::optional<Clock::duration> delay,
              std::uint64_t seed) {
    RunResult result;
    std::error_code ignored;
    // A trace or store left in this folder by an earlier run would otherwise be checked as if it
    // were this run's.
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    const fs::path dataDir = folder / "data";
    const fs::path trace = folder / "trace.jsonl";
    const pid_t pid = Start(options, dataDir, trace, folder / "output.txt", seed);

    int status = 0;
    if (delay) {
        const auto until = Clock::now() + *delay;
        // Polling instead of one long sleep notices a game that ends before its delay, and
        // collects its status on the spot.
        while (Clock::now() < until) {
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (Clock::now() >= until) {
            result.killed = ::kill(pid, SIGKILL) == 0;
            waitpid(pid, &status, 0);
            // kill also succeeds on a process that has ended but is not yet collected, so the wait
            // status decides: a game that exited just before the signal counts as finished.
            result.killed = result.killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        }
    } else {
        waitpid(pid, &status, 0);
    }
    if (!result.killed) {
        // A death by another signal gets the shell's form of exit code: signal 11 gives 128 + 11 =
        // 139.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (result.exitCode != 0)
            result.problems.push_back("the game exited with " + std::to_string(result.exitCode) +
                                      " (see " + (folder / "output.txt").string() + ")");
    }

    const Trace said = ReadTrace(trace);
    if (!said.problem.empty()) result.problems.push_back(said.problem);
    result.durableCommits = said.durableCommits;
    // This must come before PrefsStore::Open below: the raw read has to see what the kill left,
    // not what the store may have changed while opening.
    const FileState file = ReadFile(dataDir / "prefs.sqlite");
    if (!file.problem.empty()) result.problems.push_back(file.problem);
    if (file.integrity != "ok") result.problems.push_back("integrity_check: " + file.integrity);
    for (auto& line : Compare(said, file)) result.problems.push_back(std::move(line));
    result.valuesChecked = said.committed.size();
    if (!result.killed && result.exitCode == 0) {
        // A run that ends by itself closes the store: the file holds every value.
        if (!said.closed) result.problems.push_back("the trace has no close");
        // Stricter than Compare, which would also accept an older value: after a clean exit just
        // the last state will do.
        if (file.values != said.final)
            result.problems.push_back("after a clean exit the file differs from the last values");
    }

    // The game itself takes the file as its own, with the same values.
    if (file.exists && result.problems.empty()) {
        // Comparing the number of values is enough here, because the raw read has already checked
        // the values themselves. A notice from the store counts as a failure too.
        try {
            std::string notice;
            auto store = PrefsStore::Open(dataDir, &notice);
            if (!notice.empty()) result.problems.push_back("on opening: " + notice);
            if (store->List().size() != file.values.size())
                result.problems.push_back(
                    "the store serves " + std::to_string(store->List().size()) +
                    " values, the file holds " + std::to_string(file.values.size()));
        } catch (const std::exception& e) {
            result.problems.push_back(std::string("the store does not open: ") + e.what());
        }
    }
    if (result.problems.empty()) fs::remove_all(folder, ignored);
    return result;
}

// KillAtMendStep captures nothing, so it learns its step from here. It is set in a forked child
// alone; in the parent it stays null and the hook kills nothing.
const char* mendKillAt = nullptr;
// SIGKILL cannot be caught, so no destructor runs and no SQLite connection is closed: the folder
// stays as this step left it.
void KillAtMendStep(const char* step) {
    if (mendKillAt && std::strcmp(step, mendKillAt) == 0) ::kill(::getpid(), SIGKILL);
}

// Runs body in a child and says whether SIGKILL ended it.
bool KilledInChild(const std::function<void()>& body) {
    // The child starts with a copy of the stdio buffers; text still waiting in them could be
    // written twice.
    std::fflush(nullptr);
    // Only the calling thread lives on in the child. main joins its workers before the mends
    // begin, so none of them can leave a lock held there.
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            body();
        } catch (...) {
        }
        // Leaves without running the parent's exit handlers and static destructors in the copy. A
        // body that returns or throws ends here, so the parent gets false.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A file that cannot be read gives an empty string, which then differs from the bytes saved before
// the mend.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One mend of a damaged store, killed after `step`; what is wrong after it.
std::vector<std::string> MendKilledAfter(const std::string& step, const fs::path& folder) {
    std::vector<std::string> wrong;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    const fs::path file = folder / "prefs.sqlite";
    const fs::path wal = folder / "prefs.sqlite-wal";
    // The store lives just for this statement, so it is closed before the child opens the folder.
    PrefsStore::Open(folder)->SetInt("in.the.file", 1);
    // The child dies with both connections open. A normal close of the last one would fold the
    // -wal into the file and delete it, and the test needs values that are still in the -wal.
    const bool damaged = KilledInChild([&] {
        auto store = PrefsStore::Open(folder);
        store->SetString("in.the.wal", "kept");
        store->Save();
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // The type 9 makes this the odd row. Its key is what the notice is searched for later.
        sqlite3_exec(db, "INSERT INTO prefs VALUES('odd', 9, 1)", nullptr, nullptr, nullptr);
        ::kill(::getpid(), SIGKILL);
    });
    if (!damaged || !fs::exists(wal)) return {"the damaged store could not be made"};
    // Read as plain bytes, since opening the file through SQLite would recover the -wal and change
    // what is to be compared.
    const std::string fileBytes = Bytes(file), walBytes = Bytes(wal);

    if (!KilledInChild([&] {
            // Set in the child's own memory, so the hook and its step are gone with it and the
            // parent's Open below runs unhooked to its end.
            mendKillAt = step.c_str();
            SqlitePrefsStore::SetMendHook(KillAtMendStep);
            PrefsStore::Open(folder);
        }))
        wrong.push_back("the mend was not killed");
    try {
        std::string notice;
        auto store = PrefsStore::Open(folder, &notice);
        if (notice.find("(\"odd\")") == std::string::npos)
            wrong.push_back("the next start does not say why: '" + notice + "'");
        // One value came from the file and one from the -wal; the odd row must not be counted as a
        // third.
        if (store->List().size() != 2 || store->GetInt("in.the.file") != 1 ||
            store->GetString("in.the.wal") != "kept")
            wrong.push_back("the values that read are not all kept");
    } catch (const std::exception& e) {
        wrong.push_back(std::string("the store does not open: ") + e.what());
    }
    // The store was closed at the end of the try block. Were it still open, its -wal and -shm
    // would be listed below as left behind.
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == "prefs.sqlite") continue;
        // A folder still ending in ".moving" is a move that the second start did not finish.
        if (!name.starts_with("prefs.sqlite.damaged-") || name.ends_with(".moving")) {
            wrong.push_back("left behind: " + name);
            continue;
        }
        ++aside;
        if (Bytes(entry.path() / "prefs.sqlite") != fileBytes ||
            Bytes(entry.path() / "prefs.sqlite-wal") != walBytes)
            wrong.push_back("the damaged file or its -wal changed on the way aside");
    }
    if (aside != 1) wrong.push_back(std::to_string(aside) + " folders aside, not one");
    if (wrong.empty()) fs::remove_all(folder, ignored);
    return wrong;
}

// Gives 2, as a game that cannot be started does, so that 1 is left for failed checks.
int Usage(const std::string& problem) {
    std::cerr << "kill_loop: " << problem
              << "\nusage: kill_loop --hunt BIN --script FILE [--runs N] [--jobs J] [--seed S] "
                 "[--work DIR]\n";
    return 2;
}
}  // namespace

// Three stages follow the options: a whole run that sets the time span, the killed runs spread
// over the workers, and the mends one after another. The first must pass before the others start.
int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage("missing a value after " + arg);
        const std::string value = argv[++i];
        try {
            if (arg == "--hunt")
                options.hunt = value;
            else if (arg == "--script")
                options.script = value;
            else if (arg == "--runs")
                options.runs = std::stoi(value);
            else if (arg == "--jobs")
                options.jobs = std::stoi(value);
            else if (arg == "--seed")
                options.seed = std::stoull(value);
            else if (arg == "--work")
                options.work = value;
            else
                return Usage("unknown option " + arg);
        } catch (const std::exception&) {
            return Usage("not a number: " + value);
        }
    }
    if (options.hunt.empty() || options.script.empty())
        return Usage("--hunt and --script are needed");
    if (options.runs < 1) return Usage("--runs must be at least 1");
    options.script = fs::absolute(options.script);
    // 8 hardware threads give 4 jobs. One thread, or a count the library cannot tell (0), would
    // give 0 and is raised to 1.
    if (options.jobs < 1)
        options.jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2);
    // The process id keeps harnesses running at the same time out of each other's folders.
    if (options.work.empty())
        options.work = fs::temp_directory_path() / ("kill_loop-" + std::to_string(::getpid()));
    const std::uint64_t seed = options.seed.value_or(std::random_device{}());

    // A first run to its end: it must pass on its own, and its length bounds the kill times.
    const auto started = Clock::now();
    const RunResult whole = Run(options, options.work / "whole", std::nullopt, seed);
    // This span includes Run's checks, so some delays can fall after the game's own end; those
    // runs are counted as finished, not killed.
    const auto length = Clock::now() - started;
    if (!whole.problems.empty()) {
        std::cerr << "kill_loop: the run without a kill failed:\n";
        for (const auto& p : whole.problems) std::cerr << "  " << p << '\n';
        return 1;
    }
    // With no durable commit `committed` stays empty, and the killed runs could hardly fail
    // Compare.
    if (whole.durableCommits == 0) {
        std::cerr << "kill_loop: the script commits nothing; nothing would be checked\n";
        return 1;
    }
    std::cout << "kill_loop: seed " << seed << ", " << options.runs << " kills within "
              << std::chrono::duration_cast<std::chrono::milliseconds>(length).count()
              << " ms (a whole run: " << whole.durableCommits << " commits), " << options.jobs
              << " at a time\n";

    // The delays are drawn here, in one thread, so run i gets the same delay whichever worker
    // takes it, and the generator needs no lock.
    std::mt19937_64 random(seed);
    std::vector<Clock::duration> delays;
    std::uniform_int_distribution<Clock::rep> pick(0, length.count());
    for (int i = 0; i < options.runs; ++i) delays.push_back(Clock::duration(pick(random)));

    std::atomic<int> next{0};
    std::mutex mutex;
    int killed = 0, finished = 0, failed = 0;
    long commits = 0, values = 0;
    std::vector<std::thread> workers;
    for (int j = 0; j < options.jobs; ++j) {
        workers.emplace_back([&] {
            // The atomic increment gives each index to one worker. With 50 runs and 4 jobs each
            // worker draws one index too many and stops, leaving `next` at 54.
            for (int i; (i = next++) < options.runs;) {
                const fs::path folder = options.work / ("run-" + std::to_string(i));
                const RunResult r = Run(options, folder, delays[i], seed + 1 + i);
                // Taken after Run, so the games run side by side. It guards the totals and keeps
                // the lines of one failed run together.
                std::lock_guard lock(mutex);
                (r.killed ? killed : finished) += 1;
                commits += r.durableCommits;
                values += static_cast<long>(r.valuesChecked);
                if (!r.problems.empty()) {
                    ++failed;
                    std::cerr
                        << "kill_loop: run " << i << " (killed after "
                        << std::chrono::duration_cast<std::chrono::milliseconds>(delays[i]).count()
                        << " ms, kept in " << folder << "):\n";
                    for (const auto& p : r.problems) std::cerr << "  " << p << '\n';
                }
            }
        });
    }
    // The totals below are read without the lock, and the mends fork, so all workers must have
    // ended.
    for (auto& w : workers) w.join();

    std::cout << "kill_loop: " << killed << " killed mid-run, " << finished
              << " ended before their kill; " << commits
              << " commits had returned before the kills, " << values
              << " committed values checked; " << failed << " failed\n";

    const std::vector<std::string> steps = SqlitePrefsStore::MendSteps();
    int mendsFailed = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const fs::path folder = options.work / ("mend-" + std::to_string(i));
        const auto wrong = MendKilledAfter(steps[i], folder);
        if (wrong.empty()) continue;
        ++mendsFailed;
        std::cerr << "kill_loop: a mend killed after '" << steps[i] << "' (kept in " << folder
                  << "):\n";
        for (const auto& w : wrong) std::cerr << "  " << w << '\n';
    }
    std::cout << "kill_loop: a damaged store mended and killed after each of its " << steps.size()
              << " steps; " << mendsFailed << " failed\n";
    failed += mendsFailed;
    std::error_code ignored;
    // Folders of failed runs lie inside the work folder, so it is removed only when nothing
    // failed.
    if (failed == 0) fs::remove_all(options.work, ignored);
    return failed == 0 ? 0 : 1;
}
