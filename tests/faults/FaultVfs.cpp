/*
 * Puts a counting layer between SQLite and its unix file layer that can return an error in place
 * of a chosen call. The constructor registers it as the default, so SQLite reaches the static
 * functions of FaultVfsCalls, which find the FaultVfs object through pAppData or through the owner
 * kept in each open file. Writes, syncs, truncates and opens first ask Next, which counts the call
 * and picks its result; the other calls are forwarded. Arm and Disarm set the state Next reads,
 * held in atomics because a connection may work on another thread. Open and Close keep the tally
 * of open files that the destructor checks.
 */
#include "faults/FaultVfs.h"

#include <cstdio>
#include <cstdlib>

// An open file of ours: the unix layer's own file follows it in the same block.
struct FaultVfs::File {
    // Must stay the first member: SQLite holds only a sqlite3_file pointer, and Of casts that same
    // address back to File.
    sqlite3_file base;
    FaultVfs* owner;
    sqlite3_file* real;
};

// The C entry points SQLite calls; each passes the call on, counted.
struct FaultVfsCalls {
    using File = FaultVfs::File;
    using Op = FaultVfs::Op;

    static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
    static sqlite3_file* Real(sqlite3_file* file) { return Of(file)->real; }
    static const sqlite3_io_methods& RealMethods(sqlite3_file* file) {
        return *Real(file)->pMethods;
    }
    // Gets back the object the constructor stored in pAppData; the sqlite3_vfs itself has no other
    // link to it.
    static FaultVfs& Owner(sqlite3_vfs* vfs) { return *static_cast<FaultVfs*>(vfs->pAppData); }

    // Lowers the tally whatever the unix layer answers, since SQLite does not close a file a
    // second time after an error.
    static int Close(sqlite3_file* file) {
        const int rc = RealMethods(file).xClose(Real(file));
        --Of(file)->owner->openFiles_;
        return rc;
    }
    static int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
        return RealMethods(file).xRead(Real(file), out, amount, offset);
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        // An injected failure returns before the unix layer is called, so none of this write's
        // bytes reach the file.
        if (const int rc = Of(file)->owner->Next(Op::Write)) return rc;
        return RealMethods(file).xWrite(Real(file), data, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        if (const int rc = Of(file)->owner->Next(Op::Truncate)) return rc;
        return RealMethods(file).xTruncate(Real(file), size);
    }
    static int Sync(sqlite3_file* file, int flags) {
        // Only the flush is skipped here. Writes that went through earlier are already in the
        // file, so another connection may read them even though this sync failed.
        if (const int rc = Of(file)->owner->Next(Op::Sync)) return rc;
        return RealMethods(file).xSync(Real(file), flags);
    }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        return RealMethods(file).xFileSize(Real(file), size);
    }
    static int Lock(sqlite3_file* file, int level) {
        return RealMethods(file).xLock(Real(file), level);
    }
    static int Unlock(sqlite3_file* file, int level) {
        return RealMethods(file).xUnlock(Real(file), level);
    }
    static int CheckReservedLock(sqlite3_file* file, int* out) {
        return RealMethods(file).xCheckReservedLock(Real(file), out);
    }
    static int FileControl(sqlite3_file* file, int op, void* arg) {
        return RealMethods(file).xFileControl(Real(file), op, arg);
    }
    static int SectorSize(sqlite3_file* file) { return RealMethods(file).xSectorSize(Real(file)); }
    static int DeviceCharacteristics(sqlite3_file* file) {
        return RealMethods(file).xDeviceCharacteristics(Real(file));
    }
    // The WAL index lives in memory shared through the -shm file, which the
    // unix layer opens and maps itself: passed on, not counted.
    static int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
        return RealMethods(file).xShmMap(Real(file), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
        return RealMethods(file).xShmLock(Real(file), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* file) { RealMethods(file).xShmBarrier(Real(file)); }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
        return RealMethods(file).xShmUnmap(Real(file), deleteFlag);
    }
    static int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
        // Our method table declares version 3, so SQLite may call this even when the unix file's
        // own table is older and has no xFetch to forward to.
        if (RealMethods(file).iVersion < 3) {
            *out = nullptr;  // "read it instead"
            return SQLITE_OK;
        }
        return RealMethods(file).xFetch(Real(file), offset, amount, out);
    }
    static int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* at) {
        // Nothing was handed out by Fetch for such a file, so there is nothing to give back.
        if (RealMethods(file).iVersion < 3) return SQLITE_OK;
        return RealMethods(file).xUnfetch(Real(file), offset, at);
    }

    // The order must match sqlite3_io_methods, as the entries are positional. The leading 3 is the
    // version: 2 brings the shared-memory methods that WAL needs, 3 brings Fetch and Unfetch.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        Close,
        Read,
        Write,
        Truncate,
        Sync,
        FileSize,
        Lock,
        Unlock,
        CheckReservedLock,
        FileControl,
        SectorSize,
        DeviceCharacteristics,
        ShmMap,
        ShmLock,
        ShmBarrier,
        ShmUnmap,
        Fetch,
        Unfetch,
    };

    // SQLite supplies one block of szOsFile bytes: our File comes first and the unix file starts
    // right behind it, at file + 1. The methods pointer is cleared before anything can fail and
    // set only after success, so each file counted in openFiles_ is one that SQLite will close.
    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* out, int flags,
                    int* outFlags) {
        FaultVfs& owner = Owner(vfs);
        File* file = Of(out);
        file->base.pMethods = nullptr;  // SQLite then never calls xClose
        file->owner = &owner;
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->real->pMethods = nullptr;
        // Asked before the unix open, so an injected failure creates no file on disk.
        if (const int rc = owner.Next(Op::Open)) return rc;
        const int rc = owner.real_->xOpen(owner.real_, name, file->real, flags, outFlags);
        if (rc != SQLITE_OK) {
            // SQLite expects no file to close after a failed open.
            if (file->real->pMethods) file->real->pMethods->xClose(file->real);
            return rc;
        }
        file->base.pMethods = &kMethods;
        ++owner.openFiles_;
        return rc;
    }

    // The unix functions must be given their own sqlite3_vfs, not ours, because they read their
    // settings from the one passed in.
    static sqlite3_vfs* RealVfs(sqlite3_vfs* vfs) { return Owner(vfs).real_; }
    // Forwarded without Next, so removing a file, such as a journal, is neither counted nor made
    // to fail.
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        return RealVfs(vfs)->xDelete(RealVfs(vfs), name, syncDir);
    }
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
        return RealVfs(vfs)->xAccess(RealVfs(vfs), name, flags, out);
    }
    static int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
        return RealVfs(vfs)->xFullPathname(RealVfs(vfs), name, size, out);
    }
    static void* DlOpen(sqlite3_vfs* vfs, const char* name) {
        return RealVfs(vfs)->xDlOpen(RealVfs(vfs), name);
    }
    static void DlError(sqlite3_vfs* vfs, int size, char* out) {
        RealVfs(vfs)->xDlError(RealVfs(vfs), size, out);
    }
    static void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
        return RealVfs(vfs)->xDlSym(RealVfs(vfs), handle, symbol);
    }
    static void DlClose(sqlite3_vfs* vfs, void* handle) {
        RealVfs(vfs)->xDlClose(RealVfs(vfs), handle);
    }
    static int Randomness(sqlite3_vfs* vfs, int size, char* out) {
        return RealVfs(vfs)->xRandomness(RealVfs(vfs), size, out);
    }
    static int Sleep(sqlite3_vfs* vfs, int microseconds) {
        return RealVfs(vfs)->xSleep(RealVfs(vfs), microseconds);
    }
    static int CurrentTime(sqlite3_vfs* vfs, double* out) {
        return RealVfs(vfs)->xCurrentTime(RealVfs(vfs), out);
    }
    static int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
        return RealVfs(vfs)->xGetLastError(RealVfs(vfs), size, out);
    }
    static int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
        return RealVfs(vfs)->xCurrentTimeInt64(RealVfs(vfs), out);
    }
    static int SetSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call) {
        return RealVfs(vfs)->xSetSystemCall(RealVfs(vfs), name, call);
    }
    static sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs* vfs, const char* name) {
        return RealVfs(vfs)->xGetSystemCall(RealVfs(vfs), name);
    }
    static const char* NextSystemCall(sqlite3_vfs* vfs, const char* name) {
        return RealVfs(vfs)->xNextSystemCall(RealVfs(vfs), name);
    }
};

// Gives the count for one kind, which the tests use as the upper bound of n: with 4 writes
// counted, they fail writes 1 to 4 in turn.
int FaultVfs::Counts::Of(Op op) const {
    switch (op) {
        case Op::Write:
            return writes;
        case Op::Sync:
            return syncs;
        case Op::Truncate:
            return truncates;
        case Op::Open:
            return opens;
    }
    return 0;
}

FaultVfs::FaultVfs() {
    // Must be looked up before registering, or the search for the default would find this object's
    // own layer.
    previousDefault_ = sqlite3_vfs_find(nullptr);
    real_ = sqlite3_vfs_find("unix");
    // Version 3 is required because the system-call functions forwarded below exist only from that
    // version on.
    if (!real_ || real_->iVersion < 3) {
        std::fprintf(stderr, "FaultVfs: SQLite has no unix file layer of version 3\n");
        std::abort();
    }
    using C = FaultVfsCalls;
    vfs_.iVersion = 3;
    // SQLite allocates this many bytes for each file, so both parts must be included. With 8-byte
    // pointers File takes 24 bytes, and the unix part begins at offset 24.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "hunt-faults";
    vfs_.pAppData = this;
    vfs_.xOpen = C::Open;
    vfs_.xDelete = C::Delete;
    vfs_.xAccess = C::Access;
    vfs_.xFullPathname = C::FullPathname;
    vfs_.xDlOpen = C::DlOpen;
    vfs_.xDlError = C::DlError;
    vfs_.xDlSym = C::DlSym;
    vfs_.xDlClose = C::DlClose;
    vfs_.xRandomness = C::Randomness;
    vfs_.xSleep = C::Sleep;
    vfs_.xCurrentTime = C::CurrentTime;
    vfs_.xGetLastError = C::GetLastError;
    vfs_.xCurrentTimeInt64 = C::CurrentTimeInt64;
    vfs_.xSetSystemCall = C::SetSystemCall;
    vfs_.xGetSystemCall = C::GetSystemCall;
    vfs_.xNextSystemCall = C::NextSystemCall;
    sqlite3_vfs_register(&vfs_, 1);
}

// SQLite keeps a pointer to vfs_ rather than a copy, so it must be unregistered before the member
// goes. Registering the earlier default again makes it the default once more.
FaultVfs::~FaultVfs() {
    if (openFiles_.load() != 0) {
        // SQLite would call into this object after it is gone.
        std::fprintf(stderr, "FaultVfs: %d file(s) still open at its end\n", openFiles_.load());
        std::abort();
    }
    sqlite3_vfs_unregister(&vfs_);
    if (previousDefault_) sqlite3_vfs_register(previousDefault_, 1);
}

void FaultVfs::Arm(Op op, int nth, Mode mode, int code) {
    // Switched off before the counts are cleared: with nth 1 still armed, a call arriving after
    // the reset would count as the first and fail again. Switched on last, so a call that sees the
    // new true also sees the other settings.
    armed_ = false;
    for (auto& count : counts_) count = 0;
    armedOp_ = static_cast<int>(op);
    nth_ = nth;
    fromThenOn_ = mode == Mode::FromThenOn;
    // Must not be SQLITE_OK: callers treat zero from Next as leave to go on, so the call would run
    // yet still be added to injected_.
    code_ = code;
    armed_ = true;
}

// Leaves injected_ alone, so tests can compare its value across several armings.
void FaultVfs::Disarm() {
    armed_ = false;
    for (auto& count : counts_) count = 0;
}

// Reads the four counters one after another, so they belong together only while no connection is
// working.
FaultVfs::Counts FaultVfs::Counted() const {
    Counts counts;
    counts.writes = counts_[static_cast<int>(Op::Write)].load();
    counts.syncs = counts_[static_cast<int>(Op::Sync)].load();
    counts.truncates = counts_[static_cast<int>(Op::Truncate)].load();
    counts.opens = counts_[static_cast<int>(Op::Open)].load();
    return counts;
}

int FaultVfs::Next(Op op) {
    // Counts even when disarmed, which lets a fault-free run measure how many calls there are to
    // fail.
    const int n = ++counts_[static_cast<int>(op)];
    if (!armed_.load() || armedOp_.load() != static_cast<int>(op)) return SQLITE_OK;
    const int nth = nth_.load();
    // With nth 3, calls 1 and 2 pass and call 3 fails; call 4 passes under Once and fails under
    // FromThenOn.
    if (n != nth && !(fromThenOn_.load() && n > nth)) return SQLITE_OK;
    ++injected_;
    return code_.load();
}

int FaultVfs::DefaultCode(Op op) {
    switch (op) {
        case Op::Write:
            return SQLITE_IOERR_WRITE;
        case Op::Sync:
            return SQLITE_IOERR_FSYNC;
        case Op::Truncate:
            return SQLITE_IOERR_TRUNCATE;
        case Op::Open:
            return SQLITE_CANTOPEN;
    }
    return SQLITE_IOERR;
}

const char* FaultVfs::Name(Op op) {
    switch (op) {
        case Op::Write:
            return "write";
        case Op::Sync:
            return "sync";
        case Op::Truncate:
            return "truncate";
        case Op::Open:
            return "open";
    }
    return "?";
}

const char* FaultVfs::Name(Mode mode) {
    return mode == Mode::Once ? "once" : "from then on";
}
