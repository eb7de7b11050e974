/*
 * Turns game events into calls to the analytics services. Each method builds the names it needs
 * and forwards them at once, keeping nothing between calls. The general, shop, level and purchase
 * events go to three services, while the narrower methods reach only one or two of them, so the
 * choice of method decides where an event shows up. Resource amounts from LogResourceEvent go to
 * GameAnalyticsService alone.
 */
#include "state/Constant.h"

#include <charconv>
#include <string>

#include "platform/core/Debug.h"
#include "platform/sdk/AppAnalyticsService.h"
#include "platform/sdk/EngineAnalyticsService.h"

namespace {
// Takes strings, string views and literals, appended from left to right. Numbers do not fit
// append, so callers convert them first with std::to_string or FloatText.
template <class... Parts>
std::string Concat(const Parts&... parts) {
    std::string text;
    (text.append(parts), ...);
    return text;
}

// Shortest decimal that reads back as the same float, never in exponent form:
// 2.5 -> "2.5", 100 -> "100".
std::string FloatText(float value) {
    // Without an exponent a float needs at most 39 digits before the point, or somewhat under 50
    // after it for the tiniest values, so 64 characters hold any of them.
    char text[64];
    auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the end has to come from written.ptr.
    return std::string(text, written.ptr);
}
}  // namespace

// Also writes the name to the debug log, which LogEvent does not, and leaves out
// EngineAnalyticsService.
void Constant::LogDesignEvent(std::string_view eventName) {
    Debug::Log(Concat("event Is:: ", eventName));
    GameAnalyticsService::DesignEvent(eventName);
    AppAnalyticsService::LogEvent(eventName);
}

void Constant::LogEvent(std::string_view Message) {
    EngineAnalyticsService::CustomEvent(Message);
    GameAnalyticsService::DesignEvent(Message);
    AppAnalyticsService::LogEvent(Message);
}

void Constant::DesignEvent(std::string_view str) {
    EngineAnalyticsService::CustomEvent(str);
    GameAnalyticsService::DesignEvent(str);
}

void Constant::FirebaseEvent(std::string_view str) {
    AppAnalyticsService::LogEvent(str);
}

void Constant::OpenShopEventLog() {
    EngineAnalyticsService::CustomEvent("OpenShop");
    GameAnalyticsService::DesignEvent("OpenShop");
    AppAnalyticsService::LogEvent("OpenShop");
}

void Constant::MissionOrLevelStartedEventLog(std::string_view GameMode, int LevelNumber) {
    const std::string level = std::to_string(LevelNumber);
    // For mode "Deer" and level 3 this gives "LevelStarted_Deer_Level_3". The progression event
    // takes the same facts as separate parts, "_Deer" and "Level_3", beside its status.
    const std::string name = Concat("LevelStarted_", GameMode, "_Level_", level);
    EngineAnalyticsService::CustomEvent(name);
    GameAnalyticsService::ProgressionEvent(ProgressionStatus::Start, Concat("_", GameMode),
                                           Concat("Level_", level));
    AppAnalyticsService::LogEvent(name);
}

// The three services' fail names differ; the dashboards already use each one.
void Constant::MissionOrLevelFailEventLog(std::string_view GameMode, int LevelNumber) {
    const std::string level = std::to_string(LevelNumber);
    // With "Deer" and 3, this service gets "LevelFail_Deer_Level_Number_3" and AppAnalyticsService
    // gets "LevelFail_Deer_Level_3", so the two names cannot be merged into one variable as in the
    // other level events.
    EngineAnalyticsService::CustomEvent(Concat("LevelFail_", GameMode, "_Level_Number_", level));
    GameAnalyticsService::ProgressionEvent(ProgressionStatus::Fail, Concat("_", GameMode),
                                           Concat("Level_", level));
    AppAnalyticsService::LogEvent(Concat("LevelFail_", GameMode, "_Level_", level));
}

void Constant::MissionOrLevelCompletedEventLog(std::string_view GameMode, int LevelNumber) {
    const std::string level = std::to_string(LevelNumber);
    // "Deer" and 3 give "LevelComplete_Deer_Level_3", sent unchanged to the two services that take
    // a single name.
    const std::string name = Concat("LevelComplete_", GameMode, "_Level_", level);
    EngineAnalyticsService::CustomEvent(name);
    GameAnalyticsService::ProgressionEvent(ProgressionStatus::Complete, Concat("_", GameMode),
                                           Concat("_Level_", level));
    AppAnalyticsService::LogEvent(name);
}

void Constant::ItemPurchaseEventLog(std::string_view ItemName, int ItemPrice) {
    // The price follows directly after the word: item "jeep_2" at 500 becomes
    // "Item_jeep_2_Price500". Each price therefore produces an event name of its own.
    const std::string name = Concat("Item_", ItemName, "_Price", std::to_string(ItemPrice));
    EngineAnalyticsService::CustomEvent(name);
    // The price is passed as it is, and Sink is what marks it as spent. As a float it stays exact
    // up to 16,777,216.
    GameAnalyticsService::ResourceEvent(ResourceFlowType::Sink, "_Coins_",
                                        static_cast<float>(ItemPrice), ItemName, "");
    AppAnalyticsService::LogEvent(name);
}

void Constant::LogResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount,
                                std::string_view itemType, std::string_view itemId) {
    // FloatText serves this log line only; the service below receives the number itself.
    Debug::Log(Concat("resource:: ", ResourceFlowTypeName(flowType), "::", currency, ":",
                      FloatText(amount), ":", itemType, ":", itemId));
    GameAnalyticsService::ResourceEvent(flowType, currency, amount, itemType, itemId);
}

void Constant::LogResourceEvent(bool isAdd, float Ammount, std::string_view ItemType) {
    // The flag alone decides the direction, true for coins gained and false for coins spent, and
    // the amount is passed on unchanged. Unlike the overload above, this one writes nothing to the
    // debug log.
    GameAnalyticsService::ResourceEvent(isAdd ? ResourceFlowType::Source : ResourceFlowType::Sink,
                                        "Coins", Ammount, ItemType, "");
}
