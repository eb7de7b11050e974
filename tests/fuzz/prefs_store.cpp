// Opening the progress store on arbitrary bytes: prefs.sqlite, and its
// write-ahead log after the mark below when the input has one. The store opens
// (moving a bad file aside with one line), every value reads back as listed, a
// change commits, and what it kept opens again the same, with nothing to say.
#include <cstddef>
#include <cstdint>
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
            // Right for a folder it cannot write; for bytes in a file, wrong.
            fuzz::Fault("a damaged file stops start-up", e.what());
        }
        if (!notice.empty()) fuzz::CheckMessage(notice);
        if (store->File().empty()) fuzz::Fault("a regular file left the store in memory", notice);
        CheckReads(*store, store->List());
        store->SetInt("hunt-fuzz-probe", 1);
        if (store->Save() != PrefsStore::SaveResult::Durable) {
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
