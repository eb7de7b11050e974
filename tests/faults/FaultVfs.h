#pragma once
#include <sqlite3.h>

#include <array>
#include <atomic>

// A file layer under SQLite for tests: every call goes on to the default unix
// layer, and writes, syncs, truncates and opens are counted. Armed, it fails
// the Nth call of one kind from the moment it was armed, once or from then on,
// as a failing disk would.
//
// While an object lives it is SQLite's default layer, so every connection
// opened meanwhile goes through it for the whole of its life: close them all
// before the object goes. One object at a time.
class FaultVfs {
  public:
    enum class Op { Write, Sync, Truncate, Open };
    static constexpr int kOps = 4;
    enum class Mode { Once, FromThenOn };

    struct Counts {
        int writes = 0;
        int syncs = 0;
        int truncates = 0;
        int opens = 0;
        int Of(Op op) const;
    };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Counts start again from zero; the nth call of op (1 for the first) fails
    // with code, and with Mode::FromThenOn so does every later one.
    void Arm(Op op, int nth, Mode mode, int code);
    // Counts start again from zero and nothing fails.
    void Disarm();

    Counts Counted() const;
    int Injected() const { return injected_.load(); }  // failures returned since construction
    int OpenFiles() const { return openFiles_.load(); }

    // The code a failure of op gives by default: SQLITE_IOERR_WRITE,
    // SQLITE_IOERR_FSYNC, SQLITE_IOERR_TRUNCATE, SQLITE_CANTOPEN.
    static int DefaultCode(Op op);
    static const char* Name(Op op);
    static const char* Name(Mode mode);

  private:
    struct File;
    friend struct FaultVfsCalls;

    // SQLITE_OK, or the code the call of op that is starting now must fail with.
    int Next(Op op);

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs* previousDefault_ = nullptr;

    std::array<std::atomic<int>, kOps> counts_{};
    std::atomic<bool> armed_{false};
    std::atomic<int> armedOp_{0};
    std::atomic<int> nth_{0};
    std::atomic<bool> fromThenOn_{false};
    std::atomic<int> code_{SQLITE_OK};
    std::atomic<int> injected_{0};
    std::atomic<int> openFiles_{0};
};
