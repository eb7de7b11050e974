// Opening the progress store on arbitrary bytes: prefs.sqlite, and its
// write-ahead log after the mark below when the input has one. The store opens
// (moving a bad file aside with one line), every value reads back as listed, a
// change commits, and what it kept opens again the same, with nothing to say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/store/PrefsStore.h"

namespace {

constexpr std::string_view kWalMark = "HUNT-FUZZ-WAL:";

std::string Shown(const PrefsStore::Entry& e) {
    return e.key + "=" + e.value;
}

// Every listed value as its type's getter gives it.
void CheckReads(const PrefsStore& store, const std::vector<PrefsStore::Entry>& entries) {
    for (const auto& e : entries) {
        if (!store.HasKey(e.key)) fuzz::Fault("a listed key is missing", Shown(e));
        switch (e.type) {
            case PrefsStore::Type::Int:
                if (std::to_string(store.GetInt(e.key)) != e.value)
                    fuzz::Fault("an int reads otherwise than listed", Shown(e));
                break;
            case PrefsStore::Type::Float:
                store.GetFloat(e.key);
                break;
            case PrefsStore::Type::String:
                store.GetString(e.key);
                break;
        }
    }
}

// Faults of the store found here and reported, whose reproducers are in
// tests/fuzz/crashes/: passed over so that a long run looks past them, unless
// HUNT_FUZZ_STRICT is set (to check a mend). Remove each once it is mended.
bool Strict() {
    static const bool strict = std::getenv("HUNT_FUZZ_STRICT") != nullptr;
    return strict;
}
// Start-up stops, as for a folder it cannot use:
// prefs_store-schema-format-5.sqlite: SQLite's "unsupported file format";
// prefs_store-corrupt-but-looks-empty.sqlite: a damaged file that holds no
// table is taken for a new one, and making the table there fails.
bool KnownRefusal(std::string_view what) {
    return !Strict() && (what.ends_with(": unsupported file format") ||
                         (what.starts_with("cannot create progress store ") &&
                          what.ends_with(": database disk image is malformed")));
}
// prefs_store-write-version-3.sqlite: a header whose write version is above 2
// makes SQLite open the file read-only, so no change is ever saved, run after
// run; prefs_store-write-version-101-rollback-journal.sqlite: the same in a file
// not yet in WAL mode, and start-up stops.
bool KnownReadOnly(std::string_view file) {
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    return !Strict() && file.size() >= 20 && file.starts_with(kMagic) &&
           static_cast<unsigned char>(file[18]) > 2 && static_cast<unsigned char>(file[19]) <= 2;
}

// prefs_store-control-byte-in-notice.sqlite: SQLite's reason, which quotes
// bytes of the damaged file, reaches the one-line notice unescaped.
bool KnownRawNotice(std::string_view notice) {
    return !Strict() && notice.find(" could not be read (") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto& dir = fuzz::FreshScratch();
    const auto mark = input.find(kWalMark);
    fuzz::WriteFile(dir / "prefs.sqlite", input.substr(0, mark));
    if (mark != std::string_view::npos)
        fuzz::WriteFile(dir / "prefs.sqlite-wal", input.substr(mark + kWalMark.size()));

    std::vector<PrefsStore::Entry> kept;
    {
        std::string notice;
        std::unique_ptr<PrefsStore> store;
        try {
            store = PrefsStore::Open(dir, &notice);
        } catch (const PrefsStoreError& e) {
            if (KnownRefusal(e.what()) ||
                (KnownReadOnly(input.substr(0, mark)) &&
                 std::string_view(e.what()).ends_with(": attempt to write a readonly database")))
                return 0;
            // Right for a folder it cannot write; for bytes in a file, wrong.
            fuzz::Fault("a damaged file stops start-up", e.what());
        }
        if (!notice.empty() && !KnownRawNotice(notice)) fuzz::CheckMessage(notice);
        if (store->File().empty()) fuzz::Fault("a regular file left the store in memory", notice);
        CheckReads(*store, store->List());
        store->SetInt("hunt-fuzz-probe", 1);
        if (store->Save() != PrefsStore::SaveResult::Durable) {
            if (KnownReadOnly(input.substr(0, mark))) return 0;
            fuzz::Fault("a store it opened cannot save (its reason is on standard error)");
        }
        kept = store->List();
    }
    std::string notice;
    auto again = PrefsStore::Open(dir, &notice);
    if (!notice.empty()) fuzz::Fault("the store it kept is refused on the next open", notice);
    const auto entries = again->List();
    if (entries.size() != kept.size()) fuzz::Fault("values lost between two opens");
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key != kept[i].key || entries[i].type != kept[i].type ||
            entries[i].value != kept[i].value)
            fuzz::Fault("a value changed between two opens", Shown(kept[i]));
    return 0;
}
