/*
 * Serves typed preferences from a map in memory and holds the process-wide store. Reads look only
 * at the map. A setter updates the map first and then calls a hook, Changed, through which the
 * SQLite store queues the disk write; writing an equal value stops before the hook, so it costs no
 * I/O. Deletes follow the same pattern with Deleted and DeletedAll. A value stored under another
 * type is never converted: reads fall back to the default, writes replace it, and the mismatch is
 * warned about.
 */
#include "platform/store/PrefsStore.h"

#include "platform/core/NumberText.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/PrintableText.h"
#include "platform/core/StaticState.h"
#include "platform/store/SqlitePrefsStore.h"

namespace {
// A function-local static is built on first use, so the slot is ready even for callers that run
// during static initialisation.
std::unique_ptr<PrefsStore>& CurrentSlot() {
    static std::unique_ptr<PrefsStore> current;
    return current;
}

// The assignment destroys the previous store; a SQLite store then flushes its queue and joins its
// writer thread.
StaticReset reset{[] { CurrentSlot() = PrefsStore::InMemory(); }};

// Bitwise, so that -0 replaces 0 and a NaN does not count as a change every time.
bool SameFloat(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

std::string Printable(const MapPrefsStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return ShortestText(*f);
    // Relies on the variant holding just these three types; for a fourth, std::get would throw.
    return std::get<std::string>(value);
}

const char* TypeName(PrefsStore::Type type) {
    switch (type) {
        case PrefsStore::Type::Int:
            return "an int";
        case PrefsStore::Type::Float:
            return "a float";
        case PrefsStore::Type::String:
            return "a string";
    }
    // Reached only when a cast yields a number outside the enum.
    return "a value";
}

}  // namespace

std::string QuotedKey(std::string_view key) {
    constexpr std::size_t kShown = 64;  // bytes of the key; the rest is cut
    // The cut comes before escaping and counts bytes, so it may split a multi-byte character. A
    // 64-byte key is shown whole; a 70-byte key shows its first 64 bytes and then "... (70
    // bytes)".
    std::string out = '"' + EscapedText(key.substr(0, kShown), '"') + '"';
    if (key.size() > kShown) out += "... (" + std::to_string(key.size()) + " bytes)";
    return out;
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& dataDir,
                                             std::string* notice) {
    return SqlitePrefsStore::Open(dataDir, notice);
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::make_unique<MapPrefsStore>();
}

// The reference is good only until the slot is next replaced, so callers should fetch it again
// rather than keep it.
PrefsStore& PrefsStore::Current() {
    auto& current = CurrentSlot();
    if (!current) current = InMemory();
    return *current;
}

void PrefsStore::SetCurrent(std::unique_ptr<PrefsStore> store) {
    // Null selects a fresh in-memory store, which keeps the slot filled.
    if (!store) store = InMemory();
    // The old store goes only once the new one is in place; its destructor flushes.
    auto old = std::exchange(CurrentSlot(), std::move(store));
    old.reset();
}

int MapPrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    // The stored value stays untouched; only the answer falls back to the default.
    if (!value) ReportMistyped(it->first, it->second, Type::Int, false);
    return value ? *value : defaultValue;
}

float MapPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    if (!value) ReportMistyped(it->first, it->second, Type::Float, false);
    return value ? *value : defaultValue;
}

std::string MapPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    if (!value) ReportMistyped(it->first, it->second, Type::String, false);
    return value ? *value : std::string(defaultValue);
}

void MapPrefsStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), value).first;
    } else {
        const int* old = std::get_if<int>(&it->second);
        if (old && *old == value) return;
        // Must run before the assignment below, because the warning names the type still held in
        // the map.
        if (!old) ReportMistyped(it->first, it->second, Type::Int, true);
        it->second = value;
    }
    // The hook gets references into the map, so an override has to copy whatever it needs after
    // returning.
    Changed(it->first, it->second);
}

void MapPrefsStore::SetFloat(std::string_view key, float value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), value).first;
    } else {
        const float* old = std::get_if<float>(&it->second);
        if (old && SameFloat(*old, value)) return;
        if (!old) ReportMistyped(it->first, it->second, Type::Float, true);
        it->second = value;
    }
    Changed(it->first, it->second);
}

void MapPrefsStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::string(value)).first;
    } else if (std::string* old = std::get_if<std::string>(&it->second)) {
        if (*old == value) return;
        old->assign(value);  // keeps the old buffer when it is big enough
    } else {
        ReportMistyped(it->first, it->second, Type::String, true);
        it->second = std::string(value);
    }
    Changed(it->first, it->second);
}

bool MapPrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// The map always equals what the disk will hold once queued changes are written,
// so removing what is not there needs no write either.
void MapPrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    Deleted(key);  // before the erase: key may view the map's own copy
    values_.erase(it);
}

void MapPrefsStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    DeletedAll();
}

std::vector<PrefsStore::Entry> MapPrefsStore::List() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        // The cast needs the variant's order to match the enum: int 0, float 1, string 2. The
        // SQLite store writes the same index to its type column, so reordering would also misread
        // existing files.
        entries.push_back({key, static_cast<Type>(value.index()), Printable(value)});
    }
    return entries;
}

void MapPrefsStore::ReportMistyped(const std::string& key, const Value& stored, Type wanted,
                                   bool replacing) const {
    // One warning per key for the life of this store: after a mistyped read has been reported, a
    // later overwrite of that key is silent.
    if (!mistyped_.insert(key).second) return;
    const std::filesystem::path file = File();
    std::string line = file.empty() ? "progress store" : "progress store " + file.string();
    line += ": " + QuotedKey(key) + " is stored as " + TypeName(static_cast<Type>(stored.index()));
    if (replacing) {
        line += " and is now replaced by " + std::string(TypeName(wanted));
    } else {
        line += ", not " + std::string(TypeName(wanted)) +
                "; reads give the default until it is written again";
    }
    Debug::Warn(line);
}
