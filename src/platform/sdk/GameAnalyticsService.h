#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/StaticState.h"

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlowType { Source, Sink };

std::string_view ProgressionStatusName(ProgressionStatus status);  // "Start", ...
std::string_view ResourceFlowTypeName(ResourceFlowType flowType);  // "Source" / "Sink"

// The game-analytics keys. The environment (HUNT_GA_GAME_KEY, HUNT_GA_SECRET_KEY)
// wins over settings.json in the data folder:
//   {"game_analytics": {"game_key": "...", "secret_key": "..."}}
// Read() is empty when neither gives a key. A settings.json that is not valid JSON
// or has wrong types gets one line on standard error and counts as absent.
// The keys are secrets: nothing here logs or prints them.
struct GameAnalyticsSettings {
    std::string gameKey;
    std::string secretKey;

    static std::optional<GameAnalyticsSettings> Read();
};

// Stand-in for the game-analytics service: design, progression and resource
// events go to AnalyticsLog as service "game". Until Initialize succeeds (both keys
// non-empty) events are dropped and counted. Main thread only.
class GameAnalyticsService {
  public:
    static void Initialize(const std::string& gameKey, const std::string& secretKey);
    // False when there are no usable keys (none set, or one of the two empty).
    static bool InitializeFromSettings();
    static bool IsInitialized() { return initialized_; }

    static void DesignEvent(std::string_view eventName);
    // Empty trailing names are left out.
    static void ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                 std::string_view progression02 = {},
                                 std::string_view progression03 = {});
    static void ResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount,
                              std::string_view itemType, std::string_view itemId);

    static std::size_t DroppedEventCount() { return dropped_; }

  private:
    static bool Accepting();

    inline static bool initialized_ = false;
    inline static std::size_t dropped_ = 0;
    inline static StaticReset reset_{[] {
        initialized_ = false;
        dropped_ = 0;
    }};
};
