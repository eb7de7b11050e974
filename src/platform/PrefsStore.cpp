/*
 * Provides the preferences store in use and the map-backed implementation behind it. Current()
 * hands out one shared store and creates an in-memory one on first use, so callers need no null
 * check. MapPrefsStore answers reads from values_ alone. Its writes update the map and report
 * through Changed, Deleted or DeletedAll, and a write that alters nothing is not reported, which
 * spares a store with a disk behind it needless work.
 */
#include "platform/PrefsStore.h"

#include "platform/NumberText.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "platform/SqlitePrefsStore.h"
#include "platform/StaticState.h"

namespace {
std::unique_ptr<PrefsStore>& CurrentSlot() {
    // Built on first use, so static initialisers elsewhere can reach the slot whatever order they
    // run in.
    static std::unique_ptr<PrefsStore> current;
    return current;
}

// After a reset Current() is an empty in-memory store; values set earlier are no longer visible
// through it.
StaticReset reset{[] { CurrentSlot() = PrefsStore::InMemory(); }};

// Bitwise, so that -0 replaces 0 and a NaN does not count as a change every time.
bool SameFloat(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

std::string Printable(const MapPrefsStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return ShortestText(*f);
    return std::get<std::string>(value);
}
}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& dataDir,
                                             std::string* notice) {
    return SqlitePrefsStore::Open(dataDir, notice);
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::make_unique<MapPrefsStore>();
}

PrefsStore& PrefsStore::Current() {
    auto& current = CurrentSlot();
    if (!current) current = InMemory();
    // The reference holds until SetCurrent or a static reset replaces the store, so don't keep it
    // across either.
    return *current;
}

void PrefsStore::SetCurrent(std::unique_ptr<PrefsStore> store) {
    // Null selects a fresh in-memory store, which keeps the slot filled.
    if (!store) store = InMemory();
    // The old store goes only once the new one is in place; its destructor flushes.
    auto old = std::exchange(CurrentSlot(), std::move(store));
    // Code that the old store's destructor reaches through Current() already gets the new store.
    old.reset();
}

int MapPrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    // A key that holds another type counts as unset, with no conversion: after SetFloat stores
    // 5.0, GetInt returns the default. The other getters follow the same rule.
    return value ? *value : defaultValue;
}

float MapPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string MapPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void MapPrefsStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // The map needs a string of its own, since the text behind the view may not outlive this
        // call.
        it = values_.emplace(std::string(key), value).first;
    } else {
        const int* old = std::get_if<int>(&it->second);
        // Equal means same type and same value: an int 1 over a stored float 1.0 goes on, changes
        // the type and is reported.
        if (old && *old == value) return;
        it->second = value;
    }
    // On both paths it points at the map's entry, so the hook sees the stored key and value rather
    // than the caller's.
    Changed(it->first, it->second);
}

void MapPrefsStore::SetFloat(std::string_view key, float value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), value).first;
    } else {
        const float* old = std::get_if<float>(&it->second);
        if (old && SameFloat(*old, value)) return;
        it->second = value;
    }
    Changed(it->first, it->second);
}

void MapPrefsStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // Copies the text as well as the key, because both arrive as views.
        it = values_.emplace(std::string(key), std::string(value)).first;
    } else if (std::string* old = std::get_if<std::string>(&it->second)) {
        if (*old == value) return;
        old->assign(value);  // keeps the old buffer when it is big enough
    } else {
        // The key held a number until now; the assignment switches the entry to a string.
        it->second = std::string(value);
    }
    Changed(it->first, it->second);
}

bool MapPrefsStore::HasKey(std::string_view key) const {
    // Any type counts, so this can be true for a key where GetInt still returns its default.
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
    // Unlike Deleted, this hook takes no key, so it can follow the clear without losing anything
    // it needs.
    DeletedAll();
}

std::vector<PrefsStore::Entry> MapPrefsStore::List() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        // The type is the variant's index, so Type must list its values in the same order as the
        // alternatives of Value; reordering one alone would mislabel entries.
        entries.push_back({key, static_cast<Type>(value.index()), Printable(value)});
    }
    return entries;
}
