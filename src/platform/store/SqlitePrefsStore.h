#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/PrefsStore.h"

// A key as it may appear in a log line: quoted, control bytes and broken UTF-8
// escaped, a long key cut short. Keys come from a file and may hold anything.
std::string QuotedKey(std::string_view key);

// Serves every read and write from a map in memory. On its own it is the
// in-memory store; the SQLite store hears of each change to write it out.
class MapPrefsStore : public PrefsStore {
  public:
    // Alternatives in the order of PrefsStore::Type.
    using Value = std::variant<int, float, std::string>;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    SaveResult Save() override { return SaveResult::MemoryOnly; }
    std::vector<Entry> List() const override;
    std::filesystem::path File() const override { return {}; }

  protected:
    using Map = std::map<std::string, Value, std::less<>>;

    // Called after the map changed, never for a write that changes nothing.
    virtual void Changed(const std::string& /*key*/, const Value& /*value*/) {}
    virtual void Deleted(std::string_view /*key*/) {}
    virtual void DeletedAll() {}

    Map values_;

  private:
    // Says once per key that a value of another type is ignored (read) or
    // replaced (written), so a silently lost value leaves a trace.
    void ReportMistyped(const std::string& key, const Value& stored, Type wanted,
                        bool replacing) const;

    mutable std::set<std::string, std::less<>> mistyped_;
};

// Keeps the map in dataDir/prefs.sqlite. Writes are queued for a writer thread,
// so the calling thread only touches the disk in Open and Save.
class SqlitePrefsStore final : public MapPrefsStore {
  public:
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir,
                                            std::string* notice);
    ~SqlitePrefsStore() override;

    SaveResult Save() override;
    std::string SaveProblem() const override;
    std::filesystem::path File() const override;

    // Crash tests: called after each step of putting a mended store in place
    // of a damaged one, by name, so that a kill can land between any two.
    static void SetMendHook(void (*hook)(const char* step));
    static std::vector<std::string> MendSteps();

  private:
    struct Backend;

    SqlitePrefsStore(std::unique_ptr<Backend> backend, Map values);

    void Changed(const std::string& key, const Value& value) override;
    void Deleted(std::string_view key) override;
    void DeletedAll() override;

    std::unique_ptr<Backend> backend_;
};
