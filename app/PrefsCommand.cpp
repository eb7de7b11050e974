/*
 * Carries out one prefs action on the store of a data folder. The store is opened first, whatever
 * the action; list and get only print, while set and reset change the store and then go through
 * Saved, which turns the outcome of the write into the exit code. A value is parsed completely
 * before the store is touched, so a bad one changes nothing.
 */
#include "PrefsCommand.h"

#include <charconv>
#include <cmath>

#include "platform/core/PrintableText.h"
#include "platform/store/PrefsStore.h"
#include "runner/Runner.h"
#include "runner/Script.h"

namespace {

// True only when the whole text is one number that fits T. For an int, "42" passes; "42x" leaves
// the x unread, an empty text has no digits and "2147483648" is out of range, so these three fail.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Finds the value's text by searching the listing. An absent key gives an empty text, the same as
// a stored empty string, so Get asks HasKey first.
std::string Printable(const PrefsStore& store, const std::string& key) {
    for (auto& entry : store.List())
        if (entry.key == key) return entry.value;
    return {};
}

// A change that did not reach the disk is not done: say so and fail.
int Saved(PrefsStore& store, std::ostream& err) {
    switch (store.Save()) {
        case PrefsStore::SaveResult::Durable:
            return 0;
        case PrefsStore::SaveResult::Failed: {
            const std::string why = store.SaveProblem();
            err << "hunt: prefs: the change could not be written to " << store.File().string()
                << (why.empty() ? "" : " (" + why + ")") << "; nothing was saved\n";
            return 1;
        }
        case PrefsStore::SaveResult::MemoryOnly:
            err << "hunt: prefs: there is no usable store file; nothing was saved\n";
            return 1;
    }
    // Reached only by a result outside the three cases, which counts as not saved.
    return 1;
}

}  // namespace

int RunPrefs(const std::filesystem::path& dataDir, const PrefsArgs& args, std::ostream& out,
             std::ostream& err) {
    std::unique_ptr<PrefsStore> store;
    try {
        std::string notice;
        store = PrefsStore::Open(dataDir, &notice);
        if (!notice.empty()) err << "hunt: " << notice << '\n';
    } catch (const PrefsStoreError& e) {
        err << "hunt: " << e.what() << '\n';
        return 1;
    }

    switch (args.action) {
        case PrefsArgs::Action::List:
            for (auto& entry : store->List()) {
                const char* type = entry.type == PrefsStore::Type::Int     ? "int"
                                   : entry.type == PrefsStore::Type::Float ? "float"
                                                                           : "string";
                // Escaped, so each entry stays one line; a space in a key is
                // \x20, so that the key is the first word.
                out << EscapedText(entry.key, ' ') << ' ' << type << ' ' << EscapedText(entry.value)
                    << '\n';
            }
            return 0;
        case PrefsArgs::Action::Get:
            if (!store->HasKey(args.key)) return 1;
            out << EscapedText(Printable(*store, args.key)) << '\n';
            return 0;
        case PrefsArgs::Action::Set:
            if (args.asString) {
                store->SetString(args.key, args.value);
            } else if (args.asFloat) {
                float value = 0;
                // from_chars reads "nan" and "inf" as floats, so finiteness is tested separately.
                if (!ParseWhole(args.value, value) || !std::isfinite(value)) {
                    err << "hunt: prefs set: " << Quoted(args.value) << " is not a number\n";
                    return 2;
                }
                store->SetFloat(args.key, value);
            } else {
                int value = 0;
                if (!ParseWhole(args.value, value)) {
                    err << "hunt: prefs set: " << Quoted(args.value)
                        << " is not a 32-bit integer (use --float or --string for other values)\n";
                    return 2;
                }
                store->SetInt(args.key, value);
            }
            // Setting the value is not enough for success: the exit code is 0 only when Save
            // reports it durable.
            return Saved(*store, err);
        case PrefsArgs::Action::Reset:
            store->DeleteAll();
            return Saved(*store, err);
    }
    return 0;
}
