#pragma once
#include <string_view>

#include "platform/sdk/GameAnalyticsService.h"

// The game's analytics calls: each sends one game happening to the services
// that track it, with the event names the dashboards are built on. Names are
// passed on exactly as given. Main thread.
class Constant {
  public:
    Constant() = delete;

    static void LogDesignEvent(std::string_view eventName);
    static void LogEvent(std::string_view Message);
    static void DesignEvent(std::string_view str);
    static void FirebaseEvent(std::string_view str);
    static void OpenShopEventLog();
    static void MissionOrLevelStartedEventLog(std::string_view GameMode, int LevelNumber);
    static void MissionOrLevelFailEventLog(std::string_view GameMode, int LevelNumber);
    static void MissionOrLevelCompletedEventLog(std::string_view GameMode, int LevelNumber);
    static void ItemPurchaseEventLog(std::string_view ItemName, int ItemPrice);
    static void LogResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount,
                                 std::string_view itemType, std::string_view itemId);
    static void LogResourceEvent(bool isAdd, float Ammount, std::string_view ItemType);
};
