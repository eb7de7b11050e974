#include "platform/store/PrefsStore.h"

#include "platform/core/NumberText.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/store/SqlitePrefsStore.h"
#include "platform/core/StaticState.h"

namespace {
std::unique_ptr<PrefsStore>& CurrentSlot() {
    static std::unique_ptr<PrefsStore> current;
    return current;
}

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

const char* TypeName(PrefsStore::Type type) {
    switch (type) {
        case PrefsStore::Type::Int:
            return "an int";
        case PrefsStore::Type::Float:
            return "a float";
        case PrefsStore::Type::String:
            return "a string";
    }
    return "a value";
}

// Length of the well-formed UTF-8 sequence at the start of text when a terminal
// shows it as a plain visible character, else 0 (its bytes are then escaped).
std::size_t PrintableUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        point = (point << 6) | (byte(i) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < smallest[length] || point > 0x10FFFF) return 0;  // overlong, too big
    if (point >= 0xD800 && point <= 0xDFFF) return 0;            // surrogate
    if (point < 0xA0) return 0;                                  // C1 control
    if (point == 0x2028 || point == 0x2029) return 0;            // line breaks
    // Invisible or reordering marks would hide what the key really holds.
    if ((point >= 0x200B && point <= 0x200F) || (point >= 0x202A && point <= 0x202E) ||
        (point >= 0x2066 && point <= 0x2069) || point == 0xFEFF) {
        return 0;
    }
    return length;
}
}  // namespace

std::string QuotedKey(std::string_view key) {
    constexpr std::size_t kShown = 64;  // bytes of the key; the rest is cut
    constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    std::size_t at = 0;
    while (at < key.size() && at < kShown) {
        const auto c = static_cast<unsigned char>(key[at]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (const std::size_t n = c >= 0x80 ? PrintableUtf8(key.substr(at)) : 0) {
            out.append(key.substr(at, n));
            at += n;
            continue;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
        ++at;
    }
    out += '"';
    if (at < key.size()) out += "... (" + std::to_string(key.size()) + " bytes)";
    return out;
}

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
    return *current;
}

void PrefsStore::SetCurrent(std::unique_ptr<PrefsStore> store) {
    if (!store) store = InMemory();
    // The old store goes only once the new one is in place; its destructor flushes.
    auto old = std::exchange(CurrentSlot(), std::move(store));
    old.reset();
}

int MapPrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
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
        if (!old) ReportMistyped(it->first, it->second, Type::Int, true);
        it->second = value;
    }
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
        entries.push_back({key, static_cast<Type>(value.index()), Printable(value)});
    }
    return entries;
}

void MapPrefsStore::ReportMistyped(const std::string& key, const Value& stored, Type wanted,
                                   bool replacing) const {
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
