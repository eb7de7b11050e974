/*
 * Pins down the exact names, fields and log lines that the Constant and CustomAnalytics calls
 * produce. Small builders make the expected JSON records; a test makes a call, Sent reads back
 * what AnalyticsLog recorded, and both sides are sorted and compared whole, so a missing, extra or
 * doubled event fails. Debug's captured lines are compared in the same way. Both logs pile up
 * within a test, so the loops clear what they compare before each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/sdk/AnalyticsLog.h"
#include "state/Constant.h"
#include "state/CustomAnalytics.h"
#include "support/AnalyticsFixture.h"

namespace {
using Json = nlohmann::json;
using Lines = std::vector<std::string>;

Json Custom(const std::string& name) {
    // Each inner list is a pair that starts with a string, which makes nlohmann build an object
    // and not an array.
    return {{"service", "engine"}, {"kind", "custom"}, {"name", name}};
}
Json Design(const std::string& name) {
    return {{"service", "game"}, {"kind", "design"}, {"name", name}};
}
Json Named(const std::string& name) {
    return {{"service", "app"}, {"kind", "named"}, {"name", name}};
}
// The names become a JSON array, so their order counts: mode first, then level.
Json Progression(const std::string& status, const std::vector<std::string>& names) {
    return {
        {"service", "game"}, {"kind", "progression"}, {"status", status}, {"progression", names}};
}
// An amount such as 1500 matches whether the line holds it as an integer or a decimal, as nlohmann
// compares numbers by value. An empty item id is still expected as a field.
Json Resource(const std::string& flow, const std::string& currency, double amount,
              const std::string& itemType, const std::string& itemId) {
    return {{"service", "game"},    {"kind", "resource"}, {"flow", flow},
            {"currency", currency}, {"amount", amount},   {"item_type", itemType},
            {"item_id", itemId}};
}

// What reached the services, in a fixed order: which service was called first
// does not matter.
std::vector<Json> Sent() {
    std::vector<Json> sent;
    // Parsing makes the order of fields in a line irrelevant, and a line that is not valid JSON
    // throws and fails the test.
    for (const auto& e : AnalyticsLog::Events()) sent.push_back(Json::parse(e.Line()));
    std::sort(sent.begin(), sent.end());
    return sent;
}

// Takes a copy, so the const case tables can be passed in and stay as written.
std::vector<Json> Sorted(std::vector<Json> events) {
    std::sort(events.begin(), events.end());
    return events;
}

using AnalyticsEventsTest = AnalyticsFixture;

TEST_F(AnalyticsEventsTest, LogDesignEventLogsAndSendsTheNameUnchanged) {
    Constant::LogDesignEvent("Admob_Initialized");

    EXPECT_EQ(Debug::Captured(), Lines{"event Is:: Admob_Initialized"});
    // No engine event here, unlike DesignEvent in the table below, which sends to engine and game
    // but not to app.
    EXPECT_EQ(Sent(), Sorted({Design("Admob_Initialized"), Named("Admob_Initialized")}));
}

TEST_F(AnalyticsEventsTest, CustomAnalyticsOnlyLogsWithSpacesAsUnderscores) {
    // Each space turns into its own underscore, with no trimming or merging: two spaces in a row
    // give two underscores. A tab is left alone, and an empty name still logs the prefix.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"two words", "Analytics: two_words"},
        {" lead  and trail ", "Analytics: _lead__and_trail_"},
        {"Tab\tStays", "Analytics: Tab\tStays"},
        {"", "Analytics: "},
    };
    for (const auto& [name, line] : cases) {
        SCOPED_TRACE(name);
        Debug::ClearCaptured();
        CustomAnalytics::logDesignEvent(name);
        EXPECT_EQ(Debug::Captured(), Lines{line});
    }
    // Events are not cleared in the loop, so this covers all the calls above.
    EXPECT_TRUE(AnalyticsLog::Events().empty());
}

TEST_F(AnalyticsEventsTest, LevelFailUsesADifferentNameForEachService) {
    Constant::MissionOrLevelFailEventLog("Deer", 4);

    // The engine name has Level_Number_4 where the app name has Level_4, and the progression
    // carries mode and level as separate parts.
    EXPECT_EQ(Sent(),
              Sorted({Custom("LevelFail_Deer_Level_Number_4"), Named("LevelFail_Deer_Level_4"),
                      Progression("Fail", {"_Deer", "Level_4"})}));
    EXPECT_TRUE(Debug::Captured().empty());
}

TEST_F(AnalyticsEventsTest, EachCallSendsItsNamesToItsServices) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<Json> sent;
        // The whole of Debug's output for the call. An empty list means it must log nothing, which
        // holds for all but the five-value resource event.
        Lines logged;
    };
    // Names are compared to the letter, so small differences matter: a completed level is
    // "_Level_12" in the progression, while a started or failed one has no leading underscore. A
    // purchase names its currency "_Coins_", the added and spent calls "Coins". Spaces in names
    // pass through unchanged.
    const std::vector<Case> cases = {
        {"LogEvent, names as given",
         [] { Constant::LogEvent(" Mixed Case "); },
         {Custom(" Mixed Case "), Design(" Mixed Case "), Named(" Mixed Case ")},
         {}},
        {"DesignEvent",
         [] { Constant::DesignEvent("Tutorial_Done"); },
         {Custom("Tutorial_Done"), Design("Tutorial_Done")},
         {}},
        {"FirebaseEvent", [] { Constant::FirebaseEvent("Rate_Us"); }, {Named("Rate_Us")}, {}},
        {"OpenShopEventLog",
         [] { Constant::OpenShopEventLog(); },
         {Custom("OpenShop"), Design("OpenShop"), Named("OpenShop")},
         {}},
        {"level started",
         [] { Constant::MissionOrLevelStartedEventLog("Deer", 3); },
         {Custom("LevelStarted_Deer_Level_3"), Named("LevelStarted_Deer_Level_3"),
          Progression("Start", {"_Deer", "Level_3"})},
         {}},
        {"level completed",
         [] { Constant::MissionOrLevelCompletedEventLog("Bear", 12); },
         {Custom("LevelComplete_Bear_Level_12"), Named("LevelComplete_Bear_Level_12"),
          Progression("Complete", {"_Bear", "_Level_12"})},
         {}},
        {"level failed, other mode",
         [] { Constant::MissionOrLevelFailEventLog("Wolf Hunt", 10); },
         {Custom("LevelFail_Wolf Hunt_Level_Number_10"), Named("LevelFail_Wolf Hunt_Level_10"),
          Progression("Fail", {"_Wolf Hunt", "Level_10"})},
         {}},
        {"item purchase",
         [] { Constant::ItemPurchaseEventLog("Sniper", 1500); },
         {Custom("Item_Sniper_Price1500"), Named("Item_Sniper_Price1500"),
          Resource("Sink", "_Coins_", 1500, "Sniper", "")},
         {}},
        {"resource event, five values",
         [] { Constant::LogResourceEvent(ResourceFlowType::Source, "Gems", 2.5f, "Reward", "c1"); },
         {Resource("Source", "Gems", 2.5, "Reward", "c1")},
         {"resource:: Source::Gems:2.5:Reward:c1"}},
        {"resource event, added coins",
         [] { Constant::LogResourceEvent(true, 100, "Daily"); },
         {Resource("Source", "Coins", 100, "Daily", "")},
         {}},
        {"resource event, spent coins",
         [] { Constant::LogResourceEvent(false, 0.5f, "Ammo"); },
         {Resource("Sink", "Coins", 0.5, "Ammo", "")},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture sets up once per test, not per case; without these two clears a case would
        // also see the events and lines of those before it.
        AnalyticsLog::Clear();
        Debug::ClearCaptured();
        c.call();
        EXPECT_EQ(Sent(), Sorted(c.sent));
        EXPECT_EQ(Debug::Captured(), c.logged);
    }
}

TEST_F(AnalyticsEventsTest, ResourceLogWritesAmountsAsShortestPlainDecimals) {
    // The shortest digits that still identify the float: 0.1f widened to double would print as
    // 0.10000000149. Very large and very small amounts must come out without an exponent.
    const std::vector<std::pair<float, std::string>> cases = {
        {100.0f, "100"}, {2.5f, "2.5"},          {0.1f, "0.1"},        {-3.75f, "-3.75"},
        {0.0f, "0"},     {1e10f, "10000000000"}, {1e-7f, "0.0000001"},
    };
    for (const auto& [amount, text] : cases) {
        SCOPED_TRACE(text);
        Debug::ClearCaptured();
        Constant::LogResourceEvent(ResourceFlowType::Sink, "Coins", amount, "Ammo", "a1");
        EXPECT_EQ(Debug::Captured(), Lines{"resource:: Sink::Coins:" + text + ":Ammo:a1"});
    }
}
}  // namespace
