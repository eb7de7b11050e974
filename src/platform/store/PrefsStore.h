#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A stored key with the value a read returns when it is absent.
template <class T>
struct PrefKey {
    std::string_view name;
    T absent;
};

// The data folder cannot be used at all; start-up stops with what() as its one line.
class PrefsStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Persistent typed key-value store. Reads and writes are served from memory on
// the calling (main) thread; a background writer makes writes durable within a
// second, Save() (commit) says whether they are durable when it returns, and
// closing flushes.
class PrefsStore {
  public:
    enum class Type { Int, Float, String };
    enum class SaveResult {
        Durable,     // every change so far is on disk
        Failed,      // the write failed; the changes stay in memory and are retried
        MemoryOnly,  // this store keeps nothing on disk
    };
    struct Entry {
        std::string key;
        Type type;
        std::string value;  // as `prefs list` prints it
    };

    virtual ~PrefsStore() = default;

    // prefs.sqlite in dataDir, created with the folder when missing, both for their
    // owner only (0600, 0700); what is there already keeps its mode. A file that is
    // not a readable store of ours is moved aside and the store starts empty, or
    // with the values that still read cleanly; then *notice (without it, a warning)
    // gets one line naming the moved file and the values dropped. Something at that
    // path that is no file (a folder, a pipe, a dangling link) is left alone: the
    // store is then in memory only, said in the same way. Throws PrefsStoreError
    // when the folder cannot be created or written.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir,
                                            std::string* notice = nullptr);
    // Not durable; what the game uses before a real store is opened.
    static std::unique_ptr<PrefsStore> InMemory();

    // The process-wide store the game reads and writes.
    static PrefsStore& Current();
    static void SetCurrent(std::unique_ptr<PrefsStore> store);

    // A read of a key stored with another type returns the default; the first such
    // read or overwrite of a key is reported as a warning.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = "") const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;  // tools only; game code reads defaults
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    virtual SaveResult Save() = 0;  // commit
    // After a Failed save, why the disk refused (SQLite's words); a failed
    // commit's caller says it in its own one line, the store says nothing more.
    virtual std::string SaveProblem() const { return {}; }
    virtual std::vector<Entry> List() const = 0;     // sorted by key
    virtual std::filesystem::path File() const = 0;  // empty for the in-memory store

    int Get(const PrefKey<int>& key) const { return GetInt(key.name, key.absent); }
    float Get(const PrefKey<float>& key) const { return GetFloat(key.name, key.absent); }
    std::string Get(const PrefKey<std::string_view>& key) const {
        return GetString(key.name, key.absent);
    }
    void Set(const PrefKey<int>& key, int value) { SetInt(key.name, value); }
    void Set(const PrefKey<float>& key, float value) { SetFloat(key.name, value); }
    void Set(const PrefKey<std::string_view>& key, std::string_view value) {
        SetString(key.name, value);
    }
};
