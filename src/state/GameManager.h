#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/core/StaticState.h"

// Process-wide state of the running game; not a scene object, so it survives
// every scene load.
class GameManager {
  public:
    static GameManager& Instance();

    int CurrentLevel = 1;                   // 1-based level of the selected set
    std::optional<std::string> GameStatus;  // "Loose" once the level is lost
    int SessionStatus = 0;
    bool IsGameStart = false;
    std::optional<std::string> leaderBoardID;
    bool isGamePause = false;

  private:
    GameManager() = default;
    static inline std::unique_ptr<GameManager> instance;
    static inline StaticReset reset_{[] { instance.reset(); }};
};
