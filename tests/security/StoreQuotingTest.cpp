#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/PrintableText.h"
#include "platform/store/PrefsStore.h"
#include "support/Process.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Text that would end a quoted SQL string, start a comment or a second
// statement, were it ever pasted into one.
const std::vector<std::string> kHostile = {
    "'",
    "\"",
    "`",
    ";",
    "--",
    "' OR 1=1 --",
    "x'); DROP TABLE prefs; --",
    "\"; DELETE FROM prefs; SELECT \"",
    "`prefs`; PRAGMA writable_schema=1; /*",
    "a''b\"\"c``d",
    "100%_ LIKE '%'",
    "key?\\x00?1",
    std::string(4096, '\''),
    "k" + std::string(4095, 'x'),
};

class StoreQuoting : public WorldFixture {};

// Keys and values of every kind, each stored in its own change and saved,
// come back byte for byte from the file, and nothing else is touched.
TEST_F(StoreQuoting, HostileKeysAndValuesRoundTripThroughTheFile) {
    std::map<std::string, std::string> strings;
    std::map<std::string, int> ints;
    int n = 0;
    for (const auto& text : kHostile) {
        strings[text] = text + "|value";
        ints["int:" + text] = ++n;
    }
    strings["nul\0inside"s] = "before\0after"s;
    strings["\0"s] = "\0\0"s;
    strings["canary"] = "still here";
    {
        auto store = PrefsStore::Open(dataDir);
        for (const auto& [key, value] : strings) {
            store->SetString(key, value);
            ASSERT_EQ(store->Save(), PrefsStore::SaveResult::Durable) << EscapedText(key);
        }
        for (const auto& [key, value] : ints) store->SetInt(key, value);
        ASSERT_EQ(store->Save(), PrefsStore::SaveResult::Durable);
    }
    std::string notice;
    auto store = PrefsStore::Open(dataDir, &notice);
    EXPECT_EQ(notice, "") << "the file must open as ours";
    for (const auto& [key, value] : strings)
        EXPECT_EQ(store->GetString(key, "absent"), value) << EscapedText(key);
    for (const auto& [key, value] : ints)
        EXPECT_EQ(store->GetInt(key, -1), value) << EscapedText(key);

    std::vector<std::string> listed;
    for (const auto& entry : store->List()) listed.push_back(entry.key);
    std::vector<std::string> expected;
    for (const auto& [key, value] : strings) expected.push_back(key);
    for (const auto& [key, value] : ints) expected.push_back(key);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);

    // Deleting by a hostile key removes that key and no other.
    store->DeleteKey("' OR 1=1 --");
    store->DeleteKey("%");
    ASSERT_EQ(store->Save(), PrefsStore::SaveResult::Durable);
    store.reset();
    store = PrefsStore::Open(dataDir);
    EXPECT_EQ(store->List().size(), expected.size() - 1);
    EXPECT_FALSE(store->HasKey("' OR 1=1 --"));
    EXPECT_EQ(store->GetString("canary"), "still here");
}

// The same through the command a player or tester types. An argument cannot
// hold a NUL byte, so that case stays with the test above.
TEST_F(StoreQuoting, HostileKeysAndValuesRoundTripThroughThePrefsCommand) {
    const std::string dir = dataDir.string();
    // The folder first and "--" before the words, so that a key such as "--"
    // is taken as a key.
    auto prefs = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"prefs", "--data-dir", dir});
        return RunHuntBinary(args);
    };
    ASSERT_EQ(prefs({"set", "--", "canary", "7"}).code, 0);
    for (const auto& text : kHostile) {
        const std::string value = text + "|value";
        auto set = prefs({"set", "--string", "--", text, value});
        ASSERT_EQ(set.code, 0) << EscapedText(text) << ": " << set.err;
        EXPECT_EQ(set.err, "");
        auto get = prefs({"get", "--", text});
        EXPECT_EQ(get.code, 0) << EscapedText(text);
        EXPECT_EQ(get.out, EscapedText(value) + "\n") << EscapedText(text);
    }
    auto list = prefs({"list"});
    ASSERT_EQ(list.code, 0) << list.err;
    std::vector<std::string> lines;
    std::istringstream in(list.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<std::string> expected{"canary int 7"};
    for (const auto& text : kHostile)
        expected.push_back(EscapedText(text, ' ') + " string " + EscapedText(text + "|value"));
    std::sort(expected.begin(), expected.end());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(prefs({"get", "--", "canary"}).out, "7\n");
}

}  // namespace
